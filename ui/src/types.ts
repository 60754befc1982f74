// The records the pages exchange with the native side, as the commands and events carry them.

// The language and window-style settings as the native side names them (its language_keys and
// chrome_keys; a native test holds the lists together). "auto" follows the system.
export const languageKeys = ["auto", "pt-br", "en"] as const;
export type LanguageKey = (typeof languageKeys)[number];
export const chromeKeys = ["auto", "glass", "acrylic", "solid"] as const;
export type ChromeKey = (typeof chromeKeys)[number];
// The language the pages are shown in ("ui_config"'s "lang").
export type Language = "pt-BR" | "en";
// The window style in use once "auto" is resolved.
export type EffectiveChrome = Exclude<ChromeKey, "auto">;

export interface UiConfig {
  lang: Language;
  chrome: EffectiveChrome;
  accent: string;
  maxResults: number;
  panelRadius: number;
  systemTint: boolean;
  version: string;
}

// The item kinds as the native side labels them (its item_kind_names; a native test holds the
// two lists together).
export const itemKinds = ["app", "system", "store"] as const;
export type ItemKind = (typeof itemKinds)[number];

export interface SearchItem {
  id: string;
  name: string;
  subtitle: string;
  kind: ItemKind;
  icon: string | null;
  matches: number[];
}

export interface SearchResponse {
  items: SearchItem[];
  indexing: boolean;
  total: number;
}

// The five sources in the native side's order (its source_keys; a native test holds the two
// lists together).
export const sourceKeys = ["start_menu", "store", "app_paths", "system", "settings_pages"] as const;
export type SourceKey = (typeof sourceKeys)[number];
export type SourceToggles = Record<SourceKey, boolean>;

export interface Settings {
  hotkey: string;
  hotkey_alt: string | null;
  autostart: boolean;
  language: LanguageKey;
  sources: SourceToggles;
  chrome: ChromeKey;
  accent: string | null;
  max_results: number;
}

export type IndexStats = Record<SourceKey | "total" | "elapsed_ms", number>;
