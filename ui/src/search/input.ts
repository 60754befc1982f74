// The launcher bar's keyboard and mouse rules. The keyboard handler runs on the window in the
// capture phase, before the input edits anything.
import { invoke } from "../bridge";

export interface SearchControls {
  panel: HTMLElement;
  query: HTMLInputElement;
  list: HTMLElement;
  hasResults(): boolean;
  selected(): number;
  count(): number;
  selectRow(index: number): void;
  launchSelected(elevated: boolean): void;
  revealSelected(): void;
  escape(): void;
  dismissWindow(): void;
}

const ignore = (): void => {};
const dragAttribute = "data-tovima-drag-region";

// Physical keys whose Ctrl shortcuts would make the web view reload, print, save, open, find,
// show the source or find again.
const blockedWithCtrl = new Set(["KeyR", "KeyP", "KeyS", "KeyO", "KeyF", "KeyU", "KeyG"]);

function isDragRegion(target: EventTarget | null): boolean {
  return target instanceof Element && target.getAttribute(dragAttribute) === "";
}

function onKey(controls: SearchControls, event: KeyboardEvent): void {
  const ctrl = event.ctrlKey;
  const prevent = (): void => event.preventDefault();
  if (event.code === "F5" || event.code === "F3" || (ctrl && !event.altKey && blockedWithCtrl.has(event.code))) {
    prevent();
    return;
  }
  if (ctrl && event.code === "Comma") {
    prevent();
    invoke("open_settings").catch(ignore);
    return;
  }
  switch (event.key) {
    case "ArrowDown":
      prevent();
      controls.selectRow(controls.selected() + 1);
      return;
    case "ArrowUp":
      prevent();
      controls.selectRow(controls.selected() - 1);
      return;
    case "Home":
    case "End":
      if (controls.hasResults() && ctrl) {
        prevent();
        controls.selectRow(event.key === "Home" ? 0 : controls.count() - 1);
      }
      return;
    case "Enter":
      prevent();
      if (ctrl && event.shiftKey) controls.revealSelected();
      else controls.launchSelected(ctrl);
      return;
    case "Escape":
      prevent();
      controls.escape();
      return;
    case "Tab":
      prevent();
      controls.selectRow(controls.selected() + (event.shiftKey ? -1 : 1));
      return;
  }
}

function rowIndex(target: EventTarget | null): number | undefined {
  const row = target instanceof Element ? target.closest<HTMLElement>(".row") : null;
  return row === null ? undefined : Number(row.dataset.i);
}

export function wireSearchInput(controls: SearchControls): void {
  const { panel, query, list } = controls;
  window.addEventListener("keydown", (event) => onKey(controls, event), true);

  document.addEventListener("contextmenu", (event) => event.preventDefault());

  list.addEventListener("mousemove", (event) => {
    const index = rowIndex(event.target);
    if (index !== undefined && index !== controls.selected()) controls.selectRow(index);
  });
  list.addEventListener("mousedown", (event) => {
    const index = rowIndex(event.target);
    if (index === undefined) return;
    event.preventDefault();
    controls.selectRow(index);
    controls.launchSelected(event.ctrlKey);
  });

  // The web-view host stops a press that starts a window drag at the document's capture phase,
  // so the drag guard is raised from the window's, which runs before it.
  window.addEventListener(
    "mousedown",
    (event) => {
      if (event.button === 0 && isDragRegion(event.target)) invoke("begin_drag").catch(ignore);
    },
    true,
  );
  window.addEventListener("mouseup", () => invoke("end_drag").catch(ignore));

  document.addEventListener("mousedown", (event) => {
    const target = event.target;
    if (!(target instanceof Node) || rowIndex(target) !== undefined) return;
    if (!panel.contains(target)) {
      controls.dismissWindow();
      return;
    }
    if (isDragRegion(target)) return;
    if (target !== query) event.preventDefault();
    query.focus();
  });
}
