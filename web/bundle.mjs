// Writes build-web/index.html and sw.js, stamped with the build, and
// build-web/slidercrank.html, the page in one file (its script, style, icon,
// the program's script and the WebAssembly inline), which works opened from
// a folder or sent as an attachment; with --sizes, prints what a browser
// downloads for the page, raw and gzip-compressed; with --page,
// writes a file of the page as it is served: its markup without its
// indentation and blank lines, its manifest without blanks (the scripts and
// styles are minified by page_build.mjs).
// Usage: node bundle.mjs BUILD_DIR | node bundle.mjs --sizes BUILD_DIR | node bundle.mjs --page SOURCE OUT
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import {readWords} from "./words_table.mjs";

// The program's files (what it needs to run) and the page's own around it:
// the words of one language (words-CODE.js) with the rest.
const kProgram = ["index.html", "slidercrank.js", "slidercrank.wasm"];
const kLanguages = readWords().languages;
const kWords = kLanguages.map((code) => `words-${code}.js`);
const kPage = ["language.js", "module.js", "page.js", "plots.js", "page.css", "sw.js", "manifest.webmanifest", "icon-192.webp",
               "icon-512.webp", "icon-maskable.webp", "exercise.js", "exercise_link.js", "exercise.css", "qr.js"];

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
  const program = row(kProgram), common = row(kPage), one = row(["slidercrank.html"]);
  const words = kWords.map((n) => row([n])), all = row(kPage.concat(kWords));
  const heaviest = words.reduce((a, b) => (b.raw > a.raw ? b : a));
  const visit = {raw: common.raw + heaviest.raw, gz: common.gz + heaviest.gz};
  const kb = (n) => `${n} B (${(n / 1024).toFixed(1)} KiB)`;
  console.log(`web page: program (${kProgram.join(", ")}) ${kb(program.raw)}, gzip ${kb(program.gz)}`);
  console.log(`web page: page's own files (${kPage.concat(kWords).join(", ")}) ${kb(all.raw)}, gzip ${kb(all.gz)}`);
  console.log(`web page: page's own files of a visit in ${kLanguages[words.indexOf(heaviest)]}, the heaviest language ` +
              `(the words of no other) ${kb(visit.raw)}, gzip ${kb(visit.gz)}`);
  console.log(`web page: all downloaded for index.html in that language ${kb(program.raw + visit.raw)}, ` +
              `gzip ${kb(program.gz + visit.gz)}`);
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
// (the name of its cache and the files it keeps): "@BUILD@" in them. The
// served index.html and sw.js wait unstamped in unstamped/.
function stamp(dir) {
  const unstamped = (n) => fs.readFileSync(path.join(dir, "unstamped", n), "utf8");
  const hash = crypto.createHash("sha256");
  for (const n of [...kProgram, ...kPage, ...kWords])
    hash.update(n === "index.html" || n === "sw.js" ? unstamped(n) : fs.readFileSync(path.join(dir, n)));
  const id = hash.digest("hex").slice(0, 12);
  const html = unstamped("index.html").replaceAll("@BUILD@", id)
    .replace(/ (src|href)="([\w.-]+\.(?:js|css|webp|webmanifest))"/g, (all, attr, file) => ` ${attr}="${file}?v=${id}"`);
  fs.writeFileSync(path.join(dir, "index.html"), html);
  fs.writeFileSync(path.join(dir, "sw.js"), unstamped("sw.js").replaceAll("@BUILD@", id));
  return {html, v: `?v=${id}`};
}

function bundle(dir) {
  const read = (n) => fs.readFileSync(path.join(dir, n), "utf8");
  let {html, v} = stamp(dir);
  const iconUrl = "data:image/webp;base64," + fs.readFileSync(path.join(dir, "icon-192.webp")).toString("base64");
  html = replaceOnce(html, `<link rel="icon" href="icon-192.webp${v}" type="image/webp">`,
                     `<link rel="icon" href="${iconUrl}" type="image/webp">`);
  html = replaceOnce(html, `<link rel="manifest" href="manifest.webmanifest${v}">\n`, "");
  for (const name of ["page.css", "exercise.css"])
    html = replaceOnce(html, `<link rel="stylesheet" href="${name}${v}">`, `<style>\n${read(name)}</style>`);
  // The words of every language before the script that chooses one, which
  // then finds its words there.
  html = replaceOnce(html, '<script id="sc-language">',
                     kWords.map((name) => `<script>\n${scriptText(read(name))}</script>\n`).join("") + '<script id="sc-language">');
  // The scripts inline at the end of the body, where the page's deferred
  // ones run; the WebAssembly first: the page's script compiles it as it starts.
  const wasm = fs.readFileSync(path.join(dir, "slidercrank.wasm")).toString("base64");
  let scripts = `<script id="sc-wasm" type="application/octet-stream">${wasm}</script>\n`;
  for (const name of ["language.js", "exercise_link.js", "exercise.js", "module.js", "plots.js", "qr.js", "page.js",
                      "slidercrank.js"]) {
    html = replaceOnce(html, `<script defer src="${name}${v}"></script>\n`, "");
    scripts += `<script>\n${scriptText(read(name))}</script>\n`;
  }
  html = replaceOnce(html, "</body>", scripts + "</body>");
  fs.writeFileSync(path.join(dir, "slidercrank.html"), html);
}

// The markup has no text whose blanks count; "@LANGUAGES@" in it is the
// page's languages ("ru en").
function servedText(file, text) {
  if (file.endsWith(".webmanifest")) return JSON.stringify(JSON.parse(text)) + "\n";
  text = text.replaceAll("@LANGUAGES@", kLanguages.join(" "));
  return text.split("\n").map((l) => l.trim()).filter((l) => l !== "").join("\n") + "\n";
}

if (process.argv[2] === "--sizes") sizes(process.argv[3]);
else if (process.argv[2] === "--page") fs.writeFileSync(process.argv[4], servedText(process.argv[3], fs.readFileSync(process.argv[3], "utf8")));
else bundle(process.argv[2]);
