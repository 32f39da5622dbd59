// The broadcast radio dialog: the receiver's switch and lists and its 25
// channels, each frequency checked by the core as it is entered
// (settings/BroadcastRadio.h); OK stores everything as one undo step.
import { T } from 'text-ids';
import type { App } from './main';
import { openDialog } from './dialogs';

export class BroadcastCommands {
  constructor(private app: App) {
    document.getElementById('broadcast-radio')!.addEventListener('click', () => void this.open());
  }

  refreshFace(): void {
    document.getElementById('broadcast-radio')!.textContent = this.app.text(T.Radio);
  }

  private async open(): Promise<void> {
    const app = this.app;
    const core = app.core;
    app.commitEdit();
    const model = app.program.radio();
    const body = document.createElement('div');
    body.className = 'features';
    const switchRow = document.createElement('div');
    const option = (value: boolean, text: string) => {
      const l = document.createElement('label');
      const input = document.createElement('input');
      input.type = 'radio';
      input.name = 'radio-switch';
      input.id = value ? 'radio-on' : 'radio-off';
      input.checked = model.on === value;
      l.append(input, ' ' + text + ' ');
      switchRow.append(l);
      return input;
    };
    option(false, model.offText);
    const on = option(true, model.onText);
    body.append(switchRow, Object.assign(document.createElement('h3'), { textContent: model.setup }));
    const lists = model.lists.map((list, i) => {
      const label = document.createElement('label');
      const select = document.createElement('select');
      select.dataset.list = String(i);
      list.items.forEach((text, n) => select.append(new Option(text, String(n))));
      select.value = String(list.value);
      label.append(list.label + ' ', select);
      body.append(label);
      return select;
    });
    body.append(Object.assign(document.createElement('h3'), { textContent: model.channelCaption }));
    const table = document.createElement('table');
    table.id = 'radio-channels';
    const head = table.createTHead().insertRow();
    for (const text of [model.channelHeading, model.frequencyHeading])
      head.append(Object.assign(document.createElement('th'), { textContent: text }));
    const channels = model.channels.slice();
    const inputs = channels.map((text, i) => {
      const tr = table.insertRow();
      tr.insertCell().textContent = String(i + 1);
      const input = document.createElement('input');
      input.dataset.channel = String(i + 1);
      input.value = text;
      input.maxLength = 9;
      input.addEventListener('beforeinput', (e) => {
        if (e.inputType === 'insertText' && e.data && [...e.data].some((ch) => !core.isRadioFrequencyKey(ch.charCodeAt(0))))
          e.preventDefault();
        if (e.inputType.startsWith('insertFrom')) e.preventDefault();
      });
      input.addEventListener('change', () => {
        const checked = core.checkRadioFrequency(input.value);
        input.value = checked.text;
        channels[i] = checked.text;
        if (checked.warn) void app.message(app.text(T.FrequencyOutOfRange));
      });
      tr.insertCell().append(input);
      return input;
    });
    body.append(table);
    const answer = await openDialog({
      id: 'broadcast-dialog',
      title: model.title,
      text: '',
      body,
      answers: app.okCancel(),
    }).answer;
    if (answer !== 'ok') return;
    inputs.forEach((input, i) => (channels[i] = core.checkRadioFrequency(input.value).text));
    app.change(T.StepBroadcastRadio, () =>
      app.program.storeRadio(
        on.checked,
        lists.map((l) => Number(l.value)),
        channels,
      ),
    );
  }
}
