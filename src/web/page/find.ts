// Type-to-find in a list, as the desktop's lists find their entries: the keys
// typed in quick succession make one search for the first entry that begins
// with them (any case), from the current entry on and round to the start, so
// "88.5" or "D023N" picks that entry of the 261 signalling entries; a new
// search starts after the current entry, and one key pressed again and again
// steps through the entries that begin with it. A browser's own list finds
// by the first key alone once its choice commits the cell, and waits longer
// between keys.

// How long after a key the next one still adds to the search (the desktop's
// keyboard input interval).
const kInputIntervalMs = 400;

export interface FindState {
  typed: string;
  at: number;
}

export function newFindState(): FindState {
  return { typed: '', at: -Infinity };
}

// One typed key: the entry found becomes the list's choice. False when no
// entry begins with what was typed (the choice stays).
export function findTyped(select: HTMLSelectElement, key: string, state: FindState): boolean {
  const now = performance.now();
  const current = select.selectedIndex;
  let skip = false;
  if (now - state.at > kInputIntervalMs) {
    state.typed = key;
    skip = current >= 0;
  } else state.typed += key;
  state.at = now;
  const last = state.typed[state.typed.length - 1];
  const sameKey = state.typed.length > 1 && [...state.typed].every((c) => c === last);
  if (sameKey) skip = true;
  const options = select.options;
  const count = options.length;
  if (!count) return false;
  let start = current >= 0 ? current : 0;
  if (skip) start = (start + 1) % count;
  const search = (sameKey ? last : state.typed).toLowerCase();
  for (let i = 0; i < count; ++i) {
    const k = (start + i) % count;
    if (options[k].text.toLowerCase().startsWith(search)) {
      select.selectedIndex = k;
      return true;
    }
  }
  return false;
}

// Type-to-find on a list of a dialog or a cell: printable keys search
// instead of the browser's own finding.
export function typeToFind(select: HTMLSelectElement, state: FindState = newFindState()): FindState {
  select.addEventListener('keydown', (e) => {
    if (e.key.length !== 1 || e.ctrlKey || e.metaKey || e.altKey) return;
    e.preventDefault();
    findTyped(select, e.key, state);
  });
  return state;
}
