// Recent Files: the last eight data files opened or saved, most recent first,
// each once, kept in the browser's IndexedDB. Where the browser gives file
// handles (the File System Access API) the entry keeps the handle, so a
// click opens the file again (the browser may ask once more for leave to
// read it); elsewhere only the name is kept, and a click asks for the file
// with the file picker. A file that has gone is taken off the list with the
// desktop's message.
import { T } from 'text-ids';
import { openDialog } from './dialogs';
import type { App } from './main';

export const kRecentFileCount = 8;
const kDatabase = 'qx70';
const kStore = 'recent';
const kKey = 'files';

export interface RecentFile {
  name: string;
  handle?: FileSystemFileHandle;
}

interface Permissioned {
  queryPermission?(o: object): Promise<string>;
  requestPermission?(o: object): Promise<string>;
}

function database(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(kDatabase, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(kStore);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function transact<R>(mode: IDBTransactionMode, run: (store: IDBObjectStore) => IDBRequest<R>): Promise<R> {
  const db = await database();
  try {
    return await new Promise<R>((resolve, reject) => {
      const request = run(db.transaction(kStore, mode).objectStore(kStore));
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  } finally {
    db.close();
  }
}

export class RecentFiles {
  private files: RecentFile[] = [];
  readonly loaded: Promise<void>;

  constructor(private app: App) {
    this.loaded = transact<RecentFile[] | undefined>('readonly', (s) => s.get(kKey))
      .then((files) => {
        if (Array.isArray(files)) this.files = files.filter((f) => typeof f?.name === 'string');
      })
      .catch(() => {});
    document.getElementById('recent')!.addEventListener('click', () => void this.show());
  }

  refreshFace(): void {
    document.getElementById('recent')!.textContent = this.app.text(T.FileRecentFiles);
  }

  list(): readonly RecentFile[] {
    return this.files;
  }

  // A data file opened or saved goes to the top.
  async add(name: string, handle: FileSystemFileHandle | null): Promise<void> {
    await this.loaded;
    // An entry kept by its name alone gives way to any file of that name.
    const same = async (f: RecentFile) => {
      if (!f.handle) return f.name === name;
      if (!handle) return false;
      try {
        return await f.handle.isSameEntry(handle);
      } catch {
        return f.handle === handle;
      }
    };
    const kept: RecentFile[] = [];
    for (const f of this.files) if (!(await same(f))) kept.push(f);
    this.files = [handle ? { name, handle } : { name }, ...kept].slice(0, kRecentFileCount);
    await this.store();
  }

  private async remove(file: RecentFile): Promise<void> {
    this.files = this.files.filter((f) => f !== file);
    await this.store();
  }

  // A handle the browser cannot keep (one that is no real file handle) is
  // kept by its name.
  private async store(): Promise<void> {
    try {
      await transact('readwrite', (s) => s.put(this.files, kKey));
    } catch {
      try {
        await transact('readwrite', (s) => s.put(this.files.map((f) => ({ name: f.name })), kKey));
      } catch {
        // no storage: the list lasts as long as the page
      }
    }
  }

  private async show(): Promise<void> {
    const app = this.app;
    app.commitEdit();
    await this.loaded;
    const body = document.createElement('div');
    body.className = 'recent-files';
    let picked: RecentFile | null = null;
    const dialog = openDialog({
      id: 'recent-files',
      title: app.text(T.FileRecentFiles),
      text: '',
      body,
      answers: [{ answer: 'cancel', label: app.text(T.Cancel) }],
    });
    this.files.forEach((file, i) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.recent = String(i + 1);
      button.textContent = `${i + 1} ${file.name}`;
      button.addEventListener('click', () => {
        picked = file;
        dialog.close('ok');
      });
      body.append(button);
    });
    const clear = document.createElement('button');
    clear.type = 'button';
    clear.id = 'clear-recent';
    clear.textContent = app.text(T.FileClearRecentFiles);
    clear.disabled = this.files.length === 0;
    clear.addEventListener('click', () => {
      this.files = [];
      void this.store();
      dialog.close('cancel');
    });
    body.append(clear);
    if ((await dialog.answer) === 'ok' && picked) await this.open(picked);
  }

  private async open(file: RecentFile): Promise<void> {
    const app = this.app;
    if (!file.handle) {
      app.pickFile();
      return;
    }
    const handle = file.handle as FileSystemFileHandle & Permissioned;
    let content: File;
    try {
      const mode = { mode: 'readwrite' };
      if ((await handle.queryPermission?.(mode)) === 'prompt') await handle.requestPermission?.(mode);
      content = await handle.getFile();
    } catch (e) {
      if ((e as DOMException).name !== 'NotFoundError') {
        await app.message(`${file.name}\n${String((e as Error).message ?? e)}`);
        return;
      }
      await this.remove(file);
      await app.message(`${app.text(T.RecentFileMissing)}\n${file.name}`);
      return;
    }
    await app.openFile(content, handle);
  }
}
