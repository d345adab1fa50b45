// Writes build-web/slidercrank.html, the page in one file (its script,
// style, icon, the program's script and the WebAssembly inline), which works
// opened from a folder or sent as an attachment; or, with --sizes, prints
// what a browser downloads for the page, raw and gzip-compressed.
// Usage: node bundle.mjs BUILD_DIR ICON_PNG | node bundle.mjs --sizes BUILD_DIR
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

// The program's files (what it needs to run) and the page's own around it.
const kProgram = ["index.html", "slidercrank.js", "slidercrank.wasm"];
const kPage = ["module.js", "page.js", "plots.js", "page.css", "sw.js", "manifest.webmanifest", "icon.png",
               "exercise.js", "exercise_link.js", "exercise.css", "qr.js"];

const gzipSize = (bytes) => zlib.gzipSync(bytes, {level: 9}).length;

function sizes(dir) {
  const row = (names) => {
    let raw = 0, gz = 0;
    for (const n of names) {
      const b = fs.readFileSync(path.join(dir, n));
      raw += b.length;
      gz += gzipSize(b);
    }
    return {raw, gz};
  };
  const program = row(kProgram), page = row(kPage), one = row(["slidercrank.html"]);
  const kb = (n) => `${n} B (${(n / 1024).toFixed(1)} KiB)`;
  console.log(`web page: program (${kProgram.join(", ")}) ${kb(program.raw)}, gzip ${kb(program.gz)}`);
  console.log(`web page: page's own files (${kPage.join(", ")}) ${kb(page.raw)}, gzip ${kb(page.gz)}`);
  console.log(`web page: all downloaded for index.html ${kb(program.raw + page.raw)}, gzip ${kb(program.gz + page.gz)}`);
  console.log(`web page: slidercrank.html ${kb(one.raw)}, gzip ${kb(one.gz)}`);
}

// Text inside <script>: no "</script" may end it early.
const scriptText = (s) => s.replace(/<\/script/gi, "<\\/script");

function replaceOnce(html, from, to) {
  const at = html.indexOf(from);
  if (at < 0 || html.indexOf(from, at + 1) >= 0) throw new Error(`index.html: expected one ${from}`);
  return html.slice(0, at) + to + html.slice(at + from.length);
}

function bundle(dir, icon) {
  fs.copyFileSync(icon, path.join(dir, "icon.png"));
  const read = (n) => fs.readFileSync(path.join(dir, n), "utf8");
  let html = read("index.html");
  const iconUrl = "data:image/png;base64," + fs.readFileSync(icon).toString("base64");
  html = replaceOnce(html, '<link rel="icon" href="icon.png">', `<link rel="icon" href="${iconUrl}">`);
  html = replaceOnce(html, '<link rel="manifest" href="manifest.webmanifest">\n', "");
  for (const name of ["page.css", "exercise.css"])
    html = replaceOnce(html, `<link rel="stylesheet" href="${name}">`, `<style>\n${read(name)}</style>`);
  const wasm = fs.readFileSync(path.join(dir, "slidercrank.wasm")).toString("base64");
  // The WebAssembly first: the page's script compiles it as it starts.
  html = replaceOnce(html, '<script src="module.js"></script>',
                     `<script id="sc-wasm" type="application/octet-stream">${wasm}</script>\n` +
                     `<script>\n${scriptText(read("module.js"))}</script>`);
  html = replaceOnce(html, '<script src="plots.js"></script>', `<script>\n${scriptText(read("plots.js"))}</script>`);
  for (const name of ["qr.js", "exercise_link.js", "exercise.js", "page.js"])
    html = replaceOnce(html, `<script src="${name}"></script>`, `<script>\n${scriptText(read(name))}</script>`);
  html = replaceOnce(html, '<script src="slidercrank.js"></script>', `<script>\n${scriptText(read("slidercrank.js"))}</script>`);
  fs.writeFileSync(path.join(dir, "slidercrank.html"), html);
}

if (process.argv[2] === "--sizes") sizes(process.argv[3]);
else bundle(process.argv[2], process.argv[3]);
