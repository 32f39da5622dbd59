// Every question and message of the page is an open <dialog>: a title, the
// text, and buttons that carry data-answer (ok, cancel, yes, no, retry).
export type Answer = 'ok' | 'cancel' | 'yes' | 'no' | 'retry';

export interface DialogOptions {
  title: string;
  text: string;
  answers: { answer: Answer; label: string }[];
  // Content put between the text and the buttons (a progress bar, a form).
  body?: HTMLElement;
  id?: string;
}

export interface OpenDialog {
  element: HTMLDialogElement;
  answer: Promise<Answer>;
  close(answer: Answer): void;
  setText(text: string): void;
}

export function openDialog(options: DialogOptions): OpenDialog {
  const dialog = document.createElement('dialog');
  if (options.id) dialog.id = options.id;
  const title = document.createElement('h2');
  title.textContent = options.title;
  const message = document.createElement('p');
  message.className = 'message';
  message.textContent = options.text;
  dialog.append(title, message);
  if (options.body) dialog.append(options.body);
  const row = document.createElement('div');
  row.className = 'answers';
  dialog.append(row);
  let resolve: (a: Answer) => void = () => {};
  const answer = new Promise<Answer>((r) => (resolve = r));
  const close = (a: Answer) => {
    if (!dialog.isConnected) return;
    dialog.close();
    dialog.remove();
    resolve(a);
  };
  for (const { answer: a, label } of options.answers) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.answer = a;
    button.textContent = label;
    button.addEventListener('click', () => close(a));
    row.append(button);
  }
  // Escape answers as the last button would (Cancel, No or OK).
  dialog.addEventListener('cancel', (e) => {
    e.preventDefault();
    const last = options.answers[options.answers.length - 1];
    if (last) close(last.answer);
  });
  document.body.append(dialog);
  dialog.showModal();
  (row.querySelector('button') as HTMLButtonElement | null)?.focus();
  return { element: dialog, answer, close, setText: (t) => (message.textContent = t) };
}
