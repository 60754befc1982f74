// The module both pages import: the interface texts in two languages and the bridge to the
// native side. Its only state is the current language; the pages hold everything else.
import type { PageEvent } from "./events";
import { textRows } from "./texts";

export type Language = "pt-BR" | "en";

type Dictionary = ReadonlyMap<string, string>;

const dictionaries: Readonly<Record<Language, Dictionary>> = {
  en: new Map(textRows.map(([key, en]) => [key, en])),
  "pt-BR": new Map(textRows.map(([key, , ptBr]) => [key, ptBr])),
};

let currentLanguage: Language = "en";
// The first switch writes every text even when it keeps the language the page started with.
let appliedOnce = false;

const placeholder = /\{(\w+)\}/g;

// The text of `key` in the current language, else in English, else the key itself. Placeholders
// named in `params` are filled; the text is scanned once, so a value holding braces stays as it is.
export function translate(key: string, params?: Readonly<Record<string, unknown>>): string {
  const text = dictionaries[currentLanguage].get(key) ?? dictionaries.en.get(key) ?? key;
  if (params === undefined) return text;
  return text.replace(placeholder, (whole: string, word: string) =>
    Object.hasOwn(params, word) ? String(params[word]) : whole,
  );
}

export function applyTranslations(root: ParentNode = document): void {
  for (const element of root.querySelectorAll<HTMLElement>("[data-i18n]")) {
    element.textContent = translate(element.dataset.i18n ?? "");
  }
  for (const element of root.querySelectorAll<HTMLInputElement>("[data-i18n-placeholder]")) {
    element.placeholder = translate(element.dataset.i18nPlaceholder ?? "");
  }
  for (const element of root.querySelectorAll<HTMLElement>("[data-i18n-label]")) {
    element.setAttribute("aria-label", translate(element.dataset.i18nLabel ?? ""));
  }
}

export function setLanguage(language: Language): void {
  if (appliedOnce && language === currentLanguage) return;
  currentLanguage = language;
  appliedOnce = true;
  document.documentElement.lang = language;
  applyTranslations();
}

// The page side of the native bridge, injected by the web-view host before any page script.
interface Bridge {
  invoke(command: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (event: { payload: unknown }) => void): void;
  window: {
    scaleFactor(): Promise<number>;
    innerSize(): Promise<{ width: number; height: number }>;
    setSize(width: number, height: number): Promise<void>;
    show(): Promise<void>;
    setFocus(): Promise<void>;
    close(): Promise<void>;
  };
}

declare global {
  interface Window {
    readonly __TOVIMA__?: Bridge;
  }
}

const missingBridge = "the native bridge is not available";

function bridge(): Bridge {
  const found = window.__TOVIMA__;
  if (found === undefined) throw missingBridge;
  return found;
}

// Runs one bridge operation; a missing bridge rejects like a failed operation.
function withBridge<T>(operation: (found: Bridge) => Promise<T>): Promise<T> {
  try {
    return operation(bridge());
  } catch (error) {
    return Promise.reject(error);
  }
}

// Calls a command; rejects with the command's error text.
export function invoke<T>(command: string, args?: object): Promise<T> {
  return withBridge((found) => found.invoke(command, args) as Promise<T>);
}

export function listen<T>(event: PageEvent, handler: (payload: T) => void): void {
  window.__TOVIMA__?.listen(event, (message) => handler(message.payload as T));
}

// The page's own window; every operation rejects with an error text.
export const currentWindow = {
  scaleFactor: (): Promise<number> => withBridge((found) => found.window.scaleFactor()),
  innerSize: (): Promise<{ width: number; height: number }> => withBridge((found) => found.window.innerSize()),
  setSize: (width: number, height: number): Promise<void> =>
    withBridge((found) => found.window.setSize(width, height)),
  show: (): Promise<void> => withBridge((found) => found.window.show()),
  setFocus: (): Promise<void> => withBridge((found) => found.window.setFocus()),
  close: (): Promise<void> => withBridge((found) => found.window.close()),
};

// A rejection as the text the pages show.
export function errorText(error: unknown): string {
  return typeof error === "string" ? error : error instanceof Error ? error.message : String(error);
}
