// The result rows, their icons and the notice as markup text. Every text is escaped, an icon's
// data URL too (the native side's PNG encoder writes none of the escaped characters).
import { translate } from "../i18n";
import type { SearchItem } from "../types";

const entities: Readonly<Record<string, string>> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (character) => entities[character] ?? character);
}

// Wraps each run of adjacent matched characters (positions in code points) in one mark.
export function highlightName(name: string, matches: readonly number[]): string {
  if (matches.length === 0) return escapeHtml(name);
  const matched = new Set(matches);
  let markup = "";
  let open = false;
  Array.from(name).forEach((character, position) => {
    const inRun = matched.has(position);
    if (inRun !== open) {
      markup += inRun ? "<mark>" : "</mark>";
      open = inRun;
    }
    markup += escapeHtml(character);
  });
  return open ? `${markup}</mark>` : markup;
}

// The letter tile's text: the name's first character in upper case ("?" for no name).
export function tileLetter(name: string): string {
  const first = name.codePointAt(0);
  return first === undefined ? "?" : String.fromCodePoint(first).toUpperCase();
}

// A row's first element: the item's icon, or its letter tile while it has none.
export function iconMarkup(item: SearchItem): string {
  if (item.icon !== null) return `<img class="icon" src="${escapeHtml(item.icon)}" alt="" draggable="false">`;
  return `<span class="icon-letter" aria-hidden="true">${escapeHtml(tileLetter(item.name))}</span>`;
}

export function rowMarkup(item: SearchItem, index: number, selected: number): string {
  const subtitle = escapeHtml(item.subtitle);
  return (
    `<li class="row" role="option" id="row-${index}" data-i="${index}" aria-selected="${index === selected}">` +
    iconMarkup(item) +
    `<span class="text"><span class="name">${highlightName(item.name, item.matches)}</span>` +
    `<span class="sub" title="${subtitle}">${subtitle}</span></span>` +
    `<span class="kind">${escapeHtml(translate(`kind.${item.kind}`))}</span></li>`
  );
}

export function noticeMarkup(text: string, hint: string): string {
  return hint === "" ? escapeHtml(text) : `${escapeHtml(text)}<span class="hint">${escapeHtml(hint)}</span>`;
}
