// The page: the main view of the desktop program over the core's module.
// Every rule runs in the core; the page shows its texts and passes the
// user's input on.
import { T } from 'text-ids';
import type { Core, Program } from './core';
import { readCsv, writeCsv } from './csv';
import { Answer, openDialog } from './dialogs';
import { findTyped, typeToFind } from './find';
import { History } from './history';
import { BatchCommands } from './batch';
import { BroadcastCommands } from './broadcast';
import { FeatureCommands } from './features';
import { MemoryCommands } from './memory';
import { PrintCommands } from './print';
import { RangeCommands } from './ranges';
import { RadioCommands } from './radio';
import { RecentFiles } from './recent';

(globalThis as unknown as { qx70Csv: object }).qx70Csv = { read: readCsv, write: writeCsv };

const kChannelCount = 199;
const kColumnCount = 9;
const kCustomBandIndex = 7;
const kLanguageKey = 'qx70.language';
// The band code of the image in use when the page went (the desktop's LastFreq).
const kLastFreqKey = 'qx70.lastFreq';
// Readers read no further than one byte past what the core accepts (a data
// file decodes from at most 64 KiB + 1 bytes, a channel list is at most 1 MiB),
// so a huge file is refused without being read whole.
const kMaxDataFileBytes = 64 * 1024 + 1;
const kMaxChannelListBytes = 1024 * 1024;

const $ = <E extends HTMLElement>(id: string) => document.getElementById(id) as E;

class App {
  readonly history: History;
  readonly radio: RadioCommands;
  readonly ranges: RangeCommands;
  readonly features: FeatureCommands;
  readonly batch: BatchCommands;
  readonly memory: MemoryCommands;
  readonly broadcast: BroadcastCommands;
  readonly recent: RecentFiles;
  // The cell being edited; `type` takes a key as if typed into its editor.
  private editing: {
    channel: number;
    column: number;
    finish: (commit: boolean) => void;
    type: (key: string) => void;
  } | null = null;
  current = { channel: 1, column: 1 };
  // The file the image came from, where the browser lets Save write it back
  // (the File System Access API); null for a picked, dropped or new file.
  private handle: FileSystemFileHandle | null = null;

  constructor(
    readonly core: Core,
    readonly program: Program,
  ) {
    this.history = new History(program);
    this.radio = new RadioCommands(this);
    new PrintCommands(this);
    this.ranges = new RangeCommands(this);
    this.features = new FeatureCommands(this);
    this.batch = new BatchCommands(this);
    this.memory = new MemoryCommands(this);
    this.broadcast = new BroadcastCommands(this);
    this.recent = new RecentFiles(this);
    // The language chosen last time; a first visit starts in Chinese, as the
    // desktop's first run does.
    program.setLanguage(localStorage.getItem(kLanguageKey) === 'en' ? 0 : 1);
    this.buildTable();
    this.connect();
    this.refreshFace();
    this.renderAll();
  }

  // A text of the table with the desktop's access-key marks taken out.
  // The OK and Cancel buttons of a dialog that asks for a change.
  okCancel(): { answer: Answer; label: string }[] {
    return [
      { answer: 'ok', label: this.text(T.Ok) },
      { answer: 'cancel', label: this.text(T.Cancel) },
    ];
  }

  text(id: number): string {
    return this.program.text(id).replace(/\(&.\)|&(?=.)/g, '').replace(/[.…]+$/u, (m) => (m === '.' ? '.' : ''));
  }

  message(text: string, title = 'QX70', answers: Answer[] = ['ok']): Promise<Answer> {
    const labels: Record<Answer, number> = { ok: T.Ok, cancel: T.Cancel, yes: T.WebYes, no: T.WebNo, retry: T.WebRetry };
    return openDialog({ title, text, answers: answers.map((a) => ({ answer: a, label: this.text(labels[a]) })) }).answer;
  }

  // --- the face -------------------------------------------------------------
  refreshFace(): void {
    const t = (id: number) => this.text(id);
    document.documentElement.lang = this.program.isChinese() ? 'zh-CN' : 'en';
    $('title').textContent = this.program.title();
    document.title = this.program.title();
    const captions: [string, number][] = [
      ['new', T.NewButton],
      ['save', T.SaveButton],
      ['save-as', T.FileSaveAs],
      ['export-csv', T.FileExportChannels],
      ['print', T.PrintButton],
      ['read-radio', T.ReadButton],
      ['write-radio', T.WriteButton],
    ];
    for (const [id, text] of captions) $(id).textContent = t(text);
    ($('open-label').firstElementChild as HTMLElement).textContent = t(T.OpenButton);
    ($('import-label').firstElementChild as HTMLElement).textContent = t(T.FileImportChannels);
    ($('language') as HTMLSelectElement).value = this.program.isChinese() ? 'zh' : 'en';
    $('general-title').textContent = t(T.General);
    $('band-label').textContent = t(T.FrequencyLabel);
    $('channel-title').textContent = t(T.MemoryChannel);
    const band = $('band') as HTMLSelectElement;
    band.replaceChildren(
      ...this.program.bandTexts().map((text, i) => {
        const option = document.createElement('option');
        option.value = String(i);
        option.textContent = text;
        return option;
      }),
    );
    band.value = String(this.program.bandIndex());
    const head = document.querySelector('#channels thead tr') as HTMLTableRowElement;
    head.replaceChildren(
      ...this.program.headers().map((text) => {
        const th = document.createElement('th');
        th.textContent = text;
        return th;
      }),
    );
    this.radio.refreshFace();
    this.ranges.refreshFace();
    this.features.refreshFace();
    this.batch.refreshFace();
    this.memory.refreshFace();
    this.broadcast.refreshFace();
    this.recent.refreshFace();
    this.refreshHistoryButtons();
  }

  // Undo and Redo name the step they would take ("Undo Cell Edit"), as the
  // desktop's Edit menu does.
  refreshHistoryButtons(): void {
    const name = (button: string, plain: number, named: number, step: number | null) => {
      const b = $(button) as HTMLButtonElement;
      b.disabled = step === null;
      b.textContent = step === null ? this.text(plain) : this.text(named).replace('%1', this.stepName(step));
    };
    name('undo', T.EditUndo, T.EditUndoStep, this.history.undoName());
    name('redo', T.EditRedo, T.EditRedoStep, this.history.redoName());
  }

  // A caption as a step's name: without its access key, its "…" kept.
  private stepName(id: number): string {
    return this.program.text(id).replace(/\(&.\)|&(?=.)/g, '').trim();
  }

  refreshTitle(): void {
    $('title').textContent = this.program.title();
    document.title = this.program.title();
  }

  // --- the table ------------------------------------------------------------
  private buildTable(): void {
    const body = document.querySelector('#channels tbody') as HTMLTableSectionElement;
    const rows: HTMLTableRowElement[] = [];
    // The page arrives with the blank rows in place (build.mjs); they are
    // made here only where it came without them.
    for (let channel = body.rows.length === kChannelCount ? kChannelCount + 1 : 1; channel <= kChannelCount; ++channel) {
      const tr = document.createElement('tr');
      tr.dataset.channel = String(channel);
      for (let column = 0; column < kColumnCount; ++column) {
        const td = document.createElement('td');
        td.dataset.column = String(column);
        if (column === 0) td.textContent = String(channel);
        tr.append(td);
      }
      rows.push(tr);
    }
    if (rows.length) body.replaceChildren(...rows);
    body.addEventListener('click', (e) => {
      const td = (e.target as HTMLElement).closest('td');
      if (!td || td.querySelector('input,select')) return;
      const channel = Number(td.parentElement!.dataset.channel);
      const column = Number(td.dataset.column);
      if (column === 0) return;
      this.commitEdit();
      this.setCurrent(channel, column);
      this.clickCurrentCell();
    });
  }

  cell(channel: number, column: number): HTMLTableCellElement {
    return document.querySelector(`#channels tr[data-channel="${channel}"] td[data-column="${column}"]`)!;
  }

  // Every row drawn again from the image; as on the desktop, what the band
  // makes meaningless is erased before a row is drawn.
  renderAll(): void {
    this.program.eraseOutOfBand();
    const rows = document.querySelectorAll<HTMLTableRowElement>('#channels tbody tr');
    rows.forEach((tr, i) => {
      const texts = this.program.row(i + 1);
      for (let c = 1; c < kColumnCount; ++c) {
        const td = tr.cells[c];
        if (this.editing && this.editing.channel === i + 1 && this.editing.column === c) continue;
        if (td.textContent !== texts[c - 1]) td.textContent = texts[c - 1];
      }
    });
    this.refreshTitle();
    this.refreshHistoryButtons();
  }

  private editingNow(): typeof this.editing {
    return this.editing;
  }

  commitEdit(): void {
    this.editing?.finish(true);
  }

  // A change of the image as one undo step.
  change(name: number, run: () => boolean | void): boolean | void {
    const before = this.history.capture();
    const result = run();
    this.history.record(name, before);
    this.renderAll();
    return result;
  }

  setCurrent(channel: number, column: number): void {
    this.current = { channel, column };
    document.querySelectorAll('#channels td.current').forEach((td) => td.classList.remove('current'));
    this.cell(channel, column).classList.add('current');
  }

  // A click (or Enter) on the current cell, as on the desktop: an erased
  // channel is always begun with its receive frequency, a receive-only one
  // with its transmit frequency before its Encode.
  clickCurrentCell(): void {
    const { channel } = this.current;
    let { column } = this.current;
    if (this.program.isProgrammed(channel)) {
      if (column === 4 && !this.program.hasTransmit(channel)) column = 2;
    } else if (column !== 1) column = 1;
    this.setCurrent(channel, column);
    const td = this.cell(channel, column);
    if (this.core.isTextColumn(column)) this.editText(td, channel, column);
    else if (this.core.listOfColumn(column) >= 0) this.editList(td, channel, column);
  }

  private editText(td: HTMLTableCellElement, channel: number, column: number): void {
    const original = td.textContent ?? '';
    const input = document.createElement('input');
    input.value = original;
    const cap = this.core.textCap(column);
    td.replaceChildren(input);
    input.focus();
    input.select();
    let done = false;
    const finish = (commit: boolean) => {
      if (done) return;
      done = true;
      this.editing = null;
      const text = input.value;
      td.textContent = original;
      if (commit && text !== original) {
        const warn = this.change(T.StepCellEdit, () =>
          this.program.commitText(channel, column, original, text),
        );
        if (warn) void this.message(this.text(T.FrequencyOutOfRange), 'QX70');
      } else this.renderAll();
    };
    // Typed characters pass the desktop's filter: dropped, taken, or turned
    // into the character the cell takes (a capital for a small letter); the
    // length cap holds while nothing is selected.
    const type = (typed: string) => {
      let taken = '';
      for (const ch of typed) {
        const code = this.core.filterTyped(column, ch.length === 1 ? ch.charCodeAt(0) : 0);
        if (code) taken += String.fromCharCode(code);
      }
      const start = input.selectionStart ?? input.value.length;
      const end = input.selectionEnd ?? start;
      const room = start === end ? Math.max(0, cap - input.value.length) : cap - (input.value.length - (end - start));
      taken = taken.slice(0, Math.max(0, room));
      if (!taken) return;
      input.setRangeText(taken, start, end, 'end');
    };
    this.editing = { channel, column, finish, type };
    input.addEventListener('beforeinput', (e) => {
      if (!e.inputType.startsWith('insert') || e.inputType === 'insertLineBreak') return;
      e.preventDefault();
      if (e.inputType === 'insertText') type(e.data ?? '');
    });
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        finish(true);
        if (column === 8) this.setCurrent(channel === kChannelCount ? 1 : channel + 1, 1);
        else this.setCurrent(channel, column + 1);
        (document.activeElement as HTMLElement | null)?.blur();
      } else if (e.key === 'Escape') {
        e.preventDefault();
        finish(false);
      } else if ((e.ctrlKey || e.metaKey) && ['v', 'x', 'c', 'z', 'y', 'a'].includes(e.key.toLowerCase())) {
        // No text comes in except through the filter: no paste, no undo of
        // what the filter refused.
        e.preventDefault();
      }
    });
    input.addEventListener('blur', () => finish(true));
  }

  private editList(td: HTMLTableCellElement, channel: number, column: number): void {
    const select = document.createElement('select');
    const entries = this.program.listEntries(column);
    entries.forEach((text, i) => {
      const option = document.createElement('option');
      option.value = String(i);
      option.textContent = text;
      select.append(option);
    });
    const at = this.program.entryOf(channel, column);
    select.value = at >= 0 ? String(at) : '';
    const shown = td.textContent;
    td.replaceChildren(select);
    select.focus();
    let done = false;
    const finish = (commit: boolean) => {
      if (done) return;
      done = true;
      this.editing = null;
      td.textContent = shown;
      const entry = Number(select.value);
      if (commit && select.value !== '' && entry !== at) {
        this.change(T.StepCellEdit, () => this.program.choose(channel, column, entry));
      } else this.renderAll();
    };
    // Typing finds the entry that begins with the keys; the choice is
    // written when the list closes (Enter, a click elsewhere), as one step.
    const found = typeToFind(select);
    this.editing = { channel, column, finish, type: (key) => void findTyped(select, key, found) };
    select.addEventListener('change', () => finish(true));
    select.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        finish(true);
        // On to the next field of the row, as Tab would go.
        this.setCurrent(channel, column === 3 && !this.program.hasTransmit(channel) ? 5 : Math.min(column + 1, 8));
      } else if (e.key === 'Escape') {
        e.preventDefault();
        finish(false);
      }
    });
    select.addEventListener('blur', () => finish(true));
  }

  // --- files ----------------------------------------------------------------
  // Before the image is replaced: a modified image may be saved first.
  async mayDiscard(): Promise<boolean> {
    this.commitEdit();
    if (!this.program.isModified()) return true;
    const id = this.program.fileName() === 'Untitled' ? T.FileNotSavedSaveNow : T.FileModifiedSaveNow;
    const answer = await this.message(this.text(id), 'QX70', ['yes', 'no', 'cancel']);
    if (answer === 'cancel') return false;
    if (answer === 'yes') return this.save(false);
    return true;
  }

  async newImage(): Promise<void> {
    if (!(await this.mayDiscard())) return;
    this.program.newImage();
    this.handle = null;
    this.history.clear();
    this.refreshFace();
    this.renderAll();
  }

  // A file dropped or picked: a channel list imports, anything else opens as a data file.
  async openFile(file: File, handle: FileSystemFileHandle | null = null): Promise<void> {
    if (/\.csv$/i.test(file.name)) return this.importFile(file);
    const bytes = new Uint8Array(await file.slice(0, kMaxDataFileBytes + 1).arrayBuffer());
    if (!(await this.mayDiscard())) return;
    if (!this.program.openData(bytes, file.name)) {
      await this.message(this.text(T.IncorrectFileType), this.text(T.Error));
      return;
    }
    this.handle = handle;
    this.history.clear();
    this.refreshFace();
    this.renderAll();
    await this.recent.add(file.name, handle);
  }

  // A channel list imported: through the placement choices (each row to its
  // Location, or consecutive channels from the current one; every channel
  // erased first) as the desktop's Import Channels asks them, or, for a list
  // opened as a file, with their defaults at once.
  async importFile(file: File, askPlacement = false): Promise<void> {
    this.commitEdit();
    const bytes = new Uint8Array(await file.slice(0, kMaxChannelListBytes + 1).arrayBuffer());
    let at = 0;
    let replace = false;
    if (askPlacement) {
      const body = document.createElement('div');
      const check = (id: string, label: string) => {
        const l = document.createElement('label');
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.id = id;
        l.append(box, ' ' + label);
        const div = document.createElement('div');
        div.append(l);
        body.append(div);
        return box;
      };
      const fromCurrent = check('place-from-current', `${this.text(T.PlaceFromCurrentChannel)} (${this.current.channel})`);
      const erase = check('erase-first', this.text(T.EraseEveryChannelFirst));
      const answer = await openDialog({
        id: 'import-placement',
        title: this.text(T.ImportChannels),
        text: `${this.text(T.FileName)}: ${file.name}`,
        body,
        answers: this.okCancel(),
      }).answer;
      if (answer !== 'ok') return;
      at = fromCurrent.checked ? this.current.channel : 0;
      replace = erase.checked;
    }
    let result: { accepted: boolean; refusal: string; report: string[] } = { accepted: false, refusal: '', report: [] };
    this.change(T.ImportChannels, () => {
      result = this.program.importCsv(bytes, at, replace);
    });
    if (!result.accepted) {
      await this.message(result.refusal, this.text(T.Error));
      return;
    }
    await openDialog({
      id: 'import-report',
      title: this.text(T.ImportReport),
      text: result.report.join('\n'),
      answers: [{ answer: 'ok', label: this.text(T.Ok) }],
    }).answer;
  }

  baseName(): string {
    const name = this.program.fileName();
    return name === 'Untitled' ? 'Untitled' : name.replace(/\.[^.]*$/, '');
  }

  // Save: a download named after the file; Save As asks for a file where the
  // browser can (the File System Access API), else downloads too.
  async save(asNew: boolean): Promise<boolean> {
    this.commitEdit();
    const bytes = this.program.saveData();
    if (!bytes) return false;
    let name = this.program.fileName() === 'Untitled' ? 'Untitled.dat' : this.program.fileName();
    const picker = (window as unknown as { showSaveFilePicker?: (o: object) => Promise<FileSystemFileHandle> })
      .showSaveFilePicker;
    const writeTo = async (handle: FileSystemFileHandle) => {
      const writable = await (
        handle as unknown as { createWritable(): Promise<{ write(b: Uint8Array): Promise<void>; close(): Promise<void> }> }
      ).createWritable();
      await writable.write(bytes);
      await writable.close();
    };
    if (!asNew && this.handle) {
      try {
        await writeTo(this.handle);
      } catch (e) {
        await this.message(`${name}\n${String((e as Error).message ?? e)}`);
        return false;
      }
    } else if (asNew && picker) {
      try {
        const handle = await picker({
          suggestedName: name,
          types: [{ description: 'QX70', accept: { 'application/octet-stream': ['.dat'] } }],
        });
        await writeTo(handle);
        this.handle = handle;
        name = handle.name;
      } catch {
        return false;
      }
    } else download(bytes, name, 'application/octet-stream');
    this.program.markSaved(name);
    this.renderAll();
    await this.recent.add(name, this.handle);
    return true;
  }

  exportCsv(): void {
    this.commitEdit();
    download(new TextEncoder().encode(this.program.exportCsv()), this.baseName() + '.csv', 'text/csv');
  }

  // --- band and language ----------------------------------------------------
  async pickBand(index: number): Promise<void> {
    this.commitEdit();
    const band = $('band') as HTMLSelectElement;
    if (index === kCustomBandIndex) {
      const limits = await this.askCustomRange();
      if (!limits) {
        band.value = String(this.program.bandIndex());
        return;
      }
      this.change(T.StepBandChange, () => this.program.pickCustomBand(limits.min, limits.max));
    } else {
      this.change(T.StepBandChange, () => this.program.pickBand(index));
      await this.message(this.text(T.FrequencyDataWillBeCleared));
    }
    band.value = String(this.program.bandIndex());
    this.refreshFace();
  }

  private async askCustomRange(): Promise<{ min: number; max: number } | null> {
    const body = document.createElement('div');
    const box = (label: number, value: number) => {
      const l = document.createElement('label');
      const input = document.createElement('input');
      input.type = 'number';
      input.value = String(value);
      l.append(this.text(label) + ' ', input, ' MHz ');
      body.append(l);
      return input;
    };
    const min = box(T.LowerLimit, this.program.bandLower());
    const max = box(T.UpperLimit, this.program.bandUpper());
    const correct = (leavingMax: boolean) => {
      const c = this.program.correctCustom(Number(min.value) || 0, Number(max.value) || 0, leavingMax);
      min.value = String(c.min);
      max.value = String(c.max);
      return c;
    };
    min.addEventListener('change', () => correct(false));
    max.addEventListener('change', () => correct(true));
    const dialog = openDialog({
      id: 'custom-range',
      title: this.text(T.Custom),
      text: '',
      body,
      answers: this.okCancel(),
    });
    return (await dialog.answer) === 'ok' ? correct(true) : null;
  }

  setLanguage(chinese: boolean): void {
    this.commitEdit();
    this.program.setLanguage(chinese ? 1 : 0);
    localStorage.setItem(kLanguageKey, chinese ? 'zh' : 'en');
    this.refreshFace();
    this.renderAll();
  }

  // --- wiring ---------------------------------------------------------------
  private connect(): void {
    const click = (id: string, run: () => unknown) => $(id).addEventListener('click', () => void run());
    click('new', () => this.newImage());
    click('save', () => this.save(false));
    click('save-as', () => this.save(true));
    click('export-csv', () => this.exportCsv());
    click('undo', () => this.undo(true));
    click('redo', () => this.undo(false));
    const picked = (id: string, run: (f: File) => Promise<void>) => {
      const input = $(id) as HTMLInputElement;
      input.addEventListener('change', () => {
        const file = input.files?.[0];
        input.value = '';
        if (file) void run(file);
      });
    };
    picked('open-file', (f) => this.openFile(f));
    if (this.opener()) {
      $('open-label').addEventListener('click', (e) => {
        if (e.target === $('open-file')) return;
        e.preventDefault();
        this.pickFile();
      });
    }
    picked('import-file', (f) => this.importFile(f, true));
    $('band').addEventListener('change', (e) => void this.pickBand(Number((e.target as HTMLSelectElement).value)));
    $('language').addEventListener('change', (e) => this.setLanguage((e.target as HTMLSelectElement).value === 'zh'));
    document.addEventListener('dragover', (e) => e.preventDefault());
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      const file = e.dataTransfer?.files[0];
      if (file) void this.openFile(file);
    });
    document.addEventListener('keydown', (e) => {
      if (document.querySelector('dialog[open]') || this.editing) return;
      if ((e.target as HTMLElement).closest('select,input,button')) return;
      const moves: Record<string, [number, number]> = {
        ArrowUp: [-1, 0],
        ArrowDown: [1, 0],
        ArrowLeft: [0, -1],
        ArrowRight: [0, 1],
        Tab: [0, e.shiftKey ? -1 : 1],
      };
      if (e.key === 'Enter' || e.key === 'F2') {
        e.preventDefault();
        this.clickCurrentCell();
        return;
      }
      // A key the current cell takes starts its editor with that key: a
      // digit or "." a frequency, a name character the name, any key a list
      // (finding the entry that begins with it). An erased channel begins
      // with its receive frequency.
      if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
        const column = this.current.column;
        const code = e.key.charCodeAt(0);
        const list = this.core.listOfColumn(column) >= 0;
        const takes = (c: number) => this.core.isTextColumn(c) && this.core.filterTyped(c, code) !== 0;
        if (!list && !takes(column)) return;
        e.preventDefault();
        this.clickCurrentCell();
        const editing = this.editingNow();
        if (editing && (list ? this.core.listOfColumn(editing.column) >= 0 : takes(editing.column))) editing.type(e.key);
        return;
      }
      if (moves[e.key] && !e.ctrlKey && !e.metaKey) {
        e.preventDefault();
        const [dr, dc] = moves[e.key];
        const channel = Math.min(kChannelCount, Math.max(1, this.current.channel + dr));
        const column = Math.min(8, Math.max(1, this.current.column + dc));
        this.setCurrent(channel, column);
        this.cell(channel, column).scrollIntoView({ block: 'nearest' });
        return;
      }
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'z') {
        e.preventDefault();
        this.undo(!e.shiftKey);
      } else if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'y') {
        e.preventDefault();
        this.undo(false);
      }
    });
  }

  // Where the browser has the File System Access API, Open asks through it,
  // so that Save writes the file back in place.
  private opener(): ((o: object) => Promise<FileSystemFileHandle[]>) | undefined {
    return (window as unknown as { showOpenFilePicker?: (o: object) => Promise<FileSystemFileHandle[]> })
      .showOpenFilePicker;
  }

  // Open: the browser's file picker.
  pickFile(): void {
    const opener = this.opener();
    if (!opener) {
      ($('open-file') as HTMLInputElement).click();
      return;
    }
    opener({
      types: [{ description: 'QX70', accept: { 'application/octet-stream': ['.dat'], 'text/csv': ['.csv'] } }],
    })
      .then(async ([handle]) => this.openFile(await handle.getFile(), handle))
      .catch(() => {});
  }

  undo(back: boolean): void {
    this.commitEdit();
    if (back) this.history.undo();
    else this.history.redo();
    this.refreshFace();
    this.renderAll();
  }
}

function download(bytes: Uint8Array, name: string, type: string): void {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The loader's way in for a module compiled elsewhere: the page's head
// started fetching and compiling it at once (index.html); where that failed,
// the module is fetched again here, as the loader would.
function instantiateWasm(
  imports: WebAssembly.Imports,
  receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void,
): object {
  const early = (self as unknown as { qx70Wasm?: Promise<WebAssembly.Module> }).qx70Wasm;
  const again = () =>
    fetch('qx70core.wasm', { credentials: 'same-origin' })
      .then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes));
  (early ?? Promise.reject(new Error('no early module')))
    .catch(again)
    .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
    .catch((e) => console.error(`qx70core.wasm: ${e}`));
  return {};
}

async function start(): Promise<void> {
  const core = await createQx70Core({ instantiateWasm });
  const program = new core.Program();
  const lastFreq = localStorage.getItem(kLastFreqKey);
  program.rememberLastFreq(lastFreq !== null && /^[0-9]{1,9}$/.test(lastFreq) ? Number(lastFreq) : -1);
  // Remembered when the page goes (or is hidden: a browser may end it unasked).
  const remember = () => localStorage.setItem(kLastFreqKey, String(program.lastFreq()));
  addEventListener('pagehide', remember);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') remember();
  });
  const app = new App(core, program);
  (window as unknown as { qx70App: App }).qx70App = app;
  // Input is taken from now on (the page came inert, showing the blank table).
  document.querySelector('header')!.inert = false;
  document.querySelector('main')!.inert = false;
  $('channels').removeAttribute('aria-busy');
  document.body.dataset.ready = 'true';
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
}

export type { App };
void start();
