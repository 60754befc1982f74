// Fits the launcher window's height to the page: at most once per animation frame, and only
// when the measured height, rounded up, changed. The width is never touched.
import { currentWindow } from "../bridge";

export function createWindowFitter(measured: HTMLElement): () => void {
  let lastHeight = "";
  let framePending = false;

  const fit = async (): Promise<void> => {
    framePending = false;
    const height = Math.ceil(measured.getBoundingClientRect().height);
    if (String(height) === lastHeight) return;
    // Stored first: a height the window refused is not asked for again.
    lastHeight = String(height);
    try {
      const scale = await currentWindow.scaleFactor();
      const inner = await currentWindow.innerSize();
      await currentWindow.setSize(inner.width, Math.round(height * scale));
    } catch {
      // The window keeps its size; the next change of height tries again.
    }
  };

  return () => {
    if (framePending) return;
    framePending = true;
    requestAnimationFrame(() => void fit());
  };
}
