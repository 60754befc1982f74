// Turns a key press into a shortcut text of the registrar's form ("Ctrl+Alt+Space"), from the
// physical key, so that the keyboard layout does not change what is stored.
const namedKeys: Readonly<Record<string, string>> = {
  Space: "Space",
  Enter: "Enter",
  Tab: "Tab",
  Home: "Home",
  End: "End",
  Insert: "Insert",
  Delete: "Delete",
  Backquote: "Backquote",
  Minus: "Minus",
  Equal: "Equal",
  Backslash: "Backslash",
  Semicolon: "Semicolon",
  Quote: "Quote",
  Comma: "Comma",
  Period: "Period",
  Slash: "Slash",
  ArrowUp: "Up",
  ArrowDown: "Down",
  ArrowLeft: "Left",
  ArrowRight: "Right",
};

export const modifierKeys: ReadonlySet<string> = new Set(["Control", "Shift", "Alt", "Meta"]);

function mainKey(code: string): string | undefined {
  const letterOrDigit = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(code);
  if (letterOrDigit) return letterOrDigit[1] ?? letterOrDigit[2];
  if (/^F[1-9][0-9]?$/.test(code)) return code;
  return Object.hasOwn(namedKeys, code) ? namedKeys[code] : undefined;
}

type KeyPress = Pick<KeyboardEvent, "code" | "ctrlKey" | "altKey" | "shiftKey" | "metaKey">;

// Null when the press names no main key of the table or holds no modifier.
export function acceleratorFromEvent(event: KeyPress): string | null {
  const main = mainKey(event.code);
  const held = [
    event.ctrlKey && "Ctrl",
    event.altKey && "Alt",
    event.shiftKey && "Shift",
    event.metaKey && "Super",
  ].filter((name): name is string => name !== false);
  if (main === undefined || held.length === 0) return null;
  return [...held, main].join("+");
}
