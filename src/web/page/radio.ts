// Reading and writing radios over Web Serial.
import type { App } from './main';

export class RadioCommands {
  constructor(private app: App) {}
  refreshFace(): void {}
}
