// The optional features dialog: the core's lists, check boxes and power-on
// message (settings/OptionalFeatures.h), stored as one undo step. As on the
// desktop, the VOX lists follow the VOX box and the message box follows the
// power-on display's "message" entry.
import { T } from 'text-ids';
import type { App } from './main';
import { openDialog } from './dialogs';

const kVoxLists = [9, 10];
const kPowerOnList = 11;
const kVoxCheck = 3;

export class FeatureCommands {
  constructor(private app: App) {
    document.getElementById('features')!.addEventListener('click', () => void this.open());
  }

  refreshFace(): void {
    document.getElementById('features')!.textContent = this.app.text(T.ProgramOptionalFeatures);
  }

  private async open(): Promise<void> {
    const app = this.app;
    app.commitEdit();
    const model = app.program.features();
    const body = document.createElement('div');
    body.className = 'features';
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
    const checks = model.checks.map((check, i) => {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.dataset.check = String(i);
      box.checked = check.value;
      label.append(box, ' ' + check.label);
      body.append(label);
      return box;
    });
    const message = document.createElement('input');
    message.id = 'power-on-message';
    message.maxLength = 5;
    message.value = model.message;
    message.addEventListener('beforeinput', (e) => {
      if (!e.inputType.startsWith('insert')) return;
      e.preventDefault();
      if (e.inputType !== 'insertText' || !e.data) return;
      let taken = '';
      for (const ch of e.data) {
        const code = app.core.filterPowerOn(ch.length === 1 ? ch.charCodeAt(0) : 0);
        if (code) taken += String.fromCharCode(code);
      }
      const start = message.selectionStart ?? message.value.length;
      const end = message.selectionEnd ?? start;
      const room = 5 - (message.value.length - (end - start));
      if (taken && room > 0) message.setRangeText(taken.slice(0, room), start, end, 'end');
    });
    body.append(message);
    const follow = () => {
      for (const i of kVoxLists) lists[i].disabled = !checks[kVoxCheck].checked;
      message.disabled = Number(lists[kPowerOnList].value) !== model.messageIndex;
    };
    checks[kVoxCheck].addEventListener('change', follow);
    lists[kPowerOnList].addEventListener('change', follow);
    follow();
    const answer = await openDialog({
      id: 'optional-features',
      title: model.title,
      text: '',
      body,
      answers: app.okCancel(),
    }).answer;
    if (answer !== 'ok') return;
    app.change(T.ProgramOptionalFeatures, () =>
      app.program.storeFeatures(
        lists.map((l) => Number(l.value)),
        checks.map((c) => c.checked),
        message.value,
      ),
    );
  }
}
