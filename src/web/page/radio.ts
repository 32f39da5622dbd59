// Reading and writing radios over Web Serial: the port comes from the
// browser's own picker, is opened at 9600 8N1, and the core's clone session
// (its timers on the browser's setInterval) talks through it. The texts, the
// Retry/Cancel question and the order of the steps are the desktop's.
import { T } from 'text-ids';
import type { App } from './main';
import { openDialog } from './dialogs';

interface SerialPortLike {
  open(options: object): Promise<void>;
  close(): Promise<void>;
  readable: ReadableStream<Uint8Array> | null;
  writable: WritableStream<Uint8Array> | null;
  getInfo?(): { usbVendorId?: number; usbProductId?: number };
}
interface SerialLike {
  requestPort(options?: object): Promise<SerialPortLike>;
  getPorts(): Promise<SerialPortLike[]>;
}
interface CloneObject {
  start(): boolean;
  received(bytes: Uint8Array): void;
  lost(error: string): void;
  tick(id: number): void;
  answer(retry: boolean): void;
  interrupt(): void;
  outcome(): number;
  delete(): void;
}

export const kOutcomeCompleted = 2;

// The USB serial adapters programming cables are built on.
const kUsbSerialFilters = [0x0403, 0x067b, 0x10c4, 0x1a86].map((usbVendorId) => ({ usbVendorId }));

function serial(): SerialLike | undefined {
  return (navigator as unknown as { serial?: SerialLike }).serial;
}

export class RadioCommands {
  private busy = false;

  constructor(private app: App) {
    document.getElementById('read-radio')!.addEventListener('click', () => void this.run(false));
    document.getElementById('write-radio')!.addEventListener('click', () => void this.run(true));
    document.getElementById('write-radios')!.addEventListener('click', () => void this.writeSeveral());
  }

  // The same image into several radios at once: the ports are chosen one by
  // one with the browser's picker (or from those granted before), every radio
  // gets its own row of progress, and a summary gives each radio's result.
  private async writeSeveral(): Promise<void> {
    if (this.busy) return;
    const app = this.app;
    app.commitEdit();
    const s = serial();
    if (!s) {
      await app.message(app.text(T.WebNoSerial));
      return;
    }
    const chosen: SerialPortLike[] = [];
    const list = document.createElement('ol');
    list.id = 'fleet-ports';
    const show = () => {
      list.replaceChildren(
        ...chosen.map((p, i) => {
          const li = document.createElement('li');
          const info = p.getInfo?.() ?? {};
          li.textContent =
            app.text(T.WebRadioNumber).replace('%1', String(i + 1)) +
            (info.usbVendorId !== undefined
              ? ` (USB ${info.usbVendorId.toString(16).padStart(4, '0')}:${(info.usbProductId ?? 0).toString(16).padStart(4, '0')})`
              : '');
          return li;
        }),
      );
    };
    const body = document.createElement('div');
    const add = document.createElement('button');
    add.type = 'button';
    add.id = 'add-port';
    add.textContent = app.text(T.WebAddPort);
    add.addEventListener('click', async () => {
      try {
        const port = await s.requestPort({ filters: kUsbSerialFilters });
        if (!chosen.includes(port)) chosen.push(port);
        show();
      } catch {
        // no port chosen
      }
    });
    body.append(list, add);
    const answer = await openDialog({
      id: 'fleet-choice',
      title: app.text(T.WebWriteSeveral),
      text: app.text(T.WebPickPorts),
      body,
      answers: app.okCancel(),
    }).answer;
    if (answer !== 'ok') return;
    if (!chosen.length) {
      await app.message(app.text(T.WebNoPortChosen));
      return;
    }
    if ((await app.message(app.text(T.WriteDataToRadio) + '\n' + app.text(T.DoYouWishToContinue), 'QX70', ['ok', 'cancel'])) !== 'ok')
      return;
    this.busy = true;
    try {
      app.program.storeFirstProgrammed();
      const rows = document.createElement('div');
      rows.id = 'fleet-progress';
      const window = openDialog({ id: 'fleet', title: app.text(T.WriteWindowTitle), text: '', body: rows, answers: [] });
      const results = await Promise.all(
        chosen.map(async (port, i) => {
          const row = document.createElement('div');
          row.className = 'fleet-row';
          row.dataset.radio = String(i + 1);
          const name = document.createElement('div');
          name.textContent = app.text(T.WebRadioNumber).replace('%1', String(i + 1));
          row.append(name);
          rows.append(row);
          const results: string[] = [];
          let outcome = 0;
          try {
            await port.open({ baudRate: 9600, dataBits: 8, stopBits: 1, parity: 'none', flowControl: 'none' });
            outcome = await runClone(app, port, true, { box: row, results });
          } catch (e) {
            results.push(app.text(T.CannotOpenPort) + ' ' + String((e as Error).message ?? e));
          }
          return { ok: outcome === kOutcomeCompleted, text: results.join(' ') };
        }),
      );
      window.close('ok');
      const written = results.filter((r) => r.ok).length;
      const lines = results.map((r, i) => `${app.text(T.WebRadioNumber).replace('%1', String(i + 1))}: ${r.text}`);
      await openDialog({
        id: 'fleet-summary',
        title: app.text(T.WebWriteSeveral),
        text:
          app.text(T.WebSeveralSummary).replace('%1', String(written)).replace('%2', String(results.length)) +
          '\n\n' +
          lines.join('\n'),
        answers: [{ answer: 'ok', label: app.text(T.Ok) }],
      }).answer;
    } finally {
      this.busy = false;
    }
  }

  refreshFace(): void {
    const note = document.getElementById('serial-note')!;
    note.hidden = !!serial();
    note.textContent = this.app.text(T.WebNoSerial);
    document.getElementById('write-radios')!.textContent = this.app.text(T.WebWriteSeveral);
    for (const id of ['read-radio', 'write-radio', 'write-radios']) {
      const button = document.getElementById(id)!;
      button.title = serial() ? '' : this.app.text(T.WebNoSerial);
    }
  }

  private async run(write: boolean): Promise<void> {
    if (this.busy) return;
    const app = this.app;
    app.commitEdit();
    const s = serial();
    if (!s) {
      await app.message(app.text(T.WebNoSerial));
      return;
    }
    let port: SerialPortLike;
    try {
      port = await s.requestPort({ filters: kUsbSerialFilters });
    } catch {
      return; // the picker was closed without a port
    }
    this.busy = true;
    try {
      await this.cloneWith(port, write);
    } finally {
      this.busy = false;
    }
  }

  private async cloneWith(port: SerialPortLike, write: boolean): Promise<void> {
    const app = this.app;
    const program = app.program;
    if (write) program.storeFirstProgrammed();
    try {
      await port.open({ baudRate: 9600, dataBits: 8, stopBits: 1, parity: 'none', flowControl: 'none' });
    } catch (e) {
      await app.message(app.text(T.CannotOpenPort) + '\n' + String((e as Error).message ?? e), 'QX70');
      return;
    }
    const question = app.text(write ? T.WriteDataToRadio : T.ReadDataFromRadio);
    if ((await app.message(question + '\n' + app.text(T.DoYouWishToContinue), 'QX70', ['ok', 'cancel'])) !== 'ok') {
      await port.close().catch(() => {});
      return;
    }
    const before = app.history.capture();
    const outcome = await runClone(app, port, write);
    if (!write && outcome === kOutcomeCompleted) {
      // The rows are drawn (which erases out-of-band channels) before the
      // snapshot, so a fresh read never counts as modified.
      app.renderAll();
      program.takeSnapshot();
      app.history.record(T.ProgramRead, before);
      app.refreshFace();
      app.renderAll();
    }
  }
}

// One clone over an opened port; resolves with the session's outcome once
// the port is closed and every message has been answered.
// With a `fleet` box (several radios at once) the clone draws its progress
// there, asks nothing, and leaves each message and failure as its result.
export async function runClone(
  app: App,
  port: SerialPortLike,
  write: boolean,
  fleet?: { box: HTMLElement; results: string[] },
): Promise<number> {
  const progressBox = fleet?.box;
  const core = app.core as unknown as { Clone: new (p: unknown, w: number, link: object, host: object) => CloneObject };
  const writer = port.writable!.getWriter();
  const reader = port.readable!.getReader();
  const timers = new Map<number, ReturnType<typeof setInterval>>();
  let pendingWrite: Promise<void> = Promise.resolve();
  const messages: { text: string; title: string }[] = [];
  let clone: CloneObject | null = null;
  let finished: () => void = () => {};
  const done = new Promise<void>((r) => (finished = r));
  let closed = false;

  // The clone window: a progress bar and its label, no buttons.
  const body = document.createElement('div');
  const bar = document.createElement('progress');
  const label = document.createElement('div');
  label.className = 'percent';
  body.append(bar, label);
  let window: ReturnType<typeof openDialog> | null = null;
  if (progressBox) progressBox.append(body);
  else
    window = openDialog({
      id: 'clone',
      title: app.text(write ? T.WriteWindowTitle : T.ReadWindowTitle),
      text: '',
      body,
      answers: [],
    });

  const closePort = async () => {
    for (const t of timers.values()) clearInterval(t);
    timers.clear();
    await pendingWrite.catch(() => {});
    await reader.cancel().catch(() => {});
    reader.releaseLock();
    writer.releaseLock();
    await port.close().catch(() => {});
  };
  const link = {
    // The frame goes to the port at once, inside the core's call: the stream
    // keeps the writes in order, and what the session does after sending
    // (its timers, the progress) then happens while the frame is on the
    // wire instead of before it.
    send: (bytes: Uint8Array) => {
      pendingWrite = writer.write(bytes.slice()).catch((e) => clone?.lost(String(e)));
    },
    close: () => {
      if (closed) return;
      closed = true;
      void closePort().then(() => finished());
    },
    timerStart: (id: number, ms: number) => {
      clearInterval(timers.get(id));
      timers.set(id, setInterval(() => clone?.tick(id), Math.max(ms, 0)));
    },
    timerStop: (id: number) => {
      clearInterval(timers.get(id));
      timers.delete(id);
    },
  };
  const host = {
    // The window is drawn again only when its percentage changes: a drawing
    // costs a few milliseconds of the thread that takes the radio's replies,
    // and a drawing per block (37 a second) kept replies waiting.
    progress: (value: number, maximum: number, text: string) => {
      if (text === label.textContent && maximum === bar.max) return;
      bar.max = maximum;
      bar.value = value;
      label.textContent = text;
    },
    readImage: () => {
      app.refreshFace();
      app.renderAll();
    },
    hide: () => window?.close('ok'),
    closed: () => {
      window?.close('ok');
      link.close();
    },
    message: (text: string, title: string) => {
      if (fleet) fleet.results.push(text);
      else messages.push({ text, title });
    },
    askRetry: (text: string, detail: string, title: string) => {
      if (fleet) {
        fleet.results.push(detail || text);
        setTimeout(() => clone?.answer(false), 0);
        return;
      }
      void app.message(detail ? `${text}\n\n${detail}` : text, title, ['retry', 'cancel']).then((a) => {
        clone?.answer(a === 'retry');
      });
    },
  };
  clone = new core.Clone(app.program, write ? 1 : 0, link, host);
  // Every byte that comes is handed to the session.
  const pump = (async () => {
    try {
      for (;;) {
        const { value, done: ended } = await reader.read();
        if (ended) break;
        if (value && value.length) {
          clone?.received(value);
        }
      }
    } catch (e) {
      if (!closed) clone?.lost(String((e as Error).message ?? e));
    }
  })();
  if (!clone.start()) link.close();
  await done;
  await pump;
  const outcome = clone.outcome();
  clone.delete();
  clone = null;
  window?.close('ok');
  body.remove();
  for (const m of messages) await app.message(m.text, m.title);
  return outcome;
}
