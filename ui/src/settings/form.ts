// The settings form: filling every control from a Settings record and the five source counts.
import { byId } from "../dom";
import { translate } from "../i18n";
import { sourceKeys, type ChromeKey, type IndexStats, type LanguageKey, type Settings, type SourceKey } from "../types";

// Element ids of a source's switch and count: "start_menu" is src-start-menu and count-start-menu.
export function sourceSlug(key: SourceKey): string {
  return key.replaceAll("_", "-");
}

export interface FormControls {
  hotkey: HTMLInputElement;
  hotkeyAlt: HTMLInputElement;
  removeAlt: HTMLButtonElement;
  autostart: HTMLInputElement;
  maxResults: HTMLInputElement;
  chromeHint: HTMLElement;
  swatches: HTMLElement[];
  setLanguagePicker: (value: LanguageKey) => void;
  setChromePicker: (value: ChromeKey) => void;
}

export function fillControls(controls: FormControls, settings: Settings): void {
  controls.hotkey.value = settings.hotkey;
  controls.hotkeyAlt.value = settings.hotkey_alt ?? "";
  controls.removeAlt.disabled = settings.hotkey_alt === null || settings.hotkey_alt === "";
  controls.autostart.checked = settings.autostart;
  controls.setLanguagePicker(settings.language);
  controls.setChromePicker(settings.chrome);
  controls.chromeHint.textContent = translate(`chrome.${settings.chrome}Hint`);
  const accent = settings.accent ?? "";
  for (const swatch of controls.swatches) {
    swatch.setAttribute("aria-checked", String(swatch.dataset.accent === accent));
  }
  controls.maxResults.value = String(settings.max_results);
  for (const key of sourceKeys) {
    byId<HTMLInputElement>(`src-${sourceSlug(key)}`).checked = settings.sources[key];
  }
}

export function setCounts(stats: IndexStats): void {
  for (const key of sourceKeys) byId(`count-${sourceSlug(key)}`).textContent = `(${stats[key]})`;
}

// The number field's value as a decimal integer (a fraction cut off), or null when it is none.
export function readWholeNumber(text: string): number | null {
  const value = Number.parseInt(text, 10);
  return Number.isNaN(value) ? null : value;
}
