// The settings page. It edits the whole Settings record through "set_settings", captures global
// shortcuts, runs the maintenance actions and reports every outcome on the status line. It
// shows its window itself once the texts, the form and the counts are in place.
import "./settings.css";
import iconUrl from "@program-icon/128x128.png";
import { currentWindow, errorText, invoke, listen } from "./bridge";
import { byId } from "./dom";
import { pageEvents } from "./events";
import { applyTranslations, setLanguage, translate } from "./i18n";
import { acceleratorFromEvent, modifierKeys } from "./settings/accelerator";
import { fillControls, readWholeNumber, setCounts, sourceSlug, type FormControls } from "./settings/form";
import { createPicker } from "./settings/picker";
import { createStatusLine } from "./settings/status";
import { wireTabs } from "./settings/tabs";
import { chromeKeys, languageKeys, sourceKeys, type IndexStats, type Settings, type UiConfig } from "./types";

const setStatus = createStatusLine(byId("set-status"));
let known: Settings | null = null;

const controls: FormControls = {
  hotkey: byId("set-hotkey"),
  hotkeyAlt: byId("set-hotkey-alt"),
  removeAlt: byId("set-hotkey-alt-clear"),
  autostart: byId("set-autostart"),
  maxResults: byId("set-max-results"),
  chromeHint: byId("chrome-hint"),
  swatches: Array.from(byId("set-accent").querySelectorAll<HTMLElement>('[role="radio"]')),
  setLanguagePicker: createPicker(byId("set-language"), languageKeys, (value) => changeSetting({ language: value })),
  setChromePicker: createPicker(byId("set-chrome"), chromeKeys, (value) => changeSetting({ chrome: value })),
};

function fillForm(settings: Settings): void {
  known = settings;
  fillControls(controls, settings);
}

async function applyUiConfig(): Promise<void> {
  try {
    const config = await invoke<UiConfig>("ui_config");
    document.documentElement.style.setProperty("--accent", config.accent);
    setLanguage(config.lang);
    byId("about-version").textContent = translate("about.version", { v: config.version });
  } catch {
    applyTranslations();
  }
}

// Every change sends the whole record built from the last known settings; nothing is sent
// before the first settings have arrived.
function changeSetting(partial: Partial<Settings>): void {
  if (known === null) return;
  void saveSettings({ ...known, ...partial });
}

async function saveSettings(next: Settings): Promise<void> {
  try {
    const stored = await invoke<Settings>("set_settings", { next });
    await applyUiConfig();
    fillForm(stored);
    setStatus(translate("status.saved"), false);
  } catch (error) {
    setStatus(errorText(error), true);
    // The changed control snaps back.
    if (known !== null) fillForm(known);
  }
}

async function runAction(button: HTMLButtonElement, workingKey: string, work: () => Promise<string>): Promise<void> {
  button.disabled = true;
  setStatus(translate(workingKey), true);
  try {
    setStatus(await work(), false);
  } catch (error) {
    setStatus(errorText(error), true);
  } finally {
    button.disabled = false;
  }
}

function onAction(id: string, workingKey: string, work: () => Promise<string>): void {
  const button = byId<HTMLButtonElement>(id);
  button.addEventListener("click", () => void runAction(button, workingKey, work));
}

onAction("set-reindex", "status.indexing", async () => {
  const stats = await invoke<IndexStats>("reindex");
  setCounts(stats);
  return translate("status.indexed", { total: stats.total, ms: stats.elapsed_ms });
});
onAction("set-clear-icons", "status.clearing", async () => {
  await invoke("clear_icon_cache");
  return translate("status.iconsCleared");
});
onAction("set-clear-usage", "status.clearing", async () => {
  await invoke("clear_usage");
  return translate("status.usageCleared");
});
onAction("set-update", "status.updateChecking", async () => {
  const version = await invoke<string | null>("check_update");
  if (typeof version !== "string") return translate("status.updateNone");
  const found = translate("status.updateFound", { v: version });
  setStatus(found, true);
  await invoke("install_update");
  return found;
});

byId("about-site").addEventListener("click", () => {
  invoke("open_site").catch((error: unknown) => setStatus(errorText(error), true));
});

// Shortcut capture: every key press in the two read-only fields is consumed, Tab included.
const shortcutSetters = new Map<HTMLElement, (text: string) => void>([
  [controls.hotkey, (text) => changeSetting({ hotkey: text })],
  [controls.hotkeyAlt, (text) => changeSetting({ hotkey_alt: text })],
]);
for (const [field, setShortcut] of shortcutSetters) {
  field.addEventListener("keydown", (event) => {
    event.preventDefault();
    if (modifierKeys.has(event.key)) {
      setStatus(translate("status.needMainKey"), false);
      return;
    }
    const shortcut = acceleratorFromEvent(event);
    if (shortcut === null) setStatus(translate("status.needModifier"), false);
    else setShortcut(shortcut);
  });
}

controls.removeAlt.addEventListener("click", () => changeSetting({ hotkey_alt: null }));
controls.autostart.addEventListener("change", () => changeSetting({ autostart: controls.autostart.checked }));
for (const key of sourceKeys) {
  const toggle = byId<HTMLInputElement>(`src-${sourceSlug(key)}`);
  toggle.addEventListener("change", () => {
    if (known !== null) changeSetting({ sources: { ...known.sources, [key]: toggle.checked } });
  });
}
byId("set-accent").addEventListener("click", (event) => {
  const swatch = event.target instanceof Element ? event.target.closest<HTMLElement>('[role="radio"]') : null;
  if (swatch) changeSetting({ accent: swatch.dataset.accent || null });
});
controls.maxResults.addEventListener("change", () => {
  const value = readWholeNumber(controls.maxResults.value);
  if (value === null) {
    if (known !== null) fillForm(known);
    return;
  }
  changeSetting({ max_results: Math.min(Math.max(value, 1), 32) });
});

wireTabs(byId("tab-geral").parentElement as HTMLElement);

const closeWindow = (): void => void currentWindow.close().catch(() => {});
byId("win-close").addEventListener("click", closeWindow);
byId("set-close").addEventListener("click", closeWindow);
// On the window, after the page's other handlers: an open picker consumes Escape first.
window.addEventListener("keydown", (event) => {
  if (event.key === "Escape") closeWindow();
});

listen<Settings>(pageEvents.settings, async (settings) => {
  await applyUiConfig();
  fillForm(settings);
});
listen<IndexStats>(pageEvents.reindexed, setCounts);
listen<unknown>(pageEvents.altSpace, (text) => {
  const setShortcut = document.activeElement instanceof HTMLElement ? shortcutSetters.get(document.activeElement) : undefined;
  if (setShortcut && typeof text === "string") setShortcut(text);
});

for (const image of [byId<HTMLImageElement>("titlebar-icon"), byId<HTMLImageElement>("about-mark")]) image.src = iconUrl;
await applyUiConfig();
try {
  fillForm(await invoke<Settings>("get_settings"));
  setCounts(await invoke<IndexStats>("index_stats"));
} catch (error) {
  setStatus(errorText(error), true);
}
await currentWindow.show().catch(() => {});
await currentWindow.setFocus().catch(() => {});
