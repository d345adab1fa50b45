// The exercise's part of the web build, with the npm packages pinned in
// tests/web (npm ci there, which `make web` runs):
//   page OUT_DIR VERSION: OUT_DIR/exercise.js (the page's version filled in)
//     and exercise_link.js, minified by terser, and qr.js, lean-qr's
//     CommonJS build as a classic script (window.leanQr)
//   scorm OUT_DIR EXERCISE_JSON: OUT_DIR/slidercrank-scorm.zip, the SCORM 1.2
//     package of slidercrank.html with that exercise built in, made as the
//     teacher's form makes it (web/exercise_link.js)
import fs from "node:fs";
import {createRequire} from "node:module";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, "../tests/web/package.json"));
const [mode, out, arg] = process.argv.slice(2);

if (mode === "page") {
  const {minify} = require("terser");
  for (const name of ["exercise.js", "exercise_link.js"]) {
    const source = fs.readFileSync(path.join(here, name), "utf8").replace("@PROJECT_VERSION@", arg);
    const {code} = await minify(source, {compress: true, mangle: true, format: {comments: false}});
    fs.writeFileSync(path.join(out, name), code + "\n");
  }
  const qr = require.resolve("lean-qr");
  const {version} = JSON.parse(fs.readFileSync(path.join(path.dirname(qr), "package.json"), "utf8"));
  fs.writeFileSync(path.join(out, "qr.js"), `// lean-qr ${version} (MIT), from npm, as window.leanQr\n` +
                   `(function(exports) {\n${fs.readFileSync(qr, "utf8")}\n})(window.leanQr = {});\n`);
} else if (mode === "scorm") {
  const link = require(path.join(here, "exercise_link.js"));
  const html = fs.readFileSync(path.join(out, "slidercrank.html"), "utf8");
  const exercise = JSON.parse(fs.readFileSync(arg, "utf8"));
  fs.writeFileSync(path.join(out, "slidercrank-scorm.zip"), link.scormPackage(html, exercise));
} else {
  console.error("usage: node exercise_build.mjs page OUT_DIR VERSION | scorm OUT_DIR EXERCISE_JSON");
  process.exit(2);
}
