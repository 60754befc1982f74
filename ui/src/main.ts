// The search page: the launcher bar. It holds the current results and nothing else; the native
// side ranks, starts items, places the window and decides when it shows and hides.
import "./main.css";
import { errorText, invoke, listen } from "./bridge";
import { byId } from "./dom";
import { pageEvents } from "./events";
import { setLanguage, translate } from "./i18n";
import { wireSearchInput } from "./search/input";
import { iconMarkup, noticeMarkup, rowMarkup } from "./search/markup";
import { createWindowFitter } from "./search/window_fit";
import type { SearchItem, SearchResponse, UiConfig } from "./types";

const root = document.documentElement;
const shell = byId<HTMLDivElement>("shell");
const panel = byId<HTMLDivElement>("panel");
const query = byId<HTMLInputElement>("query");
const list = byId<HTMLUListElement>("results");
const notice = byId<HTMLDivElement>("notice");
const fitWindowHeight = createWindowFitter(shell);

let results: SearchItem[] = [];
let selected = 0;
let sequence = 0;
let limit = 8;
// Set when Escape has just cleared the query: the next Escape hides the launcher.
let escapeCleared = false;

// Fixed texts: the indexing and search-failure notices read the same in both languages.
const indexingNotice = "Indexando programas…";
const indexingHint = "Os resultados aparecem assim que o índice terminar.";
const searchFailedNotice = "Não foi possível buscar agora.";

function runSearch(): void {
  const text = query.value;
  const number = ++sequence;
  hideNotice();
  if (text.trim() === "") {
    results = [];
    selected = 0;
    renderResults();
    return;
  }
  invoke<SearchResponse>("search", { query: text, limit }).then(
    (reply) => {
      if (number !== sequence) return;
      results = reply.items;
      selected = 0;
      renderResults();
      if (results.length === 0 && reply.indexing) showNotice(indexingNotice, indexingHint);
    },
    (error: unknown) => {
      if (number === sequence) showNotice(searchFailedNotice, errorText(error));
    },
  );
}

function renderResults(): void {
  if (results.length === 0) {
    list.hidden = true;
    list.replaceChildren();
    panel.setAttribute("aria-expanded", "false");
    query.removeAttribute("aria-activedescendant");
  } else {
    list.innerHTML = results.map((item, index) => rowMarkup(item, index, selected)).join("");
    list.hidden = false;
    panel.setAttribute("aria-expanded", "true");
    query.setAttribute("aria-activedescendant", `row-${selected}`);
  }
  fitWindowHeight();
}

function selectRow(n: number): void {
  const count = results.length;
  if (count === 0) return;
  selected = ((n % count) + count) % count;
  for (const row of list.querySelectorAll<HTMLElement>(".row")) {
    row.setAttribute("aria-selected", String(Number(row.dataset.i) === selected));
  }
  query.setAttribute("aria-activedescendant", `row-${selected}`);
  document.getElementById(`row-${selected}`)?.scrollIntoView({ block: "nearest" });
}

function showNotice(text: string, hint: string): void {
  notice.innerHTML = noticeMarkup(text, hint);
  notice.hidden = false;
  list.hidden = true;
  fitWindowHeight();
}

function hideNotice(): void {
  if (notice.hidden) return;
  notice.hidden = true;
  notice.replaceChildren();
}

function launchFailed(item: SearchItem): string {
  return translate("notice.launchFailed", { name: item.name });
}

function launchSelected(elevated: boolean): void {
  const item = results[selected];
  if (item === undefined) return;
  invoke("launch", { id: item.id, elevated }).then(resetView, (error: unknown) =>
    showNotice(launchFailed(item), `${errorText(error)} — ${translate("notice.revealHint")}`),
  );
}

function revealSelected(): void {
  const item = results[selected];
  if (item === undefined) return;
  invoke("reveal_in_explorer", { id: item.id }).then(resetView, (error: unknown) =>
    showNotice(launchFailed(item), errorText(error)),
  );
}

function resetView(): void {
  query.value = "";
  results = [];
  selected = 0;
  escapeCleared = false;
  hideNotice();
  renderResults();
}

function dismissWindow(): void {
  resetView();
  invoke("hide_window").catch(() => {});
}

async function applyUiConfig(): Promise<void> {
  try {
    const config = await invoke<UiConfig>("ui_config");
    setLanguage(config.lang);
    root.dataset.chrome = config.chrome;
    root.dataset.systemTint = String(config.systemTint);
    root.style.setProperty("--accent", config.accent);
    root.style.setProperty("--radius", `${config.panelRadius}px`);
    limit = config.maxResults;
  } catch {
    // The page keeps the values it has.
  }
}

// Late icons replace only the rows' icon elements; the list is rebuilt only for a missing row.
function patchIcons(payload: { icons?: unknown } | null): void {
  const pairs = payload?.icons;
  if (!Array.isArray(pairs)) return;
  let rowMissing = false;
  for (const pair of pairs) {
    if (!Array.isArray(pair)) continue;
    const [id, url] = pair as unknown[];
    if (typeof id !== "string" || typeof url !== "string") continue;
    results.forEach((item, index) => {
      if (item.id !== id) return;
      item.icon = url;
      const first = list.children[index]?.firstElementChild;
      if (first) first.outerHTML = iconMarkup(item);
      else rowMissing = true;
    });
  }
  if (rowMissing) renderResults();
}

query.addEventListener("input", () => {
  escapeCleared = false;
  runSearch();
});

wireSearchInput({
  panel,
  query,
  list,
  hasResults: () => results.length > 0,
  selected: () => selected,
  count: () => results.length,
  selectRow,
  launchSelected,
  revealSelected,
  escape: () => {
    if (query.value !== "" && !escapeCleared) {
      resetView();
      escapeCleared = true;
    } else {
      dismissWindow();
    }
  },
  dismissWindow,
});

listen(pageEvents.shown, () => {
  resetView();
  query.focus();
  query.select();
});
listen<{ icons?: unknown } | null>(pageEvents.icons, patchIcons);
listen(pageEvents.reindexed, () => {
  if (query.value !== "") runSearch();
});
listen(pageEvents.settings, () => void applyUiConfig());

await applyUiConfig();
query.focus();
fitWindowHeight();
