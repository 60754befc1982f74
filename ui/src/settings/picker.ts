// A drop-down list drawn by the page: the native one pops up in the light theme on Windows,
// where its text disappears against the dark page. Every option's value is one of `values`.
// Returns the setter of the shown value.
export function createPicker<Value extends string>(
  root: HTMLElement,
  values: readonly Value[],
  onChoose: (value: Value) => void,
): (value: Value) => void {
  const trigger = root.querySelector<HTMLButtonElement>(".picker-trigger");
  const list = root.querySelector<HTMLElement>('[role="listbox"]');
  const shown = root.querySelector<HTMLElement>(".picker-value");
  if (!trigger || !list || !shown) throw new Error(`picker ${root.id} is missing its parts`);
  const options = Array.from(list.querySelectorAll<HTMLElement>('[role="option"]'));
  const valueOf = new Map<HTMLElement, Value>();
  for (const option of options) {
    const value = values.find((known) => known === option.dataset.value);
    if (value === undefined) throw new Error(`picker ${root.id} offers an unknown value "${option.dataset.value}"`);
    valueOf.set(option, value);
  }
  let active = 0;

  const isOpen = (): boolean => root.dataset.open === "true";

  const highlight = (index: number): void => {
    active = index;
    options.forEach((option, at) => option.classList.toggle("is-active", at === index));
    options[index]?.scrollIntoView({ block: "nearest" });
  };

  const open = (): void => {
    root.dataset.open = "true";
    list.hidden = false;
    trigger.setAttribute("aria-expanded", "true");
    const chosen = options.findIndex((option) => option.getAttribute("aria-selected") === "true");
    highlight(Math.max(chosen, 0));
  };

  const close = (): void => {
    root.dataset.open = "false";
    list.hidden = true;
    trigger.setAttribute("aria-expanded", "false");
  };

  const choose = (option: HTMLElement | undefined): void => {
    close();
    const value = option === undefined ? undefined : valueOf.get(option);
    if (value !== undefined) onChoose(value);
  };

  trigger.addEventListener("click", () => (isOpen() ? close() : open()));
  list.addEventListener("click", (event) => {
    const option = event.target instanceof Element ? event.target.closest<HTMLElement>('[role="option"]') : null;
    if (option) choose(option);
  });
  // The window's capture phase sees every press, also those on a drag region.
  window.addEventListener(
    "mousedown",
    (event) => {
      if (isOpen() && !(event.target instanceof Node && root.contains(event.target))) close();
    },
    true,
  );

  root.addEventListener("keydown", (event) => {
    const key = event.key;
    if (key === "Escape") {
      if (!isOpen()) return;
      // Consumed here so that the window does not close.
      event.preventDefault();
      event.stopPropagation();
      close();
      trigger.focus();
      return;
    }
    if (!isOpen()) {
      if (key === "ArrowDown" || key === "Enter" || key === " ") {
        event.preventDefault();
        open();
      }
      return;
    }
    const count = options.length;
    if (key === "ArrowDown" || key === "ArrowUp") {
      event.preventDefault();
      highlight((active + (key === "ArrowDown" ? 1 : -1) + count) % count);
    } else if (key === "Enter" || key === " ") {
      event.preventDefault();
      trigger.focus();
      choose(options[active]);
    }
  });

  return (value) => {
    root.dataset.value = value;
    let chosen: HTMLElement | undefined;
    for (const option of options) {
      const isChosen = option.dataset.value === value;
      option.setAttribute("aria-selected", String(isChosen));
      if (isChosen) chosen = option;
    }
    shown.replaceChildren(...Array.from(chosen?.childNodes ?? [], (node) => node.cloneNode(true)));
  };
}
