#!/usr/bin/env node
// Writes the C++ source of the program's embedded front end from the built pages.
//
// Every file under the pages' output folder becomes one entry of the asset table, keyed by
// its path with a leading "/" and held as one Brotli stream (RFC 7932) with a 22-bit
// window: text is compressed at the highest quality; pictures, already compressed, are
// stored in uncompressed meta-blocks, which cost five bytes per 16 MiB. Beside the table go
// the content hashes of the three scripts for the pages' script-src ("'sha256-" + base64
// SHA-256 + "'", in the order shared module, search page script, settings page script),
// the per-page hash lists (empty: the pages have no inline script) and the default window
// icon, the 32 x 32 RGBA pixels of the first image of the program's icon.ico.
//
// The output depends only on the input bytes (files are taken in byte order of their
// paths), so the same sources always give the same table.
//
// Usage: gen_asset_table.mjs --dist DIR --window-icon ICON.ico --output FILE.cpp

import { createHash } from "node:crypto";
import { mkdirSync, readdirSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { dirname, join, relative, sep } from "node:path";
import { argv, exit } from "node:process";
import { brotliCompressSync, constants as zlib } from "node:zlib";

const WINDOW_BITS = 22;
const MAX_META_BLOCK = 1 << 24;  // the largest length a meta-block header can state
const STORED_EXTENSIONS = new Set([".png", ".jpg", ".jpeg", ".gif", ".webp", ".ico"]);
// The scripts whose hashes go into every page's script-src, in this order.
const HASHED_SCRIPTS = [
  ["shared module", /^\/assets\/i18n-[a-z0-9]{8}\.js$/],
  ["search page script", /^\/assets\/main-[a-z0-9]{8}\.js$/],
  ["settings page script", /^\/assets\/settings-[a-z0-9]{8}\.js$/],
];
const PAGES = ["/settings.html", "/index.html"];
const WINDOW_ICON_SIZE = 32;

function fail(message) {
  console.error(`gen_asset_table: ${message}`);
  exit(1);
}

function parseArguments(args) {
  const options = {};
  for (let i = 0; i < args.length; i += 2) {
    const name = args[i];
    if (!["--dist", "--window-icon", "--output"].includes(name) || i + 1 >= args.length) {
      fail(`unexpected argument ${name}`);
    }
    options[name.slice(2)] = args[i + 1];
  }
  for (const name of ["dist", "window-icon", "output"]) {
    if (!options[name]) fail(`--${name} is required`);
  }
  return options;
}

function listFiles(root) {
  const files = [];
  const walk = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const path = join(folder, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (entry.isFile()) files.push("/" + relative(root, path).split(sep).join("/"));
      else fail(`${path} is neither a file nor a folder`);
    }
  };
  walk(root);
  // Byte order, not locale order, so every machine lists the files alike.
  return files.sort((a, b) => (Buffer.compare(Buffer.from(a), Buffer.from(b))));
}

// Little-endian bit packing, as Brotli reads its headers.
class BitWriter {
  constructor() {
    this.bytes = [];
    this.current = 0;
    this.used = 0;
  }
  write(value, count) {
    for (let i = 0; i < count; ++i) {
      this.current |= ((value >>> i) & 1) << this.used;
      if (++this.used === 8) this.flush();
    }
  }
  flush() {
    if (this.used === 0) return;
    this.bytes.push(this.current);
    this.current = 0;
    this.used = 0;
  }
  appendBytes(buffer) {
    this.flush();
    for (const byte of buffer) this.bytes.push(byte);
  }
}

// A Brotli stream that stores `data` as it is: the window header, uncompressed
// meta-blocks of at most 16 MiB, and an empty last meta-block.
function storedBrotliStream(data) {
  const out = new BitWriter();
  out.write(1, 1);                  // window bits other than 16 ...
  out.write(WINDOW_BITS - 17, 3);   // ... 17 + 5 = 22
  for (let at = 0; at < data.length; at += MAX_META_BLOCK) {
    const chunk = data.subarray(at, Math.min(at + MAX_META_BLOCK, data.length));
    const lengthMinusOne = chunk.length - 1;
    // The fewest nibbles that hold the length: a longer form with a zero top nibble is invalid.
    const nibbles = lengthMinusOne < 1 << 16 ? 4 : lengthMinusOne < 1 << 20 ? 5 : 6;
    out.write(0, 1);                // not the last meta-block
    out.write(nibbles - 4, 2);
    out.write(lengthMinusOne, nibbles * 4);
    out.write(1, 1);                // uncompressed
    out.appendBytes(chunk);         // starts on the next byte boundary
  }
  out.write(1, 1);                  // last meta-block ...
  out.write(1, 1);                  // ... and empty
  out.flush();
  return Buffer.from(out.bytes);
}

function compressedBrotliStream(data) {
  return brotliCompressSync(data, {
    params: {
      [zlib.BROTLI_PARAM_MODE]: zlib.BROTLI_MODE_TEXT,
      [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY,
      [zlib.BROTLI_PARAM_LGWIN]: WINDOW_BITS,
      [zlib.BROTLI_PARAM_SIZE_HINT]: data.length,
    },
  });
}

function extensionOf(path) {
  const dot = path.lastIndexOf(".");
  return dot > path.lastIndexOf("/") ? path.slice(dot).toLowerCase() : "";
}

function scriptHash(data) {
  return `'sha256-${createHash("sha256").update(data).digest("base64")}'`;
}

// The first image of an icon file as top-down RGBA rows. icotool stores the small sizes as
// 32-bit bottom-up BGRA bitmaps followed by the AND mask, which the alpha channel supersedes.
function firstIconImageRgba(ico) {
  if (ico.length < 22 || ico.readUInt16LE(0) !== 0 || ico.readUInt16LE(2) !== 1) {
    fail("the window icon is not an icon file");
  }
  const offset = ico.readUInt32LE(18);
  const header = ico.subarray(offset, offset + 40);
  if (header.length < 40 || header.readUInt32LE(0) !== 40) {
    fail("the first icon image is not a plain bitmap");
  }
  const width = header.readInt32LE(4);
  const height = header.readInt32LE(8) / 2;  // the stated height counts the mask too
  const bitCount = header.readUInt16LE(14);
  const compression = header.readUInt32LE(16);
  if (width !== WINDOW_ICON_SIZE || height !== WINDOW_ICON_SIZE || bitCount !== 32 ||
      compression !== 0) {
    fail(`the first icon image is ${width}x${height} at ${bitCount} bits, not 32x32 at 32`);
  }
  const rowBytes = width * 4;
  const pixels = ico.subarray(offset + 40, offset + 40 + rowBytes * height);
  if (pixels.length !== rowBytes * height) fail("the first icon image is truncated");
  const rgba = Buffer.alloc(rowBytes * height);
  for (let y = 0; y < height; ++y) {
    const from = (height - 1 - y) * rowBytes;
    for (let x = 0; x < width; ++x) {
      const s = from + x * 4;
      const d = y * rowBytes + x * 4;
      rgba[d] = pixels[s + 2];
      rgba[d + 1] = pixels[s + 1];
      rgba[d + 2] = pixels[s];
      rgba[d + 3] = pixels[s + 3];
    }
  }
  return rgba;
}

function byteArray(name, bytes) {
  const lines = [];
  for (let at = 0; at < bytes.length; at += 24) {
    lines.push("    " + Array.from(bytes.subarray(at, at + 24), (b) => `${b},`).join(""));
  }
  // An empty array is not valid C++; a zero-length stream cannot occur (a stream has a header).
  return `alignas(4) constexpr std::uint8_t ${name}[] = {\n${lines.join("\n")}\n};\n`;
}

function cppString(text) {
  if (!/^[\x20-\x7e]*$/.test(text) || /["\\]/.test(text)) fail(`unexpected character in ${text}`);
  return `"${text}"`;
}

function generate({ dist, "window-icon": windowIcon }) {
  const paths = listFiles(dist);
  if (paths.length === 0) fail(`${dist} holds no file`);
  const assets = paths.map((path) => {
    const data = readFileSync(join(dist, path.slice(1)));
    const stream = STORED_EXTENSIONS.has(extensionOf(path))
      ? storedBrotliStream(data)
      : compressedBrotliStream(data);
    return { path, data, stream };
  });

  const hashes = HASHED_SCRIPTS.map(([what, pattern]) => {
    const found = assets.filter((asset) => pattern.test(asset.path));
    if (found.length !== 1) fail(`expected one ${what} in ${dist}, found ${found.length}`);
    return scriptHash(found[0].data);
  });
  for (const page of PAGES) {
    if (!assets.some((asset) => asset.path === page)) fail(`${page} is missing from ${dist}`);
  }
  const icon = firstIconImageRgba(readFileSync(windowIcon));

  let out = "";
  out += "// Generated by tools/gen_asset_table.mjs from the built pages and the program icon.\n";
  out += "// Do not edit: the build writes it again whenever an input changes.\n";
  out += '#include "app/embedded_assets.h"\n\n';
  out += "#include <cstdint>\n#include <string_view>\n\n";
  out += "namespace tovima::app {\nnamespace {\n\n";
  assets.forEach((asset, index) => {
    out += `// ${asset.path}: ${asset.data.length} bytes, ${asset.stream.length} as stored\n`;
    out += byteArray(`asset_${index}`, asset.stream) + "\n";
  });
  out += "constexpr desktop::EmbeddedAsset assets[] = {\n";
  assets.forEach((asset, index) => {
    out += `    {${cppString(asset.path)}, asset_${index}, ${asset.data.length}},\n`;
  });
  out += "};\n\n";
  out += "constexpr std::string_view global_script_hashes[] = {\n";
  for (const hash of hashes) out += `    ${cppString(hash)},\n`;
  out += "};\n\n";
  out += "constexpr desktop::PageScriptHashes page_script_hashes[] = {\n";
  for (const page of PAGES) out += `    {${cppString(page)}, {}},\n`;
  out += "};\n\n";
  out += byteArray("window_icon", icon) + "\n";
  out += "}  // namespace\n\n";
  out += "desktop::AssetTable embedded_asset_table() {\n";
  out += "  return {assets, global_script_hashes, page_script_hashes};\n}\n\n";
  out += "std::span<const std::uint8_t, default_window_icon_bytes> default_window_icon_rgba() {\n";
  out += "  return std::span<const std::uint8_t, default_window_icon_bytes>(window_icon);\n}\n\n";
  out += "}  // namespace tovima::app\n";
  return out;
}

const options = parseArguments(argv.slice(2));
const source = generate(options);
mkdirSync(dirname(options.output), { recursive: true });
// Replace the output whole: an interrupted run must not leave half a source file behind.
const temporary = `${options.output}.tmp`;
writeFileSync(temporary, source);
renameSync(temporary, options.output);
