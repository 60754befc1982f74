// The page side of the native bridge: commands, events and the page's own window. The web-view
// host injects the bridge before any page script; without it, commands and window operations reject
// like failed ones and listening does nothing.
import type { PageEvent } from "./events";

// What the web-view host injects.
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
