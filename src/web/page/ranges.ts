// Whole channels: copy, cut, paste, insert and delete of the current channel
// or of a range of rows (picked by their numbers, Shift extending), and
// sorting the range (or every channel). The rules are the core's
// (ChannelEdits.h, ChannelRanges.h, ChannelList.h); this keeps the range and
// the keys of the desktop.
//
// As on the desktop, a copy also goes to the system clipboard as a channel
// list (the export's CSV), for a spreadsheet or a text editor, and a paste
// takes whatever was copied last: the program's own copy while its text is
// what the clipboard holds, else the clipboard's text read as a channel list.
// Ctrl+C, Ctrl+X and Ctrl+V come as the browser's copy, cut and paste events,
// which carry the clipboard without asking the user; the buttons go through
// navigator.clipboard, and where the browser refuses that, the own copy is
// what there is.
import { T } from 'text-ids';
import { openDialog } from './dialogs';
import type { App } from './main';

const kChannelCount = 199;

export class RangeCommands {
  private anchor = 0;
  private range: { first: number; last: number } | null = null;
  // The text the last copy put on the system clipboard.
  private ownText = '';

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
    click('cut', () => this.cut());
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
      if (shift && e.key === 'F3') run(() => this.copy());
      else if ((ctrl && key === 'i') || (shift && e.key === 'F9')) run(() => this.insert());
      else if (shift && e.key === 'F10') run(() => this.remove());
    });
    // Not while a cell or a dialog's box is being typed into: there the
    // text is the box's own.
    const forTable = (e: Event) =>
      !document.querySelector('dialog[open]') && !(e.target as HTMLElement).closest?.('input,select,textarea');
    // Some browsers send no clipboard event while nothing is selected: the
    // key then does its work through navigator.clipboard.
    let awaited = '';
    document.addEventListener('keydown', (e) => {
      const key = e.key.toLowerCase();
      if (!(e.ctrlKey || e.metaKey) || e.shiftKey || e.altKey || !['c', 'x', 'v'].includes(key) || !forTable(e)) return;
      awaited = key;
      setTimeout(() => {
        if (awaited !== key) return;
        awaited = '';
        if (key === 'c') this.copy();
        else if (key === 'x') this.cut();
        else void this.paste();
      }, 0);
    });
    document.addEventListener('copy', (e) => {
      if (!forTable(e)) return;
      awaited = '';
      e.preventDefault();
      this.copy(e.clipboardData);
    });
    document.addEventListener('cut', (e) => {
      if (!forTable(e)) return;
      awaited = '';
      e.preventDefault();
      this.cut(e.clipboardData);
    });
    document.addEventListener('paste', (e) => {
      if (!forTable(e)) return;
      awaited = '';
      e.preventDefault();
      const data = e.clipboardData;
      const text = data?.getData('text/plain') ?? '';
      // Something that is no text (a picture, a file) was copied last.
      void this.paste({ text, noText: !text && !!data && data.types.length > 0 });
    });
  }

  refreshFace(): void {
    const captions: [string, number][] = [
      ['copy', T.EditCopyChannel],
      ['cut', T.EditCutChannel],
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

  // Copy: the program's own copy, and the channels on the system clipboard.
  // An erased channel alone is not copied.
  private copy(data: DataTransfer | null = null): boolean {
    const app = this.app;
    app.commitEdit();
    const { first, last, range } = this.selected();
    if (!app.program.copy(first, last, range)) return false;
    this.ownText = app.program.copyText(first, last);
    if (data) data.setData('text/plain', this.ownText);
    else navigator.clipboard?.writeText(this.ownText).catch(() => {});
    return true;
  }

  // Cut: copy, then clear the channels in place (one undo step).
  private cut(data: DataTransfer | null = null): void {
    const app = this.app;
    const { first, last } = this.selected();
    if (!this.copy(data)) return;
    app.change(T.EditCutChannel, () => app.program.clear(first, last));
  }

  // `from`: what a paste event brought; else the clipboard is asked.
  private async paste(from?: { text: string; noText: boolean }): Promise<void> {
    const app = this.app;
    app.commitEdit();
    let clipboard = from;
    if (!clipboard) {
      try {
        clipboard = { text: (await navigator.clipboard?.readText()) ?? '', noText: false };
      } catch {
        clipboard = { text: '', noText: false }; // the browser would not say
      }
    }
    const { text, noText } = clipboard;
    // A clipboard may have turned the copy's CRLF into LF.
    const same = (a: string, b: string) => a.replace(/\r\n/g, '\n') === b.replace(/\r\n/g, '\n');
    if (text && !(this.ownText && same(text, this.ownText))) return this.pasteText(text);
    if (noText) {
      await app.message(app.text(T.PasteNoText));
      return;
    }
    const row = app.current.channel;
    let result = 0;
    app.change(T.EditPasteChannel, () => {
      result = app.program.paste(row);
    });
    if (result === 2) await app.message(app.text(T.PasteDoesNotFit));
  }

  // Text copied elsewhere: a channel list from the current row on, with the
  // import's report when a row was skipped or changed; text that is none
  // pastes nothing, and the message says why.
  private async pasteText(text: string): Promise<void> {
    const app = this.app;
    const row = app.current.channel;
    let result = { accepted: false, refusal: '', report: [] as string[], skipped: 0, changed: 0 };
    app.change(T.EditPasteChannel, () => {
      result = app.program.pasteText(text, row);
    });
    if (!result.accepted) {
      await app.message(app.text(T.PasteNotChannelList).replace('%1', result.refusal));
      return;
    }
    if (result.skipped > 0 || result.changed > 0)
      await openDialog({
        id: 'import-report',
        title: app.text(T.ImportReport),
        text: result.report.join('\n'),
        answers: [{ answer: 'ok', label: app.text(T.Ok) }],
      }).answer;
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
