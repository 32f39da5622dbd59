// The batch edit dialog: the boxes and choices of the desktop's dialog, read
// by the core's box rules and applied by ApplyBatch as one undo step.
import { T } from 'text-ids';
import { typeToFind } from './find';
import type { App } from './main';
import { openDialog } from './dialogs';

export class BatchCommands {
  constructor(private app: App) {
    document.getElementById('batch')!.addEventListener('click', () => void this.open());
  }

  refreshFace(): void {
    document.getElementById('batch')!.textContent = this.app.text(T.ProgramBatch);
  }

  private async open(): Promise<void> {
    const app = this.app;
    app.commitEdit();
    const t = (id: number) => app.text(id);
    const p = app.program;
    const start = (p.bandLower() * 1).toFixed(5);
    const body = document.createElement('div');
    body.className = 'batch';
    const row = (...items: (string | HTMLElement)[]) => {
      const div = document.createElement('div');
      div.append(...items);
      body.append(div);
    };
    const box = (name: string, value: string, size: number) => {
      const input = document.createElement('input');
      input.name = name;
      input.value = value;
      input.size = size;
      input.maxLength = size;
      return input;
    };
    const choice = (name: string, entries: string[]) => {
      const select = document.createElement('select');
      select.name = name;
      entries.forEach((text, i) => select.append(new Option(text, String(i))));
      typeToFind(select);
      return select;
    };
    const check = (name: string, label: string) => {
      const l = document.createElement('label');
      const input = document.createElement('input');
      input.type = 'checkbox';
      input.name = name;
      l.append(input, ' ' + label);
      return l;
    };
    const direction = (name: string) => choice(name, [t(T.Ascending), t(T.Descending)]);
    const signals = p.listEntries(3);
    row(t(T.FromChannel) + ' ', box('from', '1', 3), ' ' + t(T.ToChannel) + ' ', box('to', '199', 3));
    row(t(T.RxFreq) + ': ' + t(T.StartFrequency) + ' ', box('rxStart', start, 9), ' ' + t(T.RxStep) + ' ', box('rxStep', '0', 6), ' ', direction('rxDir'));
    row(
      t(T.TxFreq) + ': ',
      choice('txMode', [t(T.Default), t(T.OffsetFreq), t(T.StartFrequency)]),
      ' ' + t(T.OffsetFreq) + ' ',
      box('offset', '0', 9),
      ' ',
      choice('offsetSign', [t(T.Plus), t(T.Minus)]),
    );
    row(t(T.StartFrequency) + ' ', box('txStart', start, 9), ' ' + t(T.TxStep) + ' ', box('txStep', '0', 6), ' ', direction('txDir'));
    row(
      t(T.Decode) + ': ',
      choice('decode', signals),
      ' ',
      check('decodeRandom', t(T.Random)),
      ' ' + t(T.Interval) + ' ',
      box('decodeInterval', '0', 2),
      ' ',
      direction('decodeDir'),
    );
    row(
      t(T.Encode) + ': ',
      check('encodeOwn', t(T.StartSignal)),
      ' ',
      choice('encode', signals),
      ' ',
      check('encodeRandom', t(T.Random)),
      ' ' + t(T.Interval) + ' ',
      box('encodeInterval', '0', 2),
      ' ',
      direction('encodeDir'),
    );
    row(
      t(T.Scan) + ' ',
      choice('scan', [t(T.Add), t(T.Del)]),
      ' ' + t(T.TxPower) + ' ',
      choice('power', [t(T.High), t(T.Low)]),
      ' ' + t(T.Bcl) + ' ',
      choice('bcl', [t(T.Off), t(T.Carrier), t(T.QtDqt)]),
    );
    row(t(T.BatchName) + ': ', box('name', '', 6), ' ', check('numbered', t(T.NamedByChannel)));
    const answer = await openDialog({
      id: 'batch-dialog',
      title: t(T.BatchChannelEdit),
      text: '',
      body,
      answers: [
        { answer: 'ok', label: t(T.Apply) },
        { answer: 'cancel', label: t(T.Close) },
      ],
    }).answer;
    if (answer !== 'ok') return;
    const boxes: Record<string, string | number | boolean> = {};
    body.querySelectorAll<HTMLInputElement | HTMLSelectElement>('input,select').forEach((el) => {
      if (el instanceof HTMLInputElement && el.type === 'checkbox') boxes[el.name] = el.checked;
      else if (el instanceof HTMLSelectElement) boxes[el.name] = Number(el.value);
      else boxes[el.name] = el.value;
    });
    let note = '';
    app.change(T.ProgramBatch, () => {
      note = p.batch(boxes);
    });
    if (note) await app.message(note);
  }
}
