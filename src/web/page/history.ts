// Undo and redo: whole-image steps, each keeping the image bytes and the band
// before and after the change, at most 100 of them, as the desktop keeps them.
import type { Program } from './core';

export interface ImageState {
  bytes: Uint8Array;
  bandIndex: number;
  lower: number;
  upper: number;
}

interface Step {
  name: number;
  before: ImageState;
  after: ImageState;
}

export const kStepLimit = 100;

function same(a: ImageState, b: ImageState): boolean {
  if (a.lower !== b.lower || a.upper !== b.upper || a.bytes.length !== b.bytes.length) return false;
  for (let i = 0; i < a.bytes.length; ++i) if (a.bytes[i] !== b.bytes[i]) return false;
  return true;
}

export class History {
  private undoSteps: Step[] = [];
  private redoSteps: Step[] = [];

  constructor(private program: Program) {}

  capture(): ImageState {
    const p = this.program;
    return { bytes: p.imageBytes(), bandIndex: p.bandIndex(), lower: p.bandLower(), upper: p.bandUpper() };
  }

  // A change named `name` made since `before`; nothing when the image is as it was.
  record(name: number, before: ImageState): void {
    const after = this.capture();
    if (same(before, after)) return;
    this.undoSteps.push({ name, before, after });
    if (this.undoSteps.length > kStepLimit) this.undoSteps.shift();
    this.redoSteps = [];
  }

  clear(): void {
    this.undoSteps = [];
    this.redoSteps = [];
  }

  canUndo(): boolean {
    return this.undoSteps.length > 0;
  }

  canRedo(): boolean {
    return this.redoSteps.length > 0;
  }

  // The text ids of the steps Undo and Redo would take (the change's name).
  undoName(): number | null {
    return this.undoSteps.at(-1)?.name ?? null;
  }

  redoName(): number | null {
    return this.redoSteps.at(-1)?.name ?? null;
  }

  undo(): void {
    const step = this.undoSteps.pop();
    if (!step) return;
    this.restore(step.before);
    this.redoSteps.push(step);
  }

  redo(): void {
    const step = this.redoSteps.pop();
    if (!step) return;
    this.restore(step.after);
    this.undoSteps.push(step);
  }

  private restore(s: ImageState): void {
    this.program.restoreImage(s.bytes, s.bandIndex, s.lower, s.upper);
  }
}
