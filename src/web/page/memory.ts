// The memory map: the whole image as 256 rows of 16 bytes in hexadecimal, a
// working copy that OK writes back (settings/MemoryMap.h), one undo step.
import { T } from 'text-ids';
import type { App } from './main';
import { openDialog } from './dialogs';

export class MemoryCommands {
  constructor(private app: App) {
    document.getElementById('memory-map')!.addEventListener('click', () => void this.open());
  }

  refreshFace(): void {
    document.getElementById('memory-map')!.textContent = this.app.text(T.StepMemoryMap);
  }

  private async open(): Promise<void> {
    const app = this.app;
    const core = app.core;
    app.commitEdit();
    const cells = app.program.memoryTexts();
    const table = document.createElement('table');
    table.id = 'memory';
    const head = table.createTHead().insertRow();
    for (let c = 0; c < 17; ++c) head.append(Object.assign(document.createElement('th'), { textContent: core.memoryHeaderText(c) }));
    const body = table.createTBody();
    for (let block = 0; block < 256; ++block) {
      const tr = body.insertRow();
      tr.insertCell().textContent = core.memoryRowLabel(block);
      for (let c = 0; c < 16; ++c) {
        const td = tr.insertCell();
        td.dataset.address = String(block * 16 + c);
        td.textContent = cells[block * 16 + c];
      }
    }
    const cellAt = (row: number, column: number) =>
      table.querySelector<HTMLTableCellElement>(`td[data-address="${(row - 1) * 16 + column - 1}"]`)!;
    const edit = (td: HTMLTableCellElement) => {
      const address = Number(td.dataset.address);
      const input = document.createElement('input');
      input.value = cells[address];
      input.size = 2;
      td.replaceChildren(input);
      input.focus();
      input.select();
      let done = false;
      const finish = (commit: boolean) => {
        if (done) return;
        done = true;
        if (commit) cells[address] = core.commitMemoryText(input.value);
        td.textContent = cells[address];
      };
      input.addEventListener('beforeinput', (e) => {
        if (!e.inputType.startsWith('insert')) return;
        e.preventDefault();
        if (e.inputType !== 'insertText' || !e.data || e.data.length !== 1) return;
        const start = input.selectionStart ?? 0;
        const end = input.selectionEnd ?? start;
        const code = core.filterMemory(e.data.charCodeAt(0), input.value.length, end > start);
        if (code) input.setRangeText(String.fromCharCode(code), start, end, 'end');
      });
      input.addEventListener('keydown', (e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          finish(true);
          const [row, column] = core.nextMemoryCell(Math.floor(address / 16) + 1, (address % 16) + 1);
          edit(cellAt(row, column));
        } else if (e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          finish(false);
        }
      });
      input.addEventListener('blur', () => finish(true));
    };
    table.addEventListener('click', (e) => {
      const td = (e.target as HTMLElement).closest('td');
      if (td?.dataset.address && !td.querySelector('input')) edit(td as HTMLTableCellElement);
    });
    const holder = document.createElement('div');
    holder.className = 'memory-holder';
    holder.append(table);
    const answer = await openDialog({
      id: 'memory-map-dialog',
      title: app.text(T.StepMemoryMap),
      text: '',
      body: holder,
      answers: app.okCancel(),
    }).answer;
    if (answer !== 'ok') return;
    (document.activeElement as HTMLElement | null)?.blur();
    app.change(T.StepMemoryMap, () => app.program.storeMemory(cells));
    app.refreshFace();
  }
}
