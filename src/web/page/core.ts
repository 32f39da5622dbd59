// The core's WebAssembly module as the page sees it (src/web/Bindings.cpp).
export interface Program {
  rememberLastFreq(lastFreq: number): void;
  lastFreq(): number;
  setLanguage(chinese: number): void;
  isChinese(): number;
  text(id: number): string;
  title(): string;
  fileName(): string;
  setFileName(name: string): void;
  bandIndex(): number;
  bandLower(): number;
  bandUpper(): number;
  bandTexts(): string[];
  pickBand(index: number): void;
  correctCustom(min: number, max: number, leavingMax: boolean): { min: number; max: number };
  pickCustomBand(lower: number, upper: number): void;
  newImage(): void;
  isModified(): boolean;
  openData(file: Uint8Array, name: string): boolean;
  saveData(): Uint8Array | null;
  markSaved(name: string): void;
  exportCsv(): string;
  importCsv(file: Uint8Array, at: number, replace: boolean): { accepted: boolean; refusal: string; report: string[] };
  imageBytes(): Uint8Array;
  restoreImage(bytes: Uint8Array, bandIndex: number, lower: number, upper: number): void;
  row(channel: number): string[];
  headers(): string[];
  isProgrammed(channel: number): boolean;
  hasTransmit(channel: number): boolean;
  eraseOutOfBand(): void;
  commitText(channel: number, column: number, original: string, text: string): boolean;
  listEntries(column: number): string[];
  entryOf(channel: number, column: number): number;
  choose(channel: number, column: number, entry: number): boolean;
  storeFirstProgrammed(): void;
  takeSnapshot(): void;
  print(page: object, channels: boolean, from: string, to: string, features: boolean, date: string, time: string): boolean;
  correctFrom(from: string, to: string): string;
  copy(first: number, last: number, range: boolean): boolean;
  paste(row: number): number;
  copiedCount(): number;
  copyText(first: number, last: number): string;
  clear(first: number, last: number): void;
  pasteText(text: string, row: number): { accepted: boolean; refusal: string; report: string[]; skipped: number; changed: number };
  insert(first: number, last: number, range: boolean): boolean;
  remove(first: number, last: number, range: boolean): void;
  sort(first: number, last: number, byName: boolean): void;
  features(): {
    title: string;
    lists: { label: string; items: string[]; value: number }[];
    checks: { label: string; value: boolean }[];
    message: string;
    messageIndex: number;
  };
  storeFeatures(lists: number[], checks: boolean[], message: string): void;
  batch(boxes: object): string;
  radio(): {
    title: string;
    on: boolean;
    offText: string;
    onText: string;
    setup: string;
    channelCaption: string;
    channelHeading: string;
    frequencyHeading: string;
    lists: { label: string; items: string[]; value: number }[];
    channels: string[];
  };
  storeRadio(on: boolean, lists: number[], channels: string[]): void;
  memoryTexts(): string[];
  storeMemory(texts: string[]): void;
  correctTo(to: string, from: string): string;
  delete(): void;
}

export interface Core {
  Program: { new (): Program };
  isTextColumn(column: number): boolean;
  textCap(column: number): number;
  listOfColumn(column: number): number;
  filterTyped(column: number, code: number): number;
  filterPowerOn(code: number): number;
  filterMemory(code: number, length: number, selection: boolean): number;
  nextMemoryCell(row: number, column: number): [number, number];
  commitMemoryText(text: string): string;
  checkRadioFrequency(text: string): { text: string; warn: boolean };
  isRadioFrequencyKey(code: number): boolean;
  memoryRowLabel(block: number): string;
  memoryHeaderText(column: number): string;
}

declare global {
  function createQx70Core(options?: object): Promise<Core>;
}
