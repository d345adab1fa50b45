// The browser half of tests/e2e/web.sh: serves build-web/ on 127.0.0.1,
// drives the page in Debian's headless Chromium with keyboard events and
// checks it against the headless desktop runs prepared by the script.
import {execFileSync, spawn} from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {parseArgs} from "node:util";
import {AxeBuilder} from "@axe-core/playwright";
import {chromium} from "playwright-core";
import {exerciseTests} from "./exercise_test.mjs";

const {values: args} = parseArgs({
  options: {
    web: {type: "string"}, fonts: {type: "string"}, values: {type: "string"}, printout: {type: "string"},
    question: {type: "string"}, dialog: {type: "string"}, typed: {type: "string"}, shots: {type: "string"},
    "long-values": {type: "string"}, "long-printout": {type: "string"}, "overlay-question": {type: "string"},
    "paced-ms": {type: "string"}, verdicts: {type: "string"}, "printout-ru": {type: "string"},
    "question-ru": {type: "string"}, "huge-values": {type: "string"}, "huge-printout": {type: "string"},
    bench: {type: "string"}, "bench-printout": {type: "string"}, throttle: {type: "string"},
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
// Whether a text row shows `text` from column `from`.
function textAt(rgba, row, from, text) {
  return cp866(text).every((b, i) => cellShows(rgba, from + i, row, b));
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
    // Its log of requests goes nowhere: a full pipe would stop it.
    const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "-d", dir],
                         {stdio: ["ignore", "pipe", "ignore"]});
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

// The pixels of the canvas (RGBA) that differ from a headless snapshot (RGB).
function differingPixels(rgba, rgb) {
  let differing = 0;
  for (let p = 0; p < W * H; ++p)
    if (rgba[4 * p] !== rgb[3 * p] || rgba[4 * p + 1] !== rgb[3 * p + 1] || rgba[4 * p + 2] !== rgb[3 * p + 2]) ++differing;
  return differing;
}
const expectedQuestion = args.bench ? null : fs.readFileSync(args.question);
const equalsQuestion = (rgba) => differingPixels(rgba, expectedQuestion);

// Navigations may take long on a slow machine with every test's page
// loading at once (two cores): bounded generously, as the other waits are.
const kNavigation = {timeout: 120000};

async function openPage(browser, url, options = {viewport: {width: 1600, height: 1000}}, prepare = async () => {}) {
  const context = await browser.newContext(options);  // axe wants a page of a context of its own
  const page = await context.newPage();
  page.on("close", () => context.close().catch(() => {}));
  const console_ = [];
  page.on("console", (m) => console_.push(m.text()));
  page.on("pageerror", (e) => check(false, `no error on the page: ${e.message}`));
  page.on("crash", () => check(false, `the page of ${url} does not crash`));
  // Measurement only: the time from navigation to the first lit pixel on
  // the canvas, and to the title's frame (its corners lit, drawn after the
  // title's scattered pixels); the layout shifts not caused by the user.
  await page.addInitScript(() => {
    window.layoutShift = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (!e.hadRecentInput) window.layoutShift += e.value;
    }).observe({type: "layout-shift", buffered: true});
    const poll = () => {
      const c = document.getElementById("screen");
      if (c) {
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
    window.watchTitle = () => {  // again, for a new run in the same page
      window.titleMs = undefined;
      requestAnimationFrame(poll);
    };
    requestAnimationFrame(poll);
  });
  await prepare(page);
  await page.goto(url, kNavigation);
  return {page, console: console_};
}

const {server, url} = await startServer(args.web);
// classroom.test is this machine under a name that is not localhost, as a
// laptop serving a class on its network is to the students' browsers.
const launchOptions = {
  executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps", "--no-first-run", "--disable-gpu", "--autoplay-policy=user-gesture-required",
         "--host-resolver-rules=MAP classroom.test 127.0.0.1"],
};
const browser = await chromium.launch(launchOptions);

// axe's rules (WCAG 2.x A and AA, best practices) on the page as it stands.
async function axeClean(page, what) {
  const results = await new AxeBuilder({page}).analyze();
  const found = results.violations.map((v) => `${v.id} (${v.impact}) at ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ")}`);
  check(found.length === 0, `axe: no violation ${what}${found.length ? ": " + found.join("; ") : ""}`);
}
// A whole pass, typed as the user would.
async function wholePass() {
  const {page} = await openPage(browser, url);
  await waitFor("the title screen is shown", 10, () => page.evaluate(() => window.firstPixelsMs !== undefined));
  console.log(`page load to the first title pixels: ${(await page.evaluate(() => window.firstPixelsMs)).toFixed(0)} ms`);
  await waitFor("the whole title picture is shown", 10, () => page.evaluate(() => window.titleMs !== undefined));
  console.log(`page load to the whole title picture: ${(await page.evaluate(() => window.titleMs)).toFixed(0)} ms`);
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
  const text = decode(expected).replace(/\r\n/g, "\n");
  await waitFor("the page shows the printout as text, decoded", 10,
                () => page.evaluate((t) => document.getElementById("printout").textContent === t, text));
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


// --- The classroom page: touch keys, links, plots, the print view, a run
// again, the one-file page and the offline page.

const values = args.bench ? [] : args.values.split(" ");
const expected = args.bench ? null : fs.readFileSync(args.printout);
const expectedText = args.bench ? "" : decode(expected).replace(/\r\n/g, "\n");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function titleShown(page, what = "the title screen is shown") {
  return waitFor(what, 15, () => page.evaluate(() => window.titleMs !== undefined));
}
async function printed(page, bytes, what) {
  return waitFor(what, 30, async () => (await page.evaluate(() => window.slidercrank.printout().length)) >= bytes);
}
async function ended(page) {
  return waitFor("the program ends", 15, () => page.evaluate(() => window.slidercrank.status !== null));
}
async function printoutBytes(page) {
  return Buffer.from(await page.evaluate(() => Array.from(window.slidercrank.printout())));
}
const box = (page, selector) => page.locator(selector).first().boundingBox();

// The largest printed value under `label` (the oracle: the headless run's printout).
function printedMax(label) {
  let max = -Infinity;
  for (const m of expectedText.matchAll(new RegExp(`(?:^| )${label}=(-?[0-9]+\\.[0-9]+)`, "gm"))) max = Math.max(max, +m[1]);
  return max;
}

// A whole pass on a phone-sized touch page with nothing but taps on the
// on-screen keys; then the plots of the printout.
async function phonePass() {
  const {page} = await openPage(browser, url,
                                {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true, deviceScaleFactor: 2});
  const tap = (key) => page.tap(`#keypad button[data-key="${key}"]`);
  await titleShown(page);
  check(await page.isVisible("#keypad"), "phone: the on-screen keys show by themselves on a touch screen");
  const canvas = await box(page, "#screen"), line = await box(page, "#magnifier"), keypad = await box(page, "#keypad");
  check(Math.abs(canvas.x) < 1 && Math.abs(canvas.width - 390) < 1, `phone: the canvas takes the full width (${canvas.width} px)`);
  check(line.y >= canvas.y + canvas.height && line.y - (canvas.y + canvas.height) < 8 && keypad.y >= line.y + line.height &&
        keypad.y - (line.y + line.height) < 12, "phone: the screen's line right under the canvas, the key row right under it");
  const keys = await page.$$eval("#keypad button", (bs) => bs.map((b) => [b.offsetWidth, b.offsetHeight]));
  check(keys.length === 17 && keys.every(([w, h]) => w >= 44 && h >= 44),
        `phone: ${keys.length} keys, each at least 44 px (${Math.min(...keys.flat())} px)`);
  check(await page.evaluate(() => !document.getElementById("printer").open && !document.getElementById("guide").open),
        "phone: the printer panel and the guide start folded");
  if (args.shots) await page.screenshot({path: path.join(args.shots, "phone-title.png")});
  await axeClean(page, "on a phone at the title");
  await tap("Enter");
  for (const [i, v] of values.entries()) {
    for (const c of v) await tap(c === "-" ? "-" : c);
    await tap("Enter");
    if (i === 0) await axeClean(page, "on a phone in the dialog");
  }
  await tap("Enter");  // all correct
  await axeClean(page, "on a phone during the animation");
  await sleep(300);
  check(await page.evaluate(() => !document.getElementById("printer").open), "phone: the printer panel stays folded before the first block");
  await tap("Enter");  // print
  await printed(page, expected.length, "phone: the printout is complete");
  await sleep(1000);
  const summary = await page.textContent("#printer summary");
  check(await page.evaluate(() => document.getElementById("printer").open) && /\b5 blocks\b/.test(summary),
        `phone: the printer panel opens with the first block and counts them ("${summary.trim()}")`);
  // A screen reader hears the count, not the printout; the report that
  // ended is no longer one "so far".
  const told = await page.evaluate(() => ({
    status: document.getElementById("printed").textContent, role: document.getElementById("printed").getAttribute("role"),
    live: document.getElementById("printout").getAttribute("aria-live"),
    plots: document.querySelector("#plots h2") && document.querySelector("#plots h2").textContent,
  }));
  check(told.status === "5 blocks printed" && told.role === "status" && told.live === null,
        `phone: "${told.status}" is announced, the printout itself is no live region`);
  check(told.plots === "Report 1: 5 steps against t", `phone: the finished report's plots are not "so far" ("${told.plots}")`);
  if (args.shots) await page.screenshot({path: path.join(args.shots, "phone-printed.png"), fullPage: true});
  await axeClean(page, "on a phone after the printout");
  await tap("Escape");
  await ended(page);
  await axeClean(page, "on a phone at the end");
  check(await page.evaluate(() => window.slidercrank.status) === 1, "phone: status 1 after Esc at the final question");
  const endTitle = await page.textContent("#plots h2");
  check(endTitle === "Report 1: 5 steps against t", `phone: at the end, the finished report's plots are not "so far" or "cut short" ("${endTitle}")`);
  const printedBytes = await printoutBytes(page);
  check(printedBytes.equals(expected), `phone: the printout of taps equals the desktop's byte for byte (${printedBytes.length} bytes)`);

  // The plots: the four panels, the curves under their labels, and Vc's
  // highest point where the largest printed Vc is.
  const curves = await page.$$eval("#plots polyline", (ps) => ps.map((p) => ({
    label: p.dataset.label, scale: p.dataset.scale.split(" ").map(Number), marks: p.nextElementSibling.children.length,
    ys: p.getAttribute("points").split(" ").map((xy) => Number(xy.split(",")[1])),
  })));
  check((await page.$$("#plots .plot svg")).length === 4, "plots: four panels after the printout");
  check(curves.map((c) => c.label).join(" ") === "Vb Vm Wb Wm Wmt Wmn Vrc Vc Wrc Wcor Wc", "plots: the curves of the converter's panels");
  const vc = curves.find((c) => c.label === "Vc");
  const want = printedMax("Vc");
  if (vc) {  // the highest point, read back through the axis's scale (points are rounded to 0.01)
    const [first, last, bottom, top] = vc.scale;
    const got = first + (bottom - Math.min(...vc.ys)) / (bottom - top) * (last - first);
    check(vc.marks === 5 && Math.abs(got - want) < 0.01 * (last - first) / (bottom - top) + 1e-9,
          `plots: a mark at each of the 5 steps, and Vc's highest point at the largest printed Vc (${got.toFixed(4)}, ${want})`);
  } else {
    check(false, "plots: a curve of Vc");
  }
  const ticks = await page.$$eval("#plots .plot:nth-of-type(3) text", (ts) => ts.map((t) => t.textContent));
  check(ticks.includes("t") && ticks.includes("0.5"), "plots: axes with tick labels and the name of t");
  await page.close();
}

// Nothing moves as the page loads on a phone, also when its script comes
// late and the page has been painted before it runs.
async function phoneLoad() {
  const {page} = await openPage(browser, url, {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true},
                                (p) => p.route(/\/page\.js(\?|$)/, async (route) => {
                                  await sleep(700);
                                  await route.continue();
                                }));
  await titleShown(page, "phone, late script: the title is shown");
  await sleep(500);
  const shift = await page.evaluate(() => window.layoutShift);
  check(shift === 0, `phone: nothing moves as the page loads, its script 0.7 s late (layout shift ${shift.toFixed(4)})`);
  await page.close();
}


// The languages of a page's texts: every text with Cyrillic letters stands
// in an element of lang "ru", and none in one of another lang; what the
// lang of the page's texts says of them.
async function langsOfTexts(page) {
  return page.evaluate(() => {
    const cyrillic = /[\u0400-\u04ff]/, out = {wrong: [], ru: 0};
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (!cyrillic.test(n.data) || n.parentElement.closest("script, style, noscript, #print-view")) continue;
      const lang = n.parentElement.closest("[lang]");
      if (lang && lang.lang === "ru") ++out.ru;
      else out.wrong.push(n.data.trim().slice(0, 40));
    }
    return out;
  });
}
// The guide's quote of the final question and the other edition's beside
// it: [lang, text] of each.
async function finalQuestionQuote(page) {
  return page.evaluate(() => {
    const q = document.querySelector('#guide q[data-text="work-again"]');
    const other = q && q.nextElementSibling && q.nextElementSibling.querySelector("q");
    return q && other ? [q.lang, q.textContent, other.lang, other.textContent] : null;
  });
}

// The page for a browser whose first language is Russian: the page's words,
// the program's screens and the guide's quotes in Russian, the English
// edition's beside them; switched to English at the print question, the
// printout's legend, the final question and the page in English.
async function russianPass() {
  const {page} = await openPage(browser, url, {viewport: {width: 1600, height: 1000}, locale: "ru-RU"});
  await titleShown(page);
  await waitFor("Russian: the guide quotes the screens", 15, async () => (await finalQuestionQuote(page)) !== null);
  const words = await page.evaluate(() => [document.documentElement.lang, document.getElementById("language").value,
                                           document.querySelector("#guide summary").textContent]);
  check(words[0] === "ru" && words[1] === "ru" && /^Справка/.test(words[2]), `Russian: the page's words are Russian (${words})`);
  const quote = await finalQuestionQuote(page);
  check(JSON.stringify(quote) === JSON.stringify(["ru", "Будете работать еще ?. ДА <ENTER>, НЕТ <ESC>", "en",
                                                  "Work again? YES <ENTER>, NO <ESC>"]),
        `Russian: the guide quotes the final question from the program's texts, the English edition beside it (${quote})`);
  let langs = await langsOfTexts(page);
  check(langs.wrong.length === 0 && langs.ru > 50, `Russian: every Russian text is marked lang="ru" (${langs.ru}; not: ${langs.wrong})`);
  const loaded = await page.evaluate(() => Object.keys(scWords).join(" "));
  check(loaded === "ru", `Russian: the page loads the Russian words alone (${loaded})`);
  // The page's words are there in each language of the program's, each
  // with the same entries, and every word and quote the page names is there.
  const table = await page.evaluate(async () => {
    const texts = (await scModule.tools()).texts();
    await scLanguage.load(scLanguages);
    const keys = (code) => Object.keys(scWords[code]).sort().join(" ");
    return {program: texts.languages, page: scLanguages,
            short: scLanguages.filter((code) => keys(code) !== keys(scLanguages[0])),
            missing: (document.body.innerText.match(/\[[a-z0-9-]+\]/g) || []).concat(
              [...document.querySelectorAll("q[data-text]")].filter((q) => !q.textContent).map((q) => q.dataset.text))};
  });
  check(JSON.stringify(table.program) === JSON.stringify(table.page) && table.short.length === 0 && table.missing.length === 0,
        `the page's words have the program's languages (${table.page}; languages short of an entry: ${table.short}; ` +
        `words or quotes missing: ${table.missing})`);
  await page.keyboard.press("Enter");
  for (const v of values) {
    await page.keyboard.type(v);
    await page.keyboard.press("Enter");
  }
  await page.keyboard.press("Enter");
  const russianQuestion = fs.readFileSync(args["question-ru"]);
  let differing = -1;
  await waitFor("Russian: the canvas at the print question equals the Russian headless snapshot", 30,
                async () => (differing = differingPixels(await canvasPixels(page), russianQuestion)) === 0);
  check(differing === 0, `Russian: the print question is the Russian headless snapshot (${differing} pixels differ)`);
  await page.selectOption("#language", "en");
  await page.focus("#screen");
  await page.keyboard.press("Enter");
  await printed(page, expected.length, "Russian, then English: the printout is complete");
  check((await printoutBytes(page)).equals(expected), "Russian, then English: the report printed after the switch has the English legend");
  await waitFor("Russian, then English: the final question is asked in English", 10,
                async () => textAt(await canvasPixels(page), 4, 14, "Work again? YES <ENTER>, NO <ESC>"));
  const english = await page.evaluate(() => [document.documentElement.lang, document.querySelector("#guide summary").textContent]);
  check(english[0] === "en" && /^Guide/.test(english[1]), `Russian, then English: the page's words are English (${english})`);
  const quoted = await finalQuestionQuote(page);
  check(quoted && quoted[0] === "en" && quoted[2] === "ru", `English: the Russian edition's quote is marked lang="ru" (${quoted})`);
  langs = await langsOfTexts(page);
  check(langs.wrong.length === 0 && langs.ru > 10, `English: every Russian text is marked lang="ru" (${langs.ru}; not: ${langs.wrong})`);
  await page.keyboard.press("Escape");
  await ended(page);
  const ending = await page.textContent("#ended-text");
  check(/^The program has finished/.test(ending) && ending.includes("Work again?"), `English: the end is said in English ("${ending}")`);
  await page.close();
}

// A pass typed by a link at laptop size, in a browser whose first language
// is Russian, with &lang=en; the copied link; a second run with "Start
// again"; the print view as a PDF.
async function linkPass() {
  const hash = `#v=${values.join(",")}&pace=refresh&vectors=both&paths=on&lang=en`;
  const {page} = await openPage(browser, url + hash, {viewport: {width: 1366, height: 768}, locale: "ru-RU"});
  await titleShown(page);
  const layout = await page.evaluate(() => ({
    h: document.documentElement.scrollHeight, w: document.documentElement.scrollWidth,
    guide: document.getElementById("guide").open, keypad: !document.getElementById("keypad").hidden,
  }));
  const canvas = await box(page, "#screen"), printer = await box(page, "#printout");
  check(printer.x >= canvas.x + canvas.width && printer.y < canvas.y + canvas.height / 2,
        "laptop: the screen and the printer panel stand side by side");
  check(layout.h <= 768 && layout.w <= 1366, `laptop: the first view fits 1366x768 without scrolling (${layout.w}x${layout.h})`);
  check(layout.guide && !layout.keypad, "laptop: the guide is open, the on-screen keys are hidden");
  await axeClean(page, "on a laptop at the title");
  await page.keyboard.press("Enter");  // the title waits for it; the link types the rest
  await sleep(3500);
  await axeClean(page, "on a laptop in the dialog");
  await page.keyboard.press("Enter");
  await axeClean(page, "on a laptop during the animation");
  const overlayQuestion = fs.readFileSync(args["overlay-question"]);
  let differing = -1;
  await waitFor("link: the canvas at the print question equals the headless snapshot with the overlay", 30,
                async () => (differing = differingPixels(await canvasPixels(page), overlayQuestion)) === 0);
  check(differing === 0, `link: &vectors=both&paths=on draws the overlay as the settings do (${differing} pixels differ)`);
  await page.keyboard.press("Enter");
  await printed(page, expected.length, "link: the printout is complete");
  await axeClean(page, "on a laptop after the printout");
  await page.click("#copy-link");
  const copied = await page.evaluate(() => window.slidercrank.lastLink || "");
  check(copied.endsWith(`#v=${values.join(",")}&pace=refresh&vectors=both&paths=on&lang=en`),
        `link: "Copy link" gives the confirmed values and the pace (${copied.replace(/^.*#/, "#")})`);
  // The note that gives the link keeps it inside its box (the link wraps).
  await waitFor("link: the copied link is said", 5, () => page.evaluate(() => document.getElementById("message").textContent.includes("#v=")));
  const note = await page.evaluate(() => {
    const m = document.getElementById("message"), column = document.getElementById("screen-column").getBoundingClientRect();
    return {scroll: m.scrollWidth, width: m.clientWidth, right: m.getBoundingClientRect().right, column: column.right};
  });
  check(note.scroll <= note.width && note.right <= note.column, `laptop: the copied link fits its note (${JSON.stringify(note)})`);
  await page.keyboard.press("Escape");
  await ended(page);
  const ending = await page.textContent("#ended-text");
  const endBox = await box(page, "#ended");
  check(/finished/.test(ending) && endBox.y + endBox.height <= 768, `laptop: the end is explained in the first view ("${ending}")`);
  await axeClean(page, "on a laptop at the end");
  if (args.shots) await page.screenshot({path: path.join(args.shots, "laptop-end.png")});
  const first = await printoutBytes(page);
  check(first.equals(expected), "link: the printout equals the one of the same values typed");

  await page.evaluate(() => window.watchTitle());
  await page.click("#again");
  await waitFor("a second run starts", 10, () => page.evaluate(() => window.slidercrank.status === null));
  const kept = await page.evaluate(() => document.getElementById("printout").textContent);
  check(kept === expectedText, "again: the first printout stays in the panel when a new run starts");
  await titleShown(page, "again: the title of the new run is shown");
  await page.keyboard.press("Enter");
  await sleep(3500);
  await page.keyboard.press("Enter");
  await sleep(300);
  await page.keyboard.press("Enter");
  await printed(page, 2 * expected.length, "again: the second printout is complete");
  const both = await printoutBytes(page);
  check(both.equals(Buffer.concat([expected, expected])), "again: the second printout is appended to the first, as a printer file keeps them");
  check((await page.$$("#plots .plot")).length === 8, "again: the plots of both reports");
  await page.keyboard.press("Escape");
  await ended(page);

  // A new link after the end starts a run of its own: the guide's example,
  // a report long enough for several printed pages.
  const longValues = args["long-values"].split(" "), longPrintout = fs.readFileSync(args["long-printout"]);
  await page.evaluate((h) => {
    window.watchTitle();
    location.hash = h;
  }, `#v=${longValues.join(",")}`);
  await waitFor("a run of the new link starts", 10, () => page.evaluate(() => window.slidercrank.status === null));
  await titleShown(page, "link: the title of the new link's run is shown");
  await page.keyboard.press("Enter");
  await sleep(3500);
  await page.keyboard.press("Enter");
  // The print question's first line, in yellow at (20, 40), ends the motion.
  await waitFor("the example's motion ends at the print question", 30, async () => {
    const rgba = await canvasPixels(page);
    let yellow = 0;
    for (let y = 38; y < 48; ++y)
      for (let x = 20; x < 230; ++x) yellow += rgba[(y * W + x) * 4] === 0xFF && rgba[(y * W + x) * 4 + 2] === 0x55;
    return yellow > 100;
  });
  await page.keyboard.press("Enter");
  const all = Buffer.concat([expected, expected, longPrintout]);
  await printed(page, all.length, "link: the example's printout is complete");
  check((await printoutBytes(page)).equals(all), "link: the example's printout follows the earlier two");

  // The print view, printed by Chromium as a PDF.
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  const pdfPath = path.join(os.tmpdir(), `slidercrank-print-${process.pid}.pdf`);
  await page.pdf({path: pdfPath, format: "A4", preferCSSPageSize: true});
  const pdfText = execFileSync("pdftotext", ["-layout", pdfPath, "-"], {encoding: "utf8"});
  if (args.shots) fs.copyFileSync(pdfPath, path.join(args.shots, "print-view.pdf"));
  fs.rmSync(pdfPath);
  const norm = (l) => l.replace(/\s+/g, " ").trim();
  const pages = pdfText.split("\f").map((p) => p.split("\n").map(norm));
  const allLines = pages.flat();
  const printedText = decode(all).replace(/\r\n/g, "\n");
  const lines = printedText.split("\n").map(norm).filter((l) => l !== "");
  const missing = lines.filter((l) => !allLines.includes(l));
  check(missing.length === 0, `print view: the PDF holds every printout line (${lines.length - missing.length} of ${lines.length})`);
  // Every block (a separator and five lines) on one page; the plots after the legend.
  const blocks = printedText.split(/\n(?=-{70}\n)/).map((b) => b.split("\n").map(norm).filter((l) => l !== ""));
  const whole = blocks.every((b) => pages.some((p) => b.every((l) => p.includes(l))));
  check(whole && pages.length > 4, `print view: no block is split across the ${pages.length} pages`);
  // Each report under a header with its values and when it was printed;
  // every page dated and numbered.
  const heads = allLines.filter((l) => /^Report \d of 3, printed \d{4}-\d\d-\d\d \d\d:\d\d$/.test(l));
  check(heads.length === 3 && allLines.includes(values.map((v, i) => `${"OA AB R FI1o FI2 AM G E t dt".split(" ")[i]}=${v}`).join(" ")) &&
        allLines.includes(longValues.map((v, i) => `${"OA AB R FI1o FI2 AM G E t dt".split(" ")[i]}=${v}`).join(" ")),
        `print view: a header with its values over each report (${heads.length} of 3)`);
  const printedPages = pages.filter((p) => p.some((l) => l !== ""));  // the text ends with a page break
  const numbered = printedPages.filter((p, i) => p.includes(`page ${i + 1} of ${printedPages.length}`));
  const dated = printedPages.filter((p) => p.some((l) => /slidercrank: printout of LPT1\.PRN \d{4}-\d\d-\d\d \d\d:\d\d$/.test(l)));
  check(numbered.length === printedPages.length && dated.length === printedPages.length,
        `print view: every page dated (${dated.length}) and numbered (${numbered.length}) of ${printedPages.length}`);
  const legendPage = pages.findIndex((p) => p.some((l) => l.startsWith("Vcx1,Vcy1")));
  const plotPage = pages.findIndex((p) => p.some((l) => l.includes("Velocity and acceleration of B and M")));
  check(legendPage >= 0 && plotPage > legendPage, "print view: the plots follow the report");
  await page.close();
}

// Links that are not such links type nothing and say why; a comma in a
// typed value ends the run with the hint about the point.
// Whether the canvas shows the dialog waiting at its first value with
// nothing typed: the prompt, the cursor's cell (blinking) and blanks after it.
async function dialogWaitsEmpty(page) {
  const rows = fs.readFileSync(args.dialog, "utf8").split("\n").slice(0, ROWS);
  let input = ROWS - 1;
  while (input > 0 && rows[input] === "") --input;
  const rgba = await canvasPixels(page);
  let same = rowShows(rgba, input, rows[input], false);
  for (let r = 0; r < input; ++r) same &&= rowShows(rgba, r, rows[r], true);
  for (let col = cp866(rows[input]).length + 1; col < COLS; ++col) same &&= cellShows(rgba, col, input, 0x20);
  return same;
}

async function malformedLink() {
  for (const [hash, why] of [["#v=1,2,3", /ten values.*it has 3/], ["#v=1,2,0.2,0.5,-0.2,1.5,0.1,1,0.5,abc", /value 10 .*"abc"/],
                             ["#v=1,2,0.2,0.5,-0.2,1.5,0.1,1,0.5,0.1&pace=fast", /pace=/]]) {
    const {page} = await openPage(browser, url + hash, {viewport: {width: 1024, height: 700}});
    await titleShown(page);
    const message = await page.textContent("#message");
    check(/types nothing/.test(message) && why.test(message), `malformed link ${hash}: says why ("${message}")`);
    if (hash === "#v=1,2,3") {
      await page.keyboard.press("Enter");
      await sleep(3000);
      check(await dialogWaitsEmpty(page), "malformed link: the dialog waits at its first value with nothing typed");
      await page.keyboard.type("1,5");
      await page.keyboard.press("Enter");
      await ended(page);
      const ending = await page.textContent("#ended-text");
      check(/106/.test(ending) && /not a comma/.test(ending) && /ю/.test(ending), `106 explained with the comma hint ("${ending.slice(0, 60)}...")`);
    }
    await page.close();
  }
}

// Links that the program would refuse or end with a fault type nothing and
// say why in words; ?v= is a link as #v= is, and blanks around its values
// are the program's to skip.
async function checkedLinks() {
  const set = (i, v) => values.map((x, k) => (k === i ? v : x)).join(",");
  await Promise.all([[`#v=${set(0, "2")}`, /broken.*OA must be less than AB; ask for a new link/],
                     [`?v=${set(5, "3")}`, /broken.*AM must not be greater than AB/],
                     [`#v=${set(7, "1E30")}`, /broken.*runtime error 205 \(a number grew too large/],
                     [`#v=${set(0, "")}`, /broken.*value 1 \(OA\) is empty/],
                     [`#v=${values.join(",")}&pace=0.00001`, /broken.*pace=0\.00001: expected/],
                     [`#v=${values.join(",")}&lang=de`, /broken.*lang=de: expected "ru" or "en"/]].map(async ([hash, why]) => {
    const {page} = await openPage(browser, url + hash, {viewport: {width: 1024, height: 700}});
    await titleShown(page);
    await waitFor(`link ${hash}: refused`, 10, async () => why.test((await page.textContent("#message")) || ""));
    await page.keyboard.press("Enter");
    await sleep(3000);  // the dialog's pause: then its first prompt, and nothing typed after it
    const empty = await dialogWaitsEmpty(page);
    const message = await page.textContent("#message");
    check(empty && why.test(message),
          `link ${hash.slice(0, 24)}...: refused in words, nothing typed ("${message.slice(0, 90)}...")`);
    await page.close();
  }));
  // ?v= with blanks around the values types the set and prints what it prints.
  const spaced = values.map((v, i) => (i % 2 ? ` ${v}` : `${v}%20%20`)).join(",");
  const {page} = await openPage(browser, `${url}?v=${spaced}`, {viewport: {width: 1024, height: 700}});
  await titleShown(page);
  await page.keyboard.press("Enter");
  await sleep(3500);
  await page.keyboard.press("Enter");
  await sleep(300);
  await page.keyboard.press("Enter");
  await printed(page, expected.length, "?v= with blanks: the printout is complete");
  check((await printoutBytes(page)).equals(expected), "?v= with blanks: types the values, the printout is the desktop's");

  // The page's checks and the program agree on every text of the table.
  const verdicts = fs.readFileSync(args.verdicts, "utf8").trim().split("\n").map((l) => l.split("\t"));
  const mine = await page.evaluate(async ([rows, set]) => {
    const tools = await scModule.tools();
    return rows.map(([kind, v]) => {
      if (kind === "pace") return tools.checkSetting("pace", v).why || "";
      return tools.checkValues(set.map((x, k) => (k === 6 ? v : x))).error || "";
    });
  }, [verdicts, values]);
  const disagree = verdicts.filter(([kind, v, status, why], i) =>
    kind === "pace" ? (status === "2") !== (mine[i] !== "") || (status === "2" && why !== mine[i])
                    : (status === "106") !== (mine[i] === "number"));
  check(disagree.length === 0, `link checks agree with the program on ${verdicts.length} texts` +
        (disagree.length ? `; not on ${JSON.stringify(disagree)}` : ""));

  // A report without the display: the printer's bytes, a fault with its
  // code and place, and a run that never ends stopped at once.
  const outcomes = await page.evaluate(async ([ok, fault, endless]) => {
    const run = (texts) => scModule.report(texts).done;
    const a = await run(ok), b = await run(fault);
    const long = scModule.report(endless);
    await new Promise((r) => setTimeout(r, 500));
    const asked = performance.now();
    long.stop();
    const c = await long.done;
    return [{status: a.status, printout: Array.from(a.printout)}, {status: b.status, code: b.code, where: b.where,
            report: b.report}, {status: c.status, ms: performance.now() - asked}];
  }, [values, values.map((x, k) => (k === 7 ? "1E30" : x)), [...values.slice(0, 7), "0", "1e38", "0.1"]]);
  check(outcomes[0].status === "complete" && Buffer.from(outcomes[0].printout).equals(fs.readFileSync(args["printout-ru"])),
        "hidden report: complete, the very bytes the printer gets (in Russian, a module's own language)");
  check(outcomes[1].status === "fault" && outcomes[1].code === 205 && /^[0-9A-F]{4}:[0-9A-F]{4}$/.test(outcomes[1].where) &&
        outcomes[1].report === `Runtime error 205 at ${outcomes[1].where}.`, `hidden report: a fault with its code and place (${outcomes[1].report})`);
  check(outcomes[2].status === "stopped" && outcomes[2].ms < 1000,
        `hidden report: a run that never ends is stopped (${outcomes[2].ms.toFixed(0)} ms after stop())`);
  await page.close();
}

// A printout of 10^4 blocks in a run, and 10^4 more after Start again: the
// run goes on to its final question, the printer file, the panel and the
// plots hold all of it. The page's clock is Playwright's, run fast: the
// 4 x 10^4 frames of each animation take no real time of their own (and,
// the screen hidden, no drawing of the page either).
async function longPrintout() {
  // A browser of its own, so that its long tasks never hold the other
  // tests' pages up.
  const own = await chromium.launch(launchOptions);
  try {
    await longPrintoutIn(own);
  } finally {
    await own.close();
  }
}
async function longPrintoutIn(browser) {
  const page = await browser.newPage({viewport: {width: 800, height: 600}});
  page.on("pageerror", (e) => check(false, `long printout: no error on the page: ${e.message}`));
  await page.clock.install();
  await page.goto(`${url}#v=${args["huge-values"].split(" ").join(",")}&pace=1000`, kNavigation);
  await page.addStyleTag({content: "#screen { opacity: 0; }"});
  const one = fs.readFileSync(args["huge-printout"]);
  const blocks = (one.toString("latin1").match(/^-{70}\r$/gm) || []).length;
  for (let run = 1; run <= 2; ++run) {
    // The title's frame (its corners lit), once the run's module is there:
    // that takes real time, which the page's clock does not stand for.
    await waitFor(`long printout, run ${run}: the title`, 60, async () => {
      await page.clock.runFor(500);
      return page.evaluate(() => {
        const d = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 350).data;
        return [0, 4 * 639, 4 * 640 * 349, 4 * (640 * 350 - 1)].every((i) => (d[i] | d[i + 1] | d[i + 2]) !== 0);
      });
    });
    await page.keyboard.press("Enter");
    await page.clock.runFor(6000);  // the dialog's pause and the link's values
    await page.keyboard.press("Enter");  // all correct
    await page.clock.runFor(100);
    await page.keyboard.press("Enter");  // print, as soon as the question comes
    let size = 0;
    for (let i = 0; i < 200 && size < run * one.length; ++i) {
      await page.clock.runFor(20000);
      size = await page.evaluate(() => window.slidercrank.printout().length);
      if (await page.evaluate(() => window.slidercrank.status !== null)) break;
    }
    await page.clock.runFor(2000);  // the panel's last update, read in parts
    await waitFor(`long printout, run ${run}: the panel counts every block`, 60, async () => {
      await page.clock.runFor(500);
      return (await page.textContent("#block-count")) === `${run * blocks} blocks`;
    });
    const state = await page.evaluate(() => ({
      status: window.slidercrank.status, shown: document.getElementById("printout").textContent.length,
      count: document.getElementById("block-count").textContent, titles: [...document.querySelectorAll("#plots h2")].map((h) => h.textContent),
    }));
    // Megabytes: compared by their digests, and the panel's text by its
    // length (a character a byte, CR LF shown as one line end).
    const all = Buffer.concat(Array(run).fill(one));
    const digest = await page.evaluate(async () => {
      const d = await crypto.subtle.digest("SHA-256", window.slidercrank.printout());
      return Array.from(new Uint8Array(d), (b) => b.toString(16).padStart(2, "0")).join("");
    });
    const same = digest === crypto.createHash("sha256").update(all).digest("hex");
    const lineEnds = (all.toString("latin1").match(/\r\n/g) || []).length;
    check(state.status === null && same && state.count === `${run * blocks} blocks` &&
          state.shown === all.length - lineEnds && state.titles.length === run &&
          state.titles.every((t) => t === `Report ${state.titles.indexOf(t) + 1}: ${blocks} steps against t`),
          `long printout, run ${run}: ${run * blocks} blocks printed, shown and plotted, the run at its final question ` +
          `(${JSON.stringify({...state, same})})`);
    await page.keyboard.press("Escape");
    await page.clock.runFor(3000);
    check(await page.evaluate(() => window.slidercrank.status) === 1, `long printout, run ${run}: ends with status 1`);
    if (run === 1) {
      await page.click("#again");
    }
  }
  await page.close();
}

// The one-file page opened from disk runs a pass; index.html from disk says
// what to do instead.
async function fromDisk() {
  let {page} = await openPage(browser, "file://" + path.join(args.web, "index.html"));
  await waitFor("index.html from disk says what to use", 10,
                async () => /slidercrank\.html/.test((await page.textContent("#message")) || ""));
  await page.close();
  ({page} = await openPage(browser, "file://" + path.join(args.web, "slidercrank.html")));
  await titleShown(page, "slidercrank.html from disk: the title is shown");
  await page.keyboard.press("Enter");
  for (const v of values) {
    await page.keyboard.type(v);
    await page.keyboard.press("Enter");
  }
  await page.keyboard.press("Enter");
  await sleep(300);
  await page.keyboard.press("Enter");
  await printed(page, expected.length, "slidercrank.html: the printout is complete");
  check((await printoutBytes(page)).equals(expected), "slidercrank.html from disk: a pass prints the desktop's bytes");
  await page.close();
}

// After a first visit the page works with its server gone.
async function offline() {
  const own = await startServer(args.web);
  const {page} = await openPage(browser, own.url);
  await titleShown(page);
  await waitFor("the service worker controls the page", 15,
                () => page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)));
  own.server.kill();
  await page.evaluate(() => { window.titleMs = undefined; });
  await page.reload();
  await titleShown(page, "offline: the title is shown after a reload without the server");
  check(await page.evaluate(() => document.getElementById("message").hidden), "offline: no message of a failed load");
  // Only the page's language's words came with it; the other's come from
  // the worker's cache when the Language control chooses it.
  const before = await page.evaluate(() => Object.keys(scWords).join(" "));
  await page.selectOption("#language", "ru");
  await waitFor("offline: the page switches to Russian", 10, () => page.evaluate(() => document.documentElement.lang === "ru"));
  const guide = await page.textContent("#guide summary");
  check(before === "en" && /^Справка/.test(guide), `offline: the Russian words come when chosen (${before} at first; "${guide}")`);
  await page.close();
}

// A new build is seen: a page served from files a day old (which a browser
// may keep without asking the server again), then the files updated to a
// new build: a new visit shows the new build, and the page still open is
// told that it is ready.
async function updatedBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "slidercrank-build-"));
  fs.cpSync(args.web, dir, {recursive: true});
  const dayAgo = new Date(Date.now() - 24 * 3600 * 1000);
  for (const f of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, f), dayAgo, dayAgo);
  const own = await startServer(dir);
  const context = await browser.newContext();
  try {
    const first = await context.newPage();
    await first.goto(own.url, kNavigation);
    await waitFor("updates: the service worker controls the page", 15,
                  () => first.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)));
    const old = await first.evaluate(() => window.slidercrank.build);
    const next = "0123456789ab";
    for (const f of ["index.html", "sw.js"]) {
      const file = path.join(dir, f);
      fs.writeFileSync(file, fs.readFileSync(file, "utf8").split(old).join(next));
    }
    const again = await context.newPage();
    await again.goto(own.url, kNavigation);
    const seen = await again.evaluate(() => window.slidercrank.build);
    check(/^[0-9a-f]{12}$/.test(old) && seen === next, `updates: a new visit shows the new build (${old}, then ${seen})`);
    await waitFor("updates: the open page is told that a new version is ready", 15,
                  () => first.evaluate(() => window.slidercrank.newBuild === true));
    check(/new version of this page is ready/.test(await first.textContent("#message")),
          "updates: the open page says that a new version is ready");
  } finally {
    await context.close();
    own.server.kill();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The pace control, chosen at the title, holds for the animation: at 4
// frames a second it lasts as the headless run's virtual time says.
async function paced() {
  const {page} = await openPage(browser, url, {viewport: {width: 1024, height: 700}});
  await titleShown(page);
  await page.selectOption("#pace", "4");
  await page.focus("#screen");
  await page.keyboard.press("Enter");
  for (const v of values) {
    await page.keyboard.type(v);
    await page.keyboard.press("Enter");
  }
  await sleep(2500);  // the dialog's pause, then the confirmation is asked
  await page.keyboard.press("Enter");
  const start = Date.now();
  await waitFor("paced: the print question", 30, async () => equalsQuestion(await canvasPixels(page)) === 0);
  const took = Date.now() - start, want = Number(args["paced-ms"]);
  check(took >= 0.9 * want && took <= want + 2500, `paced: the animation at 4 frames/s takes ${took} ms (${want} ms headless)`);
  await page.close();
}

// The overlay over a run that never shows a frame (E = 0 to t = 10^38),
// from a link: the page answers at once while the overlay looks over the
// run, and the Stop key ends it.
async function overlayStopped() {
  const link = "#v=1,2,0.2,0.5,-0.2,1.5,0.1,0,1e38,0.1&vectors=both";
  const {page} = await openPage(browser, url + link, {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true});
  await titleShown(page, "overlay stop: the title is shown");
  await page.keyboard.press("Enter");  // the title waits for it; the link types the rest
  await sleep(3500);
  await page.keyboard.press("Enter");
  await sleep(1000);
  // The page's own timers and the test's calls are answered within a second.
  let slowest = 0;
  for (let i = 0; i < 10; ++i) {
    const start = Date.now();
    const late = await page.evaluate(() => new Promise((r) => {
      const asked = performance.now();
      setTimeout(() => r(performance.now() - asked), 0);
    }));
    slowest = Math.max(slowest, late, Date.now() - start);
    await sleep(100);
  }
  check(await page.evaluate(() => window.slidercrank.status === null), "overlay stop: the run goes on");
  check(slowest < 1000, `overlay stop: the page answers while the overlay looks over the run (slowest ${slowest.toFixed(0)} ms)`);
  const took = await page.evaluate(() => new Promise((r) => {
    const asked = performance.now();
    document.querySelector('#keypad button[data-key="Break"]').click();
    const poll = () => (window.slidercrank.status !== null ? r(performance.now() - asked) : setTimeout(poll, 1));
    poll();
  }));
  check(await page.evaluate(() => window.slidercrank.status) === 255, "overlay stop: the Stop key ends the run with 255");
  check(took < 1000, `overlay stop: ended ${took.toFixed(0)} ms after the Stop key`);
  await page.close();
}

// Pause, Step and Resume hold the animation, show one more frame and let it
// go on: the pictures shown are those of the same run not held, its end and
// printout too. At 4 frames a second, each picture recorded as it is shown.
async function held() {
  const pictures = async (hold) => {
    const {page} = await openPage(browser, url + `#v=${values.join(",")}&pace=4`);
    await titleShown(page, "held: the title is shown");
    await page.keyboard.press("Enter");
    await sleep(3500);
    await page.evaluate(() => {
      const context = document.getElementById("screen").getContext("2d");
      window.pictures = [];
      let last = -1;
      const poll = () => {
        const d = new Uint32Array(context.getImageData(0, 0, 640, 350).data.buffer);
        let h = 2166136261;
        for (let i = 0; i < d.length; ++i) h = Math.imul(h ^ d[i], 16777619) >>> 0;
        if (h !== last) window.pictures.push(h), last = h;
        if (window.slidercrank.status === null) requestAnimationFrame(poll);
      };
      poll();
    });
    await page.keyboard.press("Enter");
    const count = () => page.evaluate(() => window.pictures.length);
    if (hold) {
      await sleep(1200);
      await page.click("#hold");
      await sleep(300);
      const holding = await count();
      await sleep(1000);
      check(await count() === holding, "held: Pause holds the picture");
      await page.click("#step");
      await waitFor("held: Step shows one more picture", 5, async () => (await count()) > holding);
      await sleep(1000);
      check(await count() === holding + 1, "held: after Step the picture is held again");
      await page.click("#resume");
    }
    await waitFor("held: the print question", 30, async () => equalsQuestion(await canvasPixels(page)) === 0);
    await page.keyboard.press("Enter");
    await printed(page, expected.length, "held: the printout is complete");
    await page.keyboard.press("Escape");
    await ended(page);
    const shown = await page.evaluate(() => window.pictures);
    const status = await page.evaluate(() => window.slidercrank.status), printout = await printoutBytes(page);
    await page.close();
    return {shown, status, printout};
  };
  const [free, heldRun] = await Promise.all([pictures(false), pictures(true)]);
  check(heldRun.shown.length > 3 && heldRun.shown.join() === free.shown.join(),
        `held: the pictures shown are those of the run not held (${heldRun.shown.length} and ${free.shown.length})`);
  check(heldRun.status === 1 && free.status === 1, "held: both runs end with status 1");
  check(heldRun.printout.equals(expected) && free.printout.equals(expected), "held: both printouts are the headless run's");
}

// Ends that the page explains: the stop key at the title (255); an overflow
// in the motion's computation (205), a fault deep in the kinematics.
async function faults() {
  let {page} = await openPage(browser, url, {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true});
  await titleShown(page);
  await page.tap('#keypad button[data-key="Break"]');
  await ended(page);
  check(await page.evaluate(() => window.slidercrank.status) === 255, "stop key: status 255 at the title");
  check(/Ctrl\+Break/.test(await page.textContent("#ended-text")), "stop key: the end says the program was stopped");
  await page.close();
  let out;
  ({page, console: out} = await openPage(browser, url));
  await titleShown(page);
  await page.keyboard.press("Enter");
  for (const v of [...values.slice(0, 7), "1E30", ...values.slice(8)]) {
    await page.keyboard.type(v);
    await page.keyboard.press("Enter");
  }
  await page.keyboard.press("Enter");
  await ended(page);
  check(await page.evaluate(() => window.slidercrank.status) === 205, "overflow: status 205 with E=1E30");
  check(out.some((l) => /^Runtime error 205 at [0-9A-F]{4}:[0-9A-F]{4}\.$/.test(l.trim())), "overflow: the report on the standard output");
  check(/205.*too large/.test(await page.textContent("#ended-text")), "overflow: the end says what it means");
  await page.close();

  // Reports written while the graphics screen is shown are drawn on it, at
  // the cell where the dialog left the cursor (column 1, row 17): a fault
  // before the first frame (R = 3e7), and Ctrl+C at the print question over
  // the question's very pixels.
  for (const [name, typed, finish, status, over] of [
    ["a fault before the first frame", [...values.slice(0, 2), "3e7", ...values.slice(3)], null, 207, null],
    ["Ctrl+C at the print question", values, "Control+C", 255, expectedQuestion],
  ]) {
    ({page, console: out} = await openPage(browser, url));
    await titleShown(page);
    await page.keyboard.press("Enter");
    for (const v of typed) {
      await page.keyboard.type(v);
      await page.keyboard.press("Enter");
    }
    await page.keyboard.press("Enter");
    if (finish) {
      await waitFor(`${name}: the print question`, 30, async () => equalsQuestion(await canvasPixels(page)) === 0);
      await page.keyboard.press(finish);
    }
    await ended(page);
    check(await page.evaluate(() => window.slidercrank.status) === status, `${name}: status ${status}`);
    const report = out.map((l) => l.trim()).find((l) => /^(Runtime error \d{3} at [0-9A-F]{4}:[0-9A-F]{4}\.|\^C)$/.test(l));
    check(report !== undefined, `${name}: the report on the standard output`);
    const rgba = await canvasPixels(page);
    check(report !== undefined && rowShows(rgba, 16, report, false), `${name}: the report is drawn on the canvas at row 17`);
    if (over) {
      let outside = 0;
      for (let p = 0; p < W * H; ++p) {
        const inReport = Math.floor(p / W) >= 16 * CH && Math.floor(p / W) < 17 * CH && p % W < report.length * CW;
        if (!inReport && (rgba[4 * p] !== over[3 * p] || rgba[4 * p + 1] !== over[3 * p + 1] || rgba[4 * p + 2] !== over[3 * p + 2]))
          ++outside;
      }
      check(outside === 0, `${name}: the rest of the canvas is the page it was written on (${outside} pixels differ)`);
    }
    await page.close();
  }
}

// The benchmark of the printer panel (--bench VALUES --bench-printout FILE
// [--throttle N]): the animation at the page's fastest pace, then, with the
// CPU slowed N times (4: a cheap phone) through the DevTools protocol, the
// printout: how long after its last block the panel and the plots show all
// of it, how many updates that took, and the page's longest main-thread
// task (longtask entries) while it printed. Figures, not checks.
async function printerBench() {
  const want = fs.statSync(args["bench-printout"]).size;
  const blocks = (fs.readFileSync(args["bench-printout"], "latin1").match(/^-{70}\r$/gm) || []).length;
  const {page} = await openPage(browser, `${url}#v=${args.bench.split(" ").join(",")}&pace=1000`,
                                {viewport: {width: 1366, height: 768}});
  await titleShown(page);
  await page.keyboard.press("Enter");
  await sleep(3500);
  await page.keyboard.press("Enter");  // all correct: the animation
  await waitFor("bench: the print question", 900, async () => page.evaluate(() => {  // drawn in yellow at (20, 40)
    const d = document.getElementById("screen").getContext("2d").getImageData(20, 38, 210, 10).data;
    let n = 0;
    for (let k = 0; k < d.length; k += 4) n += d[k] === 0xFF && d[k + 2] === 0x55;
    return n > 100;
  }));
  const cdp = await page.context().newCDPSession(page);
  const rate = Number(args.throttle || 4);
  await cdp.send("Emulation.setCPUThrottlingRate", {rate});
  await page.evaluate(([size, n]) => {
    const size_ = () => (window.scModule ? scModule.printerFile.size : window.slidercrank.printout().length);
    window.bench = {tasks: [], lastBlock: null, shown: null, updates: 0};
    new PerformanceObserver((l) => l.getEntries().forEach((e) => window.bench.tasks.push(e.duration)))
      .observe({type: "longtask", buffered: false});
    new MutationObserver(() => ++window.bench.updates).observe(document.getElementById("printout"), {childList: true});
    const poll = () => {
      const b = window.bench, now = performance.now();
      if (b.lastBlock === null && size_() >= size) b.lastBlock = now;
      const title = [...document.querySelectorAll("#plots h2")].map((h) => h.textContent).join();
      if (b.lastBlock !== null && document.getElementById("block-count").textContent === `${n} blocks` &&
          title.includes(`: ${n} steps`)) {
        b.shown = now;
        return;
      }
      setTimeout(poll, 50);
    };
    window.bench.start = performance.now();
    poll();
  }, [want, blocks]);
  await page.keyboard.press("Enter");  // print
  await waitFor("bench: the printout shown", 600, () => page.evaluate(() => window.bench.shown !== null));
  const b = await page.evaluate(() => window.bench);
  const over = b.tasks.filter((t) => t > 100).length;
  console.log(`bench at ${rate}x CPU: ${blocks} blocks (${want} bytes) printed in ${((b.lastBlock - b.start) / 1000).toFixed(2)} s; ` +
              `in the panel and the plots ${((b.shown - b.lastBlock) / 1000).toFixed(2)} s after the last block, ` +
              `${b.updates} panel updates; main-thread tasks over 50 ms: ${b.tasks.length}, over 100 ms: ${over}, ` +
              `longest ${Math.max(0, ...b.tasks).toFixed(0)} ms`);
  await page.close();
}

// --- Reaching the page: the keyboard, the layouts, a class's network, less
// motion.

// The dialog's rows as the headless run showed them at its first line read.
function dialogRows() {
  const rows = fs.readFileSync(args.dialog, "utf8").split("\n").slice(0, ROWS);
  let input = ROWS - 1;
  while (input > 0 && rows[input] === "") --input;
  return {rows, input};
}
// Whether the canvas shows the dialog waiting at its first value with
// `typed` typed (the cursor's cell blinks; blanks after it).
async function dialogShows(page, typed = "") {
  const {rows, input} = dialogRows();
  const rgba = await canvasPixels(page);
  let same = rowShows(rgba, input, rows[input] + typed, false);
  for (let r = 0; r < input; ++r) same &&= rowShows(rgba, r, rows[r], true);
  for (let col = cp866(rows[input] + typed).length + 1; col < COLS; ++col) same &&= cellShows(rgba, col, input, 0x20);
  return same;
}
const inView = (b, w, h) => b !== null && b.width > 0 && b.x >= 0 && b.y >= 0 && b.x + b.width <= w + 0.5 && b.y + b.height <= h + 0.5;

// During a run Tab and Shift+Tab go through every control and back into
// the screen, as on any page; the program never sees them.
async function keyboard() {
  const {page} = await openPage(browser, url, {viewport: {width: 1366, height: 768}});
  await titleShown(page);
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    const style = getComputedStyle(e);
    return {id: e.id || (e.dataset && e.dataset.key ? "key " + e.dataset.key : e.tagName.toLowerCase() + ":" + e.textContent.trim().slice(0, 20)),
            ring: style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2};
  });
  // The skip link comes before the screen and goes to the controls without
  // changing the address.
  await page.keyboard.press("Shift+Tab");
  const skip = await focused();
  await page.keyboard.press("Enter");
  const after = await focused();
  check(skip.id === "skip" && skip.ring && after.id === "keys-toggle" && await page.evaluate(() => location.hash === ""),
        `keyboard: the skip link (${skip.id}) goes to the first control (${after.id})`);
  await page.keyboard.press("Enter");  // the on-screen keys, from the keyboard: the focus stays
  check(await page.evaluate(() => !document.getElementById("keypad").hidden) && (await focused()).id === "keys-toggle",
        "keyboard: Keys shows the on-screen keys and keeps the focus");
  await page.focus("#screen");
  await page.keyboard.press("Enter");  // the title ends; the dialog asks after its pause
  await waitFor("keyboard: the dialog waits for the first value", 10, () => dialogShows(page));
  // Around the page and back: every control once, each with its ring.
  const seen = [];
  for (let i = 0; i < 80; ++i) {
    await page.keyboard.press("Tab");
    const f = await focused();
    if (f.id === "screen") break;
    if (!f.id.startsWith("body:") && f.id !== "skip") seen.push(f);
  }
  const want = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "-", "E", "Backspace", "Escape", "Enter", "Break"]
    .map((k) => "key " + k).concat(["keys-toggle", "fullscreen", "hold", "step", "resume", "pace", "vectors", "paths", "copy-link", "read-values",
                                    "printout", "download-raw", "download-text", "print", "example"]);
  const ids = seen.map((f) => f.id);
  const missing = want.filter((w) => !ids.includes(w));
  check(missing.length === 0 && ids.filter((i) => i.startsWith("summary:")).length === 3,
        `keyboard: Tab reaches every control during a run (${seen.length} stops; missing: ${missing.join(", ") || "none"})`);
  const ringless = seen.filter((f) => !f.ring).map((f) => f.id);
  check(ringless.length === 0, `keyboard: each control shows a focus ring (without: ${ringless.join(", ") || "none"})`);
  check(await dialogShows(page), "keyboard: the program saw none of the Tabs (the dialog waits as before)");
  // Shift+Tab from the first control goes back past the keys into the screen.
  await page.focus("#keys-toggle");
  let back = 0;
  for (; back < 30 && (await focused()).id !== "screen"; ++back) await page.keyboard.press("Shift+Tab");
  check(back === 18, `keyboard: Shift+Tab from the first control reaches the screen past the 17 keys (${back} presses)`);
  await page.keyboard.type("1");
  await waitFor("keyboard: back in the screen, a key types into the program", 5, () => dialogShows(page, "1"));
  await page.close();
}

// The lines of the screen's text mirror as a screen reader finds them: the
// accessibility tree's log "Что говорит экран" (What the screen says), each line's text, and
// how the log is spoken.
async function mirrorLines(cdp) {
  const {nodes} = await cdp.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const log = nodes.find((n) => n.role?.value === "log" && n.name?.value === "Что говорит экран");
  if (!log) return {lines: [], live: null};
  const textOf = (n) => !n ? "" : n.role?.value === "StaticText" ? n.name?.value ?? "" : (n.childIds ?? []).map((c) => textOf(byId.get(c))).join("");
  return {lines: (log.childIds ?? []).map((c) => textOf(byId.get(c))),
          live: (log.properties ?? []).find((p) => p.name === "live")?.value?.value ?? null};
}

// A dialog pass heard through the mirror, in a browser whose first language
// is Russian: the title screen, each prompt,
// a typed value, a rule message, the confirmation, the animation's title,
// the print question and, asked for, the value strip; the line under the
// screen follows the typing.
async function mirror() {
  const {page} = await openPage(browser, url, {viewport: {width: 1366, height: 768}, locale: "ru-RU"});
  const cdp = await page.context().newCDPSession(page);
  const heard = [];
  let live = null;
  const listen = async () => {
    const got = await mirrorLines(cdp);
    live = got.live;
    // The log keeps its last lines: each new one once, in order.
    let from = 0;
    while (from < got.lines.length && heard.slice(-got.lines.length + from).join("\n") !== got.lines.slice(0, got.lines.length - from).join("\n")) ++from;
    for (const l of got.lines.slice(got.lines.length - from)) heard.push(l);
    return got.lines;
  };
  const hears = (what, line) => waitFor(`mirror: ${what}`, 10, async () => (await listen()).includes(line));
  const shows = (what, line) => waitFor(`magnifier: ${what}`, 5, async () => (await page.textContent("#magnifier")) === line);
  await titleShown(page);
  await hears("the title screen", "1993");
  await page.keyboard.press("Enter");
  await hears("the first prompt", "Длину стержня OA, OA=");
  await page.keyboard.type("1");
  await shows("the prompt with what is typed", "Длину стержня OA, OA=1");
  await page.keyboard.press("Enter");
  await hears("the value typed, with its prompt", "Длину стержня OA, OA=1");
  await page.keyboard.type("0.5");
  await page.keyboard.press("Enter");
  await hears("a rule message", "ОШИБКА, ОА должно бать < АВ");
  await hears("the dialog again", "Длину стержня OA, OA=");
  for (const v of values) {
    await page.keyboard.type(v);
    await page.keyboard.press("Enter");
    await sleep(50);
  }
  await hears("the confirmation", "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>");
  await shows("the confirmation", "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>");
  await page.keyboard.press("Enter");
  await hears("the animation's title", "Кривошипно-шатунный механизм");
  await hears("the print question", "ДА-<ENTER> , НЕТ-<ESC>");
  await shows("the print question", "Будете печатать результаты Вычислений на принтере ? ДА-<ENTER> , НЕТ-<ESC>");
  await page.click("#read-values");
  await waitFor("mirror: the value strip on request", 5, async () => (await listen()).some((l) => /^Vb= -?\d+\.\d\d Wb=/.test(l)));
  await listen();
  const order = ["1993", "Длину стержня OA, OA=", "Длину стержня OA, OA=1", "Длину стержня AB, AB=0.5", "ОШИБКА, ОА должно бать < АВ",
                 `Шаг изменения времени дельтаt, dt=${values[9]}`, "ВСЕ ВЕРНО ? , ДА-<ENTER>,НЕТ-<ESC>", "Кривошипно-шатунный механизм",
                 "Будете печатать результаты", "Вычислений на принтере ?", "ДА-<ENTER> , НЕТ-<ESC>"];
  const at = order.map((l) => heard.indexOf(l));
  check(at.every((i, k) => i >= 0 && (k === 0 || i > at[k - 1])), `mirror: the dialog pass heard line by line, in order (${at.join(" ")})`);
  const langs = await page.$$eval("#mirror p", (ps) => [...new Set(ps.map((p) => p.lang))].join(" "));
  check(live === "polite" && langs === "ru", `mirror: spoken politely (${live}), in the screens' language (${langs})`);
  await page.close();
}

// A phone held sideways: the keys beside the screen, the prompt and the
// keys in view together, also at the print question; full screen on a
// phone: the screen with its keys, which type; at 200% zoom the whole
// screen with its strip and the controls in view; a laptop with the keys
// shown: the end and "Start again" come into view.
const valuesLink = `#v=${values.join(",")}`;
async function phoneLandscape() {
  const link = valuesLink;
  const {page} = await openPage(browser, url + link,
                              {viewport: {width: 844, height: 390}, hasTouch: true, isMobile: true, deviceScaleFactor: 2});
  await titleShown(page);
  await page.tap('#keypad button[data-key="Enter"]');
  await sleep(3500);  // the dialog's pause; the link has typed the values
  const screen = await box(page, "#screen"), keys = await box(page, "#keypad");
  check(keys.x >= screen.x + screen.width && inView(keys, 844, 390) && inView(screen, 844, 390),
        "phone landscape: the keys beside the screen, the whole screen (its prompt) and the keys in view together");
  if (args.shots) await page.screenshot({path: path.join(args.shots, "phone-landscape.png")});
  await page.tap('#keypad button[data-key="Enter"]');  // all correct
  await waitFor("phone landscape: the print question", 30, async () => equalsQuestion(await canvasPixels(page)) === 0);
  check(inView(await box(page, "#screen"), 844, 390) && inView(await box(page, "#keypad"), 844, 390),
        "phone landscape: the print question on the screen and the keys in view together");
  await page.close();
}

async function phoneFullScreen() {
  const {page} = await openPage(browser, url, {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true, deviceScaleFactor: 2});
  await titleShown(page);
  await page.tap("#fullscreen");
  await waitFor("full screen on a phone", 5, () => page.evaluate(() => document.fullscreenElement !== null));
  const full = await page.evaluate(() => document.fullscreenElement.id);
  const [w, h] = await page.evaluate(() => [innerWidth, innerHeight]);
  check(full === "screen-column" && inView(await box(page, "#screen"), w, h) && inView(await box(page, "#keypad"), w, h),
        `full screen on a phone: the screen column (${full}) with the screen and the keys in view`);
  await page.tap('#keypad button[data-key="Enter"]');
  await waitFor("full screen: the keys type (the dialog comes)", 10, () => dialogShows(page));
  await page.tap('#keypad button[data-key="7"]');
  await waitFor("full screen: a key typed into the dialog", 5, () => dialogShows(page, "7"));
  if (args.shots) await page.screenshot({path: path.join(args.shots, "phone-fullscreen.png")});
  await page.close();
}

async function zoom200() {
  const {page} = await openPage(browser, url, {viewport: {width: 683, height: 384}, deviceScaleFactor: 2});
  await titleShown(page, "200% zoom: the title is shown");
  const controls = await page.$$eval("#controls button, #controls select", (es) => es.map((e) => {
    const b = e.getBoundingClientRect();
    return {x: b.x, y: b.y, width: b.width, height: b.height};
  }));
  check(inView(await box(page, "#screen"), 683, 384) && controls.every((b) => inView(b, 683, 384)),
        `200% zoom (1366x768 seen as 683x384): the whole screen and its ${controls.length} controls in view`);
  if (args.shots) await page.screenshot({path: path.join(args.shots, "zoom-200.png")});
  await page.close();
}

async function laptopKeysEnd() {
  const {page} = await openPage(browser, url + valuesLink, {viewport: {width: 1366, height: 768}});
  await titleShown(page);
  await page.click("#keys-toggle");
  await page.keyboard.press("Enter");
  await sleep(3500);
  for (const key of ["Enter", "Enter"]) {  // all correct; print
    await page.keyboard.press(key);
    await sleep(400);
  }
  await waitFor("laptop with keys: the final question", 30, async () => (await page.evaluate(() => window.slidercrank.printout().length)) >= expected.length);
  await sleep(500);
  await page.keyboard.press("Escape");
  await ended(page);
  await sleep(300);
  check(inView(await box(page, "#ended-text"), 1366, 768) && inView(await box(page, "#again"), 1366, 768),
        "laptop with the keys shown: the end and \"Start again\" in view");
  if (args.shots) await page.screenshot({path: path.join(args.shots, "laptop-keys-end.png")});
  await page.close();
}

// Served to a class from a laptop's address (no HTTPS, not localhost): the
// page says that it does not work offline and what does.
async function classroom() {
  const {page} = await openPage(browser, url.replace("127.0.0.1", "classroom.test"), {viewport: {width: 1024, height: 700}});
  await titleShown(page, "classroom: the title is shown");
  const said = await page.evaluate(() => ({secure: window.isSecureContext, notes: document.getElementById("notes").textContent}));
  check(!said.secure && /not kept for offline use/.test(said.notes) && /slidercrank\.html/.test(said.notes),
        `classroom: served over plain HTTP the page says what works offline ("${said.notes.slice(0, 60)}...")`);
  await page.close();
}

// Less motion asked for: the real-time pace, said; a link's pace still wins.
async function lessMotion() {
  for (const [hash, pace, noted] of [["", "realtime", true], ["#pace=10", "10", false]]) {
    const {page} = await openPage(browser, url + hash, {viewport: {width: 1024, height: 700}, reducedMotion: "reduce"});
    await titleShown(page, "less motion: the title is shown");
    const got = await page.evaluate(() => ({pace: document.getElementById("pace").value, notes: document.getElementById("notes").textContent}));
    check(got.pace === pace && /less motion/.test(got.notes) === noted,
          `less motion${hash ? " with " + hash : ""}: pace ${got.pace}${noted ? ", said" : ""}`);
    await page.close();
  }
}

if (args.bench) {
  try {
    await printerBench();
  } finally {
    await browser.close();
    server.kill();
  }
  process.exit(failures.length > 0 ? 1 : 0);
}
// The runs go on side by side: most of their time is the program's own pauses.
try {
  const guarded = (test) => test().catch((e) => check(false, `${test.name}: ${String(e.message).split("\n")[0]}`));
  const exercises = () => exerciseTests({browser, url, openPage, check, waitFor, canvasPixels, sleep, titleShown,
    dialogWaitsEmpty, startServer, decode, axeClean, navigation: kNavigation, atPrintQuestion: async (page) => equalsQuestion(await canvasPixels(page)) === 0,
    values, web: args.web, printout: args.printout, longPrintout: args["long-printout"], shots: args.shots});
  await Promise.all([wholePass, malformedNumber, phonePass, linkPass, russianPass, malformedLink, checkedLinks, longPrintout,
                     fromDisk, offline, updatedBuild, faults, paced, mirror, phoneLoad, keyboard, phoneLandscape,
                     phoneFullScreen, zoom200, laptopKeysEnd, classroom, lessMotion, exercises, overlayStopped, held]
    .filter((test) => !process.env.WEB_TEST_ONLY || process.env.WEB_TEST_ONLY.split(",").includes(test.name)).map(guarded));
} finally {
  await browser.close();
  server.kill();
}
if (failures.length > 0) {
  console.log(`FAIL: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("PASS: the web page matches the headless runs");
