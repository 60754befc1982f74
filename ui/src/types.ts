// The records the pages exchange with the native side, as the commands and events carry them.
import type { Language } from "./i18n";

export interface UiConfig {
  lang: Language;
  chrome: "glass" | "acrylic" | "solid";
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
  language: string;
  sources: SourceToggles;
  chrome: string;
  accent: string | null;
  max_results: number;
}

export type IndexStats = Record<SourceKey | "total" | "elapsed_ms", number>;
