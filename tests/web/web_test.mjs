// The browser half of tests/e2e/web.sh: serves build-web/ on 127.0.0.1,
// drives the page in Debian's headless Chromium with keyboard events and
// checks it against the headless desktop runs prepared by the script.
import {spawn} from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {parseArgs} from "node:util";
import {chromium} from "playwright-core";

const {values: args} = parseArgs({
  options: {
    web: {type: "string"}, fonts: {type: "string"}, values: {type: "string"}, printout: {type: "string"},
    question: {type: "string"}, dialog: {type: "string"}, typed: {type: "string"}, shots: {type: "string"},
  },
});

const W = 640, H = 350, COLS = 80, ROWS = 25, CW = 8, CH = 14;
const failures = [];
const t0 = Date.now();
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what} [${((Date.now() - t0) / 1000).toFixed(1)} s]`);
  if (!ok) failures.push(what);
}

// The 8x14 font and the code page of the generated font table: one line per
// byte, "/* XX U+YYYY */ {rows}".
function readFont(file) {
  const glyphs = [], fromCp866 = [], toCp866 = new Map();
  for (const m of fs.readFileSync(file, "utf8").matchAll(/\/\* ([0-9A-F]{2}) U\+([0-9A-F]{4,6}) \*\/ \{([^}]*)\}/g)) {
    const b = parseInt(m[1], 16);
    glyphs[b] = m[3].split(",").map((x) => parseInt(x, 16));
    fromCp866[b] = parseInt(m[2], 16);
    if (!toCp866.has(fromCp866[b])) toCp866.set(fromCp866[b], b);
  }
  if (glyphs.length !== 256) throw new Error(`font table ${file} not understood`);
  return {glyphs, fromCp866, toCp866};
}
const font = readFont(args.fonts);
const decode = (bytes) => Array.from(bytes, (b) => String.fromCodePoint(font.fromCp866[b])).join("");
const cp866 = (text) => [...text].map((c) => font.toCp866.get(c.codePointAt(0)) ?? 0x3F);

// Whether the text cell (col, row) of the canvas shows byte b: its lit pixels
// are those of the glyph.
function cellShows(rgba, col, row, b) {
  const g = font.glyphs[b];
  for (let y = 0; y < CH; ++y) {
    for (let x = 0; x < CW; ++x) {
      const i = ((row * CH + y) * W + col * CW + x) * 4;
      const lit = rgba[i] + rgba[i + 1] + rgba[i + 2] > 0;
      if (lit !== ((g[y] & (0x80 >> x)) !== 0)) return false;
    }
  }
  return true;
}
// Whether a text row shows `text` from column 0, and blanks after it when `whole`.
function rowShows(rgba, row, text, whole) {
  const bytes = cp866(text);
  for (let col = 0; col < COLS; ++col) {
    if (col >= bytes.length && !whole) break;
    if (!cellShows(rgba, col, row, col < bytes.length ? bytes[col] : 0x20)) return false;
  }
  return true;
}

function startServer(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "-d", dir],
                         {stdio: ["ignore", "pipe", "pipe"]});
    let out = "";
    server.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/port (\d+)/);
      if (m) resolve({server, url: `http://127.0.0.1:${m[1]}/`});
    });
    server.on("exit", (code) => reject(new Error(`http.server ended with ${code}`)));
  });
}

// The canvas's RGBA bytes (passed as base64: an array of numbers is slow to pass).
async function canvasPixels(page) {
  return Buffer.from(await page.evaluate(() => {
    const c = document.getElementById("screen");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  }), "base64");
}

async function waitFor(what, seconds, condition) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    if (await condition()) return true;
    if (Date.now() > deadline) {
      check(false, `${what} (waited ${seconds} s)`);
      return false;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

const expectedQuestion = fs.readFileSync(args.question);  // RGB
function equalsQuestion(rgba) {
  let differing = 0;
  for (let p = 0; p < W * H; ++p)
    if (rgba[4 * p] !== expectedQuestion[3 * p] || rgba[4 * p + 1] !== expectedQuestion[3 * p + 1] ||
        rgba[4 * p + 2] !== expectedQuestion[3 * p + 2]) ++differing;
  return differing;
}

async function openPage(browser, url) {
  const page = await browser.newPage({viewport: {width: 1600, height: 1000}});
  const console_ = [];
  page.on("console", (m) => console_.push(m.text()));
  page.on("pageerror", (e) => check(false, `no error on the page: ${e.message}`));
  // Measurement only: the time from navigation to the first lit pixel on
  // the canvas, and to the title's frame (its corners lit, drawn after the
  // title's scattered pixels).
  await page.addInitScript(() => {
    const poll = () => {
      const c = document.getElementById("screen");
      if (c && window.scPage) {
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        const lit = (i) => (d[i] | d[i + 1] | d[i + 2]) !== 0;
        if (window.firstPixelsMs === undefined) {
          for (let i = 0; i < d.length; i += 4) {
            if (lit(i)) {
              window.firstPixelsMs = performance.now();
              break;
            }
          }
        }
        if (lit(0) && lit(4 * 639) && lit(4 * 640 * 349) && lit(4 * (640 * 350 - 1))) {
          window.titleMs = performance.now();
          return;
        }
      }
      requestAnimationFrame(poll);
    };
    requestAnimationFrame(poll);
  });
  await page.goto(url);
  return {page, console: console_};
}

const {server, url} = await startServer(args.web);
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps", "--no-first-run", "--disable-gpu", "--autoplay-policy=user-gesture-required"],
});
// A whole pass, typed as the user would.
async function wholePass() {
  const {page} = await openPage(browser, url);
  await waitFor("the title screen is shown", 10, () => page.evaluate(() => window.firstPixelsMs !== undefined));
  console.log(`page load to the first title pixels: ${(await page.evaluate(() => window.firstPixelsMs)).toFixed(0)} ms`);
  await waitFor("the whole title picture is shown", 10, () => page.evaluate(() => window.titleMs !== undefined));
  console.log(`page load to the whole title picture: ${(await page.evaluate(() => window.titleMs)).toFixed(0)} ms`);
  const bytes = fs.statSync(path.join(args.web, "slidercrank.wasm")).size +
                fs.statSync(path.join(args.web, "slidercrank.js")).size +
                fs.statSync(path.join(args.web, "index.html")).size;
  console.log(`download: ${bytes} bytes`);
  check(await page.evaluate(() => document.activeElement && document.activeElement.id === "screen"),
        "the canvas has the keyboard focus after loading");
  await page.keyboard.press("Enter");
  const values = args.values.split(" ");
  for (const [i, v] of values.entries()) {
    await page.keyboard.type(v);
    if (i === 3 && args.shots) {  // the dialog comes after the title's pause and its own
      await new Promise((r) => setTimeout(r, 2500));
      await page.screenshot({path: path.join(args.shots, "web-dialog.png")});
    }
    await page.keyboard.press("Enter");
  }
  await page.keyboard.press("Enter");
  let differing = -1;
  await waitFor("the canvas at the print question equals the headless snapshot", 30,
                async () => (differing = equalsQuestion(await canvasPixels(page))) === 0);
  if (differing === 0) check(true, "the canvas at the print question equals the headless snapshot");
  else console.log(`  ${differing} pixels differ`);
  if (args.shots) await page.screenshot({path: path.join(args.shots, "web-question.png")});
  check(await page.evaluate(() => window.slidercrank.status === null), "status is null while the program runs");
  await page.keyboard.press("Enter");
  const expected = fs.readFileSync(args.printout);
  await waitFor("the printout is complete", 30,
                async () => (await page.evaluate(() => window.slidercrank.printout().length)) >= expected.length);
  const shown = await page.evaluate(() => document.getElementById("printout").textContent);
  check(shown === decode(expected).replace(/\r\n/g, "\n"), "the page shows the printout as text, decoded");
  await page.keyboard.press("Escape");
  await waitFor("the program ends", 10, () => page.evaluate(() => window.slidercrank.status !== null));
  check(await page.evaluate(() => window.slidercrank.status) === 1, "status is 1 after Esc at the final question");
  const printed = Buffer.from(await page.evaluate(() => Array.from(window.slidercrank.printout())));
  check(printed.equals(expected), `the printout equals the headless run's byte for byte (${printed.length} bytes)`);
  check(await page.evaluate(() => !document.getElementById("ended").hidden), "the page says that the program has ended");
  if (args.shots) await page.screenshot({path: path.join(args.shots, "web-end.png")});
  await page.close();
}

// A malformed first value.
async function malformedNumber() {
  const {page, console: out} = await openPage(browser, url);
  await waitFor("the title screen is shown", 10, () => page.evaluate(() => window.firstPixelsMs !== undefined));
  await page.keyboard.press("Enter");
  await page.keyboard.type(args.typed);
  await page.keyboard.press("Enter");
  await waitFor("the program ends", 20, () => page.evaluate(() => window.slidercrank.status !== null));
  check(await page.evaluate(() => window.slidercrank.status) === 106, "status is 106 after a malformed number");
  const report = out.map((l) => l.trim()).find((l) => l.startsWith("Runtime error"));
  check(/^Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\.$/.test(report ?? ""), `the report on the standard output: ${report}`);
  // The screen: the dialog as the headless run showed it at its last line
  // read, the typed number after its prompt, and the report under it.
  const rows = fs.readFileSync(args.dialog, "utf8").split("\n").slice(0, ROWS);
  let input = ROWS - 1;
  while (input > 0 && rows[input] === "") --input;
  const rgba = await canvasPixels(page);
  let same = true;
  for (let r = 0; r < input; ++r) same &&= rowShows(rgba, r, rows[r], true);
  check(same, "the rows above the input are the headless run's");
  check(rowShows(rgba, input, rows[input] + args.typed, true), "the typed number follows its prompt");
  check(report !== undefined && rowShows(rgba, input + 1, report, true), "the report is on the text screen under it");
  if (args.shots) await page.screenshot({path: path.join(args.shots, "web-fault.png")});
  await page.close();
}

// The two runs go on side by side: most of their time is the program's own pauses.
try {
  await Promise.all([wholePass(), malformedNumber()]);
} finally {
  await browser.close();
  server.kill();
}
if (failures.length > 0) {
  console.log(`FAIL: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("PASS: the web page matches the headless runs");
