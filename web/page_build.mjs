// Steps of the web build that use the npm packages pinned in tests/web (npm
// ci there, which `make web` runs):
//   script SOURCE OUT VERSION: a page script minified by terser (the page's
//     own files keep within their budget), "@PROJECT_VERSION@" filled in, and
//     "@LANGUAGES@" with the page's languages ("ru en")
//   words OUT_DIR: the page's words (web/words_table.mjs), one script of each
//     language, OUT_DIR/words-CODE.js
//   style SOURCE OUT: a style sheet minified by csso
//   qr OUT: lean-qr's nano build as a classic script, window.leanQr
//   scorm OUT_DIR EXERCISE_JSON: OUT_DIR/slidercrank-scorm.zip, the SCORM 1.2
//     package of slidercrank.html with that exercise built in, made as the
//     teacher's form makes it (web/exercise_link.js)
import fs from "node:fs";
import {createRequire} from "node:module";
import path from "node:path";

import {readWords, wordsScript} from "./words_table.mjs";

const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, "../tests/web/package.json"));
const [mode, ...args] = process.argv.slice(2);

// A page script minified: ES2020 out (the page needs a browser of that age
// anyway); a function expression that uses no `this` becomes an arrow (no
// script constructs one with `new`), a method written as a function a
// method, the built-ins taken as the standard ones (no script replaces
// them), a function's vars declared once at its top, and no parentheses
// around a function given as an argument (a hint to compile it at once, which
// the page does not need); `preamble` is kept as its first line. With
// `toplevel`, its top-level names are renamed too (a script whose global
// scope no other script shares: the service worker).
async function minified(text, preamble, toplevel = false) {
  const {minify} = require("terser");
  const compress = {passes: 2, unsafe: true, unsafe_arrows: true, unsafe_methods: true, hoist_vars: true};
  const format = {comments: false, wrap_func_args: false, preamble};
  const {code} = await minify(text, {ecma: 2020, compress, mangle: true, format, toplevel});
  return code + "\n";
}

if (mode === "script") {
  const [source, out, version] = args;
  const text = fs.readFileSync(source, "utf8").replaceAll("@PROJECT_VERSION@", version);
  fs.writeFileSync(out, await minified(text.replaceAll("@LANGUAGES@", readWords().languages.join(" ")), undefined,
                                       path.basename(source) === "sw.js"));
} else if (mode === "words") {
  const table = readWords();
  for (const code of table.languages) {
    fs.writeFileSync(path.join(args[0], `words-${code}.js`), await minified(wordsScript(table, code)));
  }
} else if (mode === "style") {
  const [source, out] = args;
  const {minify} = require("csso");
  // Without restructuring, which would merge rules and drop fallbacks
  // (image-rendering: pixelated before crisp-edges).
  fs.writeFileSync(out, minify(fs.readFileSync(source, "utf8"), {restructure: false}).css + "\n");
} else if (mode === "qr") {
  // The pinned version ends with its exports; they become window.leanQr's.
  const dir = path.dirname(require.resolve("lean-qr"));
  const nano = path.join(dir, "nano.mjs");
  const {version} = JSON.parse(fs.readFileSync(path.join(dir, "package.json"), "utf8"));
  const source = fs.readFileSync(nano, "utf8").trim();
  const exports = /export\s*\{([^}]*)\};?$/.exec(source);
  if (!exports) throw new Error(`${nano}: no export list at its end`);
  const names = exports[1].split(",").map((e) => e.trim().split(/\s+as\s+/)).map(([local, name]) => `${name}: ${local}`);
  fs.writeFileSync(args[0], await minified(`(function() {\n${source.slice(0, exports.index)}\n` +
                                           `window.leanQr = {${names.join(", ")}};\n})();\n`,
                                           `// lean-qr ${version} (MIT), nano build`));
} else if (mode === "scorm") {
  const [out, exerciseFile] = args;
  const link = require(path.join(here, "exercise_link.js"));
  const html = fs.readFileSync(path.join(out, "slidercrank.html"), "utf8");
  const exercise = JSON.parse(fs.readFileSync(exerciseFile, "utf8"));
  fs.writeFileSync(path.join(out, "slidercrank-scorm.zip"), link.scormPackage(html, exercise));
} else {
  console.error("usage: node page_build.mjs script SOURCE OUT VERSION | words OUT_DIR | style SOURCE OUT | qr OUT | " +
                "scorm OUT_DIR EXERCISE_JSON");
  process.exit(2);
}
