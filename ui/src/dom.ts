// Looking up the elements a page's markup is known to hold.

// The element with `id`; a page without it is broken, which this reports at once.
export function byId<T extends HTMLElement>(id: string): T {
  const found = document.getElementById(id);
  if (found === null) throw new Error(`the page has no #${id}`);
  return found as T;
}
