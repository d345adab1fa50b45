// Writes build-web/index.html and sw.js from web/, stamped with the build,
// and build-web/slidercrank.html, the page in one file (its script, style,
// icon, the program's script and the WebAssembly inline), which works opened
// from a folder or sent as an attachment; or, with --sizes, prints what a
// browser downloads for the page, raw and gzip-compressed.
// Usage: node bundle.mjs BUILD_DIR ICON_PNG WEB_DIR | node bundle.mjs --sizes BUILD_DIR
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

// The program's files (what it needs to run) and the page's own around it.
const kProgram = ["index.html", "slidercrank.js", "slidercrank.wasm"];
const kPage = ["module.js", "page.js", "plots.js", "page.css", "sw.js", "manifest.webmanifest", "icon.png"];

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

// The build: a digest of everything the page is made of, stamped into
// index.html (its meta tag, and the address of every file it loads, so that
// a new build is fetched anew past any cache) and into the service worker
// (the name of its cache and the files it keeps).
function buildId(dir, sources) {
  const hash = crypto.createHash("sha256");
  for (const n of [...kProgram.filter((n) => n !== "index.html"), ...kPage.filter((n) => n !== "sw.js")])
    hash.update(fs.readFileSync(path.join(dir, n)));
  for (const n of ["index.html", "sw.js"]) hash.update(fs.readFileSync(path.join(sources, n)));
  return hash.digest("hex").slice(0, 12);
}

function stamp(dir, sources) {
  const id = buildId(dir, sources);
  let html = fs.readFileSync(path.join(sources, "index.html"), "utf8");
  html = replaceOnce(html, '<meta name="slidercrank-build" content="dev">', `<meta name="slidercrank-build" content="${id}">`);
  for (const n of ["icon.png", "manifest.webmanifest", "page.css", "module.js", "plots.js", "page.js", "slidercrank.js"]) {
    const attr = n.endsWith(".js") ? "src" : "href";
    html = replaceOnce(html, `${attr}="${n}"`, `${attr}="${n}?v=${id}"`);
  }
  let sw = fs.readFileSync(path.join(sources, "sw.js"), "utf8");
  sw = replaceOnce(sw, 'var BUILD = "dev";', `var BUILD = "${id}";`);
  fs.writeFileSync(path.join(dir, "index.html"), html);
  fs.writeFileSync(path.join(dir, "sw.js"), sw);
  return {html, id};
}

function bundle(dir, icon, sources) {
  fs.copyFileSync(icon, path.join(dir, "icon.png"));
  const read = (n) => fs.readFileSync(path.join(dir, n), "utf8");
  let {html, id} = stamp(dir, sources);
  const v = `?v=${id}`;
  const iconUrl = "data:image/png;base64," + fs.readFileSync(icon).toString("base64");
  html = replaceOnce(html, `<link rel="icon" href="icon.png${v}">`, `<link rel="icon" href="${iconUrl}">`);
  html = replaceOnce(html, `<link rel="manifest" href="manifest.webmanifest${v}">\n`, "");
  html = replaceOnce(html, `<link rel="stylesheet" href="page.css${v}">`, `<style>\n${read("page.css")}</style>`);
  const wasm = fs.readFileSync(path.join(dir, "slidercrank.wasm")).toString("base64");
  // The WebAssembly first: the page's script compiles it as it starts.
  html = replaceOnce(html, `<script src="module.js${v}"></script>`,
                     `<script id="sc-wasm" type="application/octet-stream">${wasm}</script>\n` +
                     `<script>\n${scriptText(read("module.js"))}</script>`);
  for (const n of ["plots.js", "page.js", "slidercrank.js"])
    html = replaceOnce(html, `<script src="${n}${v}"></script>`, `<script>\n${scriptText(read(n))}</script>`);
  fs.writeFileSync(path.join(dir, "slidercrank.html"), html);
}

if (process.argv[2] === "--sizes") sizes(process.argv[3]);
else bundle(process.argv[2], process.argv[3], process.argv[4]);
