// Builds the two pages into dist/ with the file names the program's asset table expects:
// /index.html, /settings.html and, under /assets/, main-HASH.js, settings-HASH.js,
// i18n-HASH.js (the one chunk of the modules both page scripts import: the texts, the
// bridge, the shared records), main-HASH.css, settings-HASH.css and 128x128-HASH.png, HASH
// being eight letters and digits of the file's content hash.
//
// The program icon is drawn once (icon.svg) and rendered by the native build; that build
// passes the folder of the rendered pictures in TOVIMA_ICON_DIR and its own output folder
// on the command line. Run by hand, the pictures are expected in .icon/ (see README).
import { resolve } from "node:path";
import { defineConfig } from "vite";

const here = import.meta.dirname;
const iconDir = process.env.TOVIMA_ICON_DIR ?? resolve(here, ".icon");

export default defineConfig({
  base: "/",
  resolve: {
    alias: [{ find: /^@program-icon\//, replacement: `${iconDir}/` }],
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // Every picture stays a file of its own: the policy allows data: pictures only for
    // the result icons, and the table lists the program icon by name.
    assetsInlineLimit: 0,
    // WebView2 understands modulepreload; the polyfill would only add code to each page.
    modulePreload: { polyfill: false },
    sourcemap: false,
    reportCompressedSize: false,
    rolldownOptions: {
      input: {
        main: resolve(here, "index.html"),
        settings: resolve(here, "settings.html"),
      },
      output: {
        hashCharacters: "base36",
        entryFileNames: "assets/[name]-[hash:8].js",
        // The shared chunk is the only one, named as the asset table expects whichever of its
        // modules the bundler would name it after; a second chunk would fail the asset table.
        chunkFileNames: "assets/i18n-[hash:8].js",
        assetFileNames: "assets/[name]-[hash:8][extname]",
      },
    },
  },
});
