// Steps of the web build that use the npm packages pinned in tests/web (npm
// ci there, which `make web` runs):
//   script SOURCE OUT VERSION: a page script minified by terser (the page's
//     own files keep within their budget), "@PROJECT_VERSION@" filled in
//   qr OUT: lean-qr's nano build as a classic script, window.leanQr
//   scorm OUT_DIR EXERCISE_JSON: OUT_DIR/slidercrank-scorm.zip, the SCORM 1.2
//     package of slidercrank.html with that exercise built in, made as the
//     teacher's form makes it (web/exercise_link.js)
import fs from "node:fs";
import {createRequire} from "node:module";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, "../tests/web/package.json"));
const [mode, ...args] = process.argv.slice(2);

if (mode === "script") {
  const [source, out, version] = args;
  const {minify} = require("terser");
  const text = fs.readFileSync(source, "utf8").replaceAll("@PROJECT_VERSION@", version);
  const {code} = await minify(text, {compress: true, mangle: true, format: {comments: false}});
  fs.writeFileSync(out, code + "\n");
} else if (mode === "qr") {
  // The pinned version ends with its exports; they become window.leanQr's.
  const dir = path.dirname(require.resolve("lean-qr"));
  const nano = path.join(dir, "nano.mjs");
  const {version} = JSON.parse(fs.readFileSync(path.join(dir, "package.json"), "utf8"));
  const source = fs.readFileSync(nano, "utf8").trim();
  const exports = /export\s*\{([^}]*)\};?$/.exec(source);
  if (!exports) throw new Error(`${nano}: no export list at its end`);
  const names = exports[1].split(",").map((e) => e.trim().split(/\s+as\s+/)).map(([local, name]) => `${name}: ${local}`);
  fs.writeFileSync(args[0], `// lean-qr ${version} (MIT), its nano build from npm, as window.leanQr\n(function() {\n` +
                   `${source.slice(0, exports.index)}\nwindow.leanQr = {${names.join(", ")}};\n})();\n`);
} else if (mode === "scorm") {
  const [out, exerciseFile] = args;
  const link = require(path.join(here, "exercise_link.js"));
  const html = fs.readFileSync(path.join(out, "slidercrank.html"), "utf8");
  const exercise = JSON.parse(fs.readFileSync(exerciseFile, "utf8"));
  fs.writeFileSync(path.join(out, "slidercrank-scorm.zip"), link.scormPackage(html, exercise));
} else {
  console.error("usage: node page_build.mjs script SOURCE OUT VERSION | qr OUT | scorm OUT_DIR EXERCISE_JSON");
  process.exit(2);
}
