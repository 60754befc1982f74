// The interface texts of both pages in two languages, and the language they are shown in. Its only
// state is the current language; the pages hold everything else.
import { textRows } from "./texts";
import type { Language } from "./types";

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
