// The footer's status line: one text at a time; a fading text disappears after 2.6 s, a sticky
// one stays until the next.
const fadeAfterMs = 2600;

export function createStatusLine(line: HTMLElement): (text: string, sticky: boolean) => void {
  let fadeTimer: number | undefined;
  return (text, sticky) => {
    window.clearTimeout(fadeTimer);
    fadeTimer = undefined;
    line.textContent = text;
    line.classList.remove("is-gone");
    if (!sticky && text !== "") fadeTimer = window.setTimeout(() => line.classList.add("is-gone"), fadeAfterMs);
  };
}
