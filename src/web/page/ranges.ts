// Whole channels: copy, paste, insert and delete of the current channel or of
// a range of rows (picked by their numbers, Shift extending), and sorting the
// range (or every channel). The rules are the core's (ChannelEdits.h,
// ChannelRanges.h); this keeps the range and the keys of the desktop.
import { T } from 'text-ids';
import type { App } from './main';

const kChannelCount = 199;

export class RangeCommands {
  private anchor = 0;
  private range: { first: number; last: number } | null = null;

  constructor(private app: App) {
    const body = document.querySelector('#channels tbody') as HTMLElement;
    body.addEventListener('click', (e) => {
      const td = (e.target as HTMLElement).closest('td');
      if (!td || td.dataset.column !== '0') return;
      const channel = Number(td.parentElement!.dataset.channel);
      app.commitEdit();
      if (e.shiftKey && this.anchor) this.select(Math.min(this.anchor, channel), Math.max(this.anchor, channel));
      else {
        this.anchor = channel;
        this.select(channel, channel);
      }
      app.setCurrent(channel, 1);
    });
    const click = (id: string, run: () => void) => document.getElementById(id)!.addEventListener('click', run);
    click('copy', () => this.copy());
    click('paste', () => void this.paste());
    click('insert', () => this.insert());
    click('delete', () => this.remove());
    click('sort-frequency', () => this.sort(false));
    click('sort-name', () => this.sort(true));
    document.addEventListener('keydown', (e) => {
      if (document.querySelector('dialog[open]') || (e.target as HTMLElement).closest('input,select')) return;
      const ctrl = (e.ctrlKey || e.metaKey) && !e.shiftKey && !e.altKey;
      const shift = e.shiftKey && !e.ctrlKey && !e.metaKey && !e.altKey;
      const key = e.key.toLowerCase();
      const run = (f: () => void) => {
        e.preventDefault();
        f();
      };
      if ((ctrl && key === 'c') || (shift && e.key === 'F3')) run(() => this.copy());
      else if (ctrl && key === 'v') run(() => void this.paste());
      else if ((ctrl && key === 'i') || (shift && e.key === 'F9')) run(() => this.insert());
      else if (shift && e.key === 'F10') run(() => this.remove());
    });
  }

  refreshFace(): void {
    const captions: [string, number][] = [
      ['copy', T.EditCopyChannel],
      ['paste', T.EditPasteChannel],
      ['insert', T.EditInsertChannel],
      ['delete', T.EditDeleteChannel],
      ['sort-frequency', T.EditSortByFrequency],
      ['sort-name', T.EditSortByName],
    ];
    for (const [id, text] of captions) document.getElementById(id)!.textContent = this.app.text(text);
  }

  // A range of more than one row; a single row is the current channel's.
  private selected(): { first: number; last: number; range: boolean } {
    if (this.range && this.range.last > this.range.first) return { ...this.range, range: true };
    const channel = this.app.current.channel;
    return { first: channel, last: channel, range: false };
  }

  select(first: number, last: number): void {
    this.range = { first, last };
    document.querySelectorAll('#channels tr.selected').forEach((tr) => tr.classList.remove('selected'));
    for (let c = first; c <= last; ++c) document.querySelector(`#channels tr[data-channel="${c}"]`)!.classList.add('selected');
  }

  clear(): void {
    this.range = null;
    document.querySelectorAll('#channels tr.selected').forEach((tr) => tr.classList.remove('selected'));
  }

  private copy(): void {
    this.app.commitEdit();
    const { first, last, range } = this.selected();
    this.app.program.copy(first, last, range);
  }

  private async paste(): Promise<void> {
    const app = this.app;
    app.commitEdit();
    const row = app.current.channel;
    let result = 0;
    app.change(T.EditPasteChannel, () => {
      result = app.program.paste(row);
    });
    if (result === 2) await app.message(app.text(T.PasteDoesNotFit));
  }

  private insert(): void {
    const app = this.app;
    app.commitEdit();
    const { first, last, range } = this.selected();
    app.change(T.EditInsertChannel, () => app.program.insert(first, last, range));
  }

  private remove(): void {
    const app = this.app;
    app.commitEdit();
    const { first, last, range } = this.selected();
    app.change(T.EditDeleteChannel, () => app.program.remove(first, last, range));
    if (range) {
      this.clear();
      app.setCurrent(first, 1);
    }
  }

  private sort(byName: boolean): void {
    const app = this.app;
    app.commitEdit();
    const { first, last, range } = this.selected();
    app.change(byName ? T.EditSortByName : T.EditSortByFrequency, () =>
      app.program.sort(range ? first : 1, range ? last : kChannelCount, byName),
    );
  }
}
