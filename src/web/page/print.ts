// The printed report: the core lays it out (PrintReport) on a page of A4 in
// tenths of a millimetre; here its texts become one sheet element per page,
// shown as a preview and printed with the browser's print dialog.
import { T } from 'text-ids';
import type { App } from './main';
import { openDialog } from './dialogs';

const kFont = 'system-ui, "Noto Sans CJK SC", sans-serif';
// A text of `points` in tenths of a millimetre: 1 pt = 0.3528 mm.
const kUnitsPerPoint = 3.528;

export class PrintCommands {
  private canvas = document.createElement('canvas').getContext('2d')!;

  constructor(private app: App) {
    document.getElementById('print')!.addEventListener('click', () => void this.ask());
  }

  private font(points: number, bold: boolean): string {
    return `${bold ? 'bold ' : ''}${points * kUnitsPerPoint}px ${kFont}`;
  }

  // The desktop's print dialog: the channels From..To and the features page.
  private async ask(): Promise<void> {
    const app = this.app;
    app.commitEdit();
    const t = (id: number) => app.text(id);
    const body = document.createElement('div');
    const check = (label: number, checked: boolean) => {
      const l = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = checked;
      l.append(box, ' ' + t(label) + ' ');
      body.append(l);
      return box;
    };
    const range = (label: number, value: string) => {
      const l = document.createElement('label');
      const box = document.createElement('input');
      box.size = 4;
      box.maxLength = 3;
      box.value = value;
      box.addEventListener('beforeinput', (e) => {
        if (e.data && /\D/.test(e.data)) e.preventDefault();
      });
      l.append(' ' + t(label) + ' ', box);
      body.append(l);
      return box;
    };
    const channels = check(T.MemoryChannel, true);
    const from = range(T.From, '1');
    const to = range(T.To, '199');
    from.id = 'print-from';
    to.id = 'print-to';
    body.append(document.createElement('br'));
    const features = check(T.OptionalFeatures, false);
    from.addEventListener('change', () => (from.value = app.program.correctFrom(from.value, to.value)));
    to.addEventListener('change', () => (to.value = app.program.correctTo(to.value, from.value)));
    const answer = await openDialog({
      id: 'print-dialog',
      title: t(T.PrintOutList),
      text: '',
      body,
      answers: app.okCancel(),
    }).answer;
    if (answer !== 'ok') return;
    if (!channels.checked && !features.checked) {
      await app.message(t(T.SelectPrintingItems));
      return;
    }
    this.preview(channels.checked, from.value, to.value, features.checked);
  }

  // The report's sheets, shown as the preview and printed as they are.
  preview(channels: boolean, from: string, to: string, features: boolean): void {
    const now = new Date();
    const pages = new Map<number, HTMLElement>();
    const sheet = (n: number) => {
      let page = pages.get(n);
      if (!page) {
        page = document.createElement('div');
        page.className = 'sheet';
        page.dataset.page = String(n);
        pages.set(n, page);
      }
      return page;
    };
    const surface = {
      textWidth: (text: string, points: number, bold: boolean) => {
        this.canvas.font = this.font(points, bold);
        return this.canvas.measureText(text).width;
      },
      text: (page: number, x: number, y: number, text: string, points: number, bold: boolean) => {
        const span = document.createElement('span');
        span.textContent = text;
        span.style.left = `${x / 10}mm`;
        span.style.top = `${y / 10}mm`;
        span.style.font = `${bold ? 'bold ' : ''}${points}pt ${kFont}`;
        sheet(page).append(span);
      },
    };
    this.app.program.print(surface, channels, from, to, features, now.toLocaleDateString(), now.toLocaleTimeString());
    document.getElementById('print-pages')?.remove();
    const holder = document.createElement('div');
    holder.id = 'print-pages';
    holder.append(...[...pages.entries()].sort((a, b) => a[0] - b[0]).map(([, p]) => p));
    document.body.append(holder);
    document.body.classList.add('previewing');
    const bar = document.createElement('div');
    bar.id = 'print-bar';
    const button = (label: string, run: () => void) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.addEventListener('click', run);
      bar.append(b);
      return b;
    };
    button(this.app.text(T.PrintButton), () => window.print()).id = 'print-now';
    button(this.app.text(T.Cancel), () => {
      holder.remove();
      document.body.classList.remove('previewing');
    }).id = 'print-close';
    holder.prepend(bar);
  }
}
