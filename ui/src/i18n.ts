// The module both pages import: the bridge to the native side and the interface texts.
// Kept to what the two pages need today; each page grows it as its markup grows.

export type Language = "pt-BR" | "en";

type Dictionary = Readonly<Record<string, string>>;

// English is also the fallback of every key.
const dictionaries: Readonly<Record<Language, Dictionary>> = {
  en: {
    "settings.title": "Settings",
  },
  "pt-BR": {
    "settings.title": "Configurações",
  },
};

let currentLanguage: Language = "en";

export function translate(key: string): string {
  return dictionaries[currentLanguage][key] ?? dictionaries.en[key] ?? key;
}

// Writes the current language's texts into every element under `root` that names a key.
export function applyTranslations(root: ParentNode = document): void {
  for (const element of root.querySelectorAll<HTMLElement>("[data-i18n]")) {
    element.textContent = translate(element.dataset.i18n ?? "");
  }
}

export function setLanguage(language: Language): void {
  currentLanguage = language;
  document.documentElement.lang = language;
  applyTranslations();
}

// The page side of the native bridge, injected by the web view host before any page script.
interface Bridge {
  invoke(command: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (event: { payload: unknown }) => void): void;
}

declare global {
  interface Window {
    readonly __TOVIMA__?: Bridge;
  }
}

export function invoke<T>(command: string, args?: object): Promise<T> {
  const bridge = window.__TOVIMA__;
  if (bridge === undefined) return Promise.reject("the native bridge is not available");
  return bridge.invoke(command, args) as Promise<T>;
}
