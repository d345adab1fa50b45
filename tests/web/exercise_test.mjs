// Exercises in the real browser, for web_test.mjs: a link made by the
// teacher's form and answered by a student in a fresh context, broken
// exercises, variants, receipts checked by the class table, the page in a
// cross-origin frame, and the SCORM package inside scorm-again's SCORM 1.2
// runtime. The oracle is the headless desktop run's printout.
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import {createRequire} from "node:module";
import os from "node:os";
import path from "node:path";

// The blocks of a printout's text: each a map from label to printed text.
function blocksOf(text) {
  return text.split(/^-{70}\r?\n/m).slice(1).map((b) => {
    const values = {};
    for (const m of b.matchAll(/(?:^| )(\w+)=(-?[0-9]+\.[0-9]+)/gm)) values[m[1]] = m[2];
    values.lines = b.split(/\r?\n/).slice(0, 5);
    return values;
  }).filter((b) => b.t !== undefined);
}
const extreme = (blocks, label, sign) => blocks.reduce((best, b) => (sign * (+b[label] - +best[label]) > 0 ? b : best));

export async function exerciseTests(t) {
  const {browser, url, check, waitFor, sleep, titleShown, dialogWaitsEmpty, atPrintQuestion, startServer, decode, axeClean, navigation, shots} = t;
  // A page in a context of its own (a fresh browser profile).
  const open = async (address, options) => (await t.openPage(browser, address, options)).page;
  const values = t.values, receipts = [];
  const X = createRequire(import.meta.url)(path.join(t.web, "exercise_link.js"));
  const oracle = blocksOf(decode(fs.readFileSync(t.printout)));
  const atT = oracle[2], maxWm = extreme(oracle, "Wm", 1), maxVm = extreme(oracle, "Vm", 1);
  const laptop = {viewport: {width: 1366, height: 900}};
  const phone = {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true};
  const shot = (page, name, options = {}) => (shots ? page.screenshot({path: path.join(shots, name), ...options}) : null);
  const visible = (page, id) => page.evaluate((i) => {
    const e = document.getElementById(i);
    return !!e && e.getClientRects().length > 0;
  }, id);
  const form = async (page) => {
    await page.click("#controls .make-exercise");
    await waitFor("the teacher's form opens", 10, () => page.evaluate(() => document.activeElement?.id !== "screen" &&
      document.getElementById("exercise-form").open && document.querySelectorAll(".ex-questions li").length === 2));
  };
  const fillValues = async (page, set) => {
    for (const [i, v] of set.entries()) await page.locator(".ex-grid input").nth(3 * i).fill(v);
  };
  const made = (page) => waitFor("Make link gives a link", 30, () => page.evaluate(() => !!document.getElementById("ex-link") ||
    !!document.querySelector("#ex-made .ex-broken")));
  const answer = (page, i, text) => page.fill(`#ex-a${i}`, text);
  // The dialog asks for the confirmation (its question, in the screens'
  // language, heard through the screen's text mirror): the link has typed
  // its values.
  const confirmation = (page) => waitFor("the link's values are typed and confirmation is asked", 20,
    () => page.$$eval("#mirror p", (ps) => ps.some((p) => /<ENTER>.*<ESC>/i.test(p.textContent))));

  // --- A link made by the form, answered by a student in a fresh context.
  async function formToStudent() {
    const teacher = await open(url, laptop);
    await titleShown(teacher);
    await form(teacher);
    // The form's own words follow the Language control, as the page's do.
    const formWords = () => teacher.evaluate(() => {
      const body = document.getElementById("exercise-form-body");
      return [body.querySelector("h3").textContent, body.querySelector(".ex-question select option[value=max]").textContent,
              body.querySelector(".ex-grid input[aria-label]").getAttribute("aria-label"),
              body.querySelector(".ex-question button").getAttribute("aria-label"), body.querySelector("button.ex-main").textContent];
    });
    await teacher.selectOption("#language", "ru");
    await waitFor("form: the page in Russian", 10, () => teacher.evaluate(() => document.documentElement.lang === "ru"));
    const russian = await formWords();
    await teacher.selectOption("#language", "en");
    await waitFor("form: the page in English again", 10, () => teacher.evaluate(() => document.documentElement.lang === "en"));
    const english = await formWords();
    check(JSON.stringify(russian) === JSON.stringify(["Вопросы", "наибольшее … за движение", "OA от", "Убрать вопрос 1", "Сделать ссылку"]) &&
          JSON.stringify(english) === JSON.stringify(["Questions", "largest … over the run", "OA from", "Remove question 1", "Make link"]),
          `form: its words follow the language (${russian}; ${english})`);
    await fillValues(teacher, values);
    await teacher.getByLabel("Title").fill("Homework 3: the slider");
    await teacher.getByLabel("Instruction for the student").fill("Answer from the printout after hand-in.");
    const times = teacher.locator(".ex-questions li input");
    await times.first().fill(atT.t);
    await teacher.click("text=Add a question");
    await waitFor("a third question", 5, async () => (await teacher.locator(".ex-questions li").count()) === 3);
    const third = teacher.locator(".ex-questions li").nth(2);
    await third.locator("select").first().selectOption("tmax");
    await third.locator("select").nth(1).selectOption("Vm");
    await teacher.click("text=Make link");
    await made(teacher);
    const link = await teacher.inputValue("#ex-link");
    const table = await teacher.$$eval(".ex-expected tr", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    check(JSON.stringify(table[1]) === JSON.stringify(["1", atT.Vb, maxWm.Wm, maxVm.t]),
          `form: the expected answers are the desktop printout's (${table[1]})`);
    check(await teacher.locator(".ex-qr path").count() === 1, "form: a QR code of the link");
    await axeClean(teacher, "in the teacher's form with its link");
    // The LMS package of the form's exercise: the manifest and the page with it built in.
    const [download] = await Promise.all([teacher.waitForEvent("download"), teacher.click("text=Download LMS package")]);
    const zip = path.join(os.tmpdir(), `form-scorm-${process.pid}`);
    await download.saveAs(zip + ".zip");
    execFileSync("python3", ["-m", "zipfile", "-e", zip + ".zip", zip]);
    const built = fs.readFileSync(path.join(zip, "index.html"), "utf8").match(/<meta name="sc-exercise" content="([^"]*)">/);
    check(fs.existsSync(path.join(zip, "imsmanifest.xml")) && built && link.endsWith("#" + built[1]) &&
          /<title>Homework 3: the slider<\/title>/.test(fs.readFileSync(path.join(zip, "imsmanifest.xml"), "utf8")),
          "form: Download LMS package gives the SCORM package with the form's exercise built in");
    fs.rmSync(zip, {recursive: true, force: true});
    fs.rmSync(zip + ".zip", {force: true});
    await teacher.locator("#ex-made").scrollIntoViewIfNeeded();
    await shot(teacher, "exercise-form.png");
    await teacher.setViewportSize({width: 390, height: 844});
    await shot(teacher, "exercise-form-phone.png", {fullPage: true});
    await teacher.close();

    for (const [size, options] of [["laptop", laptop], ["phone", phone]]) {
      const page = await open(link, options);
      await titleShown(page);
      await waitFor(`student (${size}): the questions are ready`, 15, () => page.evaluate(() => !!document.getElementById("ex-a2")));
      const panel = await page.textContent("#exercise");
      check(panel.includes("Homework 3: the slider") && panel.includes("Answer from the printout") &&
            panel.includes(`AB = ${values[1]}`) && panel.includes(`Vb at t = ${atT.t}`) && panel.includes("largest Wm") &&
            panel.includes("time t at which Vm is largest") && panel.includes("Tolerance ±0.01."),
            `student (${size}): the panel shows title, instruction, values, questions and the tolerance as typed`);
      check(!(await visible(page, "printer")) && !(await visible(page, "plots")) && !(await visible(page, "download-raw")),
            `student (${size}): the printer, the plots and the downloads are hidden`);
      check(await page.evaluate(() => /not the animation's value strip/.test(document.getElementById("exercise").textContent)),
            `student (${size}): the panel says where the expected answers come from`);
      if (size === "laptop") {
        // The link types the values; the report goes to the printer file, unseen.
        await page.focus("#screen");
        await page.keyboard.press("Enter");
        await confirmation(page);
        await page.keyboard.press("Enter");
        await waitFor("student: the print question", 30, () => atPrintQuestion(page));
        await page.keyboard.press("Enter");
        await waitFor("student: the report is printed", 30, async () =>
          (await page.evaluate(() => window.slidercrank.printout().length)) >= fs.statSync(t.printout).size);
        check(!(await visible(page, "printer")), "student: the printed report stays hidden before hand-in");
      }
      await shot(page, `exercise-student-${size}.png`, {fullPage: true});
      await axeClean(page, `in the student's panel (${size})`);
      // Right with a decimal comma, wrong, unanswered; checked twice.
      await answer(page, 0, atT.Vb.replace(".", ","));
      await answer(page, 1, String(+maxWm.Wm + 0.02));
      await page.click("#exercise button:text-is('Check')");
      const marks = () => page.$$eval(".ex-verdict", (vs) => vs.map((v) => v.textContent));
      let m = await marks();
      check(/right/.test(m[0]) && /wrong/.test(m[1]) && m[2] === "", `student (${size}): Check marks right, wrong and unanswered (${m})`);
      await answer(page, 1, String(+maxWm.Wm + 0.01));
      await answer(page, 2, maxVm.t);
      await page.click("#exercise button:text-is('Check')");
      m = await marks();
      check(m.every((v) => /right/.test(v)) && /Check 2: 3 of 3 right/.test(await page.textContent("#ex-status")),
            `student (${size}): within the tolerance it is right; the checks are counted`);
      await answer(page, 1, "5;3");
      await page.click("#exercise button:text-is('Hand in')");
      check(/Type your name/.test(await page.textContent("#message")), `student (${size}): Hand in asks for the name first`);
      await page.getByLabel("Your name").fill("Anna Petrova");
      await page.click("#exercise button:text-is('Hand in')");
      await waitFor(`student (${size}): handed in`, 10, () => page.evaluate(() => !!document.getElementById("ex-results")));
      const rows = await page.$$eval("#ex-results tbody tr", (rs) => rs.map((r) => [...r.cells].map((c) => c.textContent)));
      check(rows.length === 3 && rows[0][2] === atT.Vb && /right/.test(rows[0][3]) && rows[1][1] === "5;3" && /wrong/.test(rows[1][3]) &&
            rows[2][2] === maxVm.t, `student (${size}): after hand-in, expected, answer and verdict (${JSON.stringify(rows[1])})`);
      const block = await page.$eval("#ex-results pre.ex-block", (p) => p.textContent);
      check(block === "-".repeat(70) + "\n" + atT.lines.join("\n"), `student (${size}): the printed block of that step`);
      check(await page.$eval("#ex-a0", (i) => i.readOnly) && (await page.locator("#exercise button:text-is('Check')").count()) === 0,
            `student (${size}): Hand in freezes the answers`);
      check(await visible(page, "printer"), `student (${size}): the printer panel shows after hand-in`);
      if (size === "laptop") {
        check((await page.textContent("#printout")).includes(atT.lines[0]), "student: the printout is shown after hand-in");
      }
      const receipt = await page.inputValue("#ex-receipt");
      check(/Name: Anna Petrova/.test(receipt) && /Exercise: Homework 3/.test(receipt) && /Score: 67 \/ 100/.test(receipt) &&
            /tries 2/.test(receipt) && /Page: slidercrank \d+\.\d+\.\d+/.test(receipt) && /^Code: \S+$/m.test(receipt),
            `student (${size}): the receipt names the student, the exercise, the score, the tries and the page`);
      await page.locator("#ex-results").scrollIntoViewIfNeeded();
      await shot(page, `exercise-handed-in-${size}.png`, {fullPage: true});
      await axeClean(page, `in the student's panel after hand-in (${size})`);
      if (size === "laptop") {
        // The receipt through the print view: one A4 page, the header with the values and the page number.
        const pdf = path.join(os.tmpdir(), `receipt-${process.pid}.pdf`);
        await page.evaluate(() => {
          window.print = () => window.dispatchEvent(new Event("beforeprint"));  // as the browser's print starts
          document.querySelector("#ex-results button:last-child").click();
        });
        fs.writeFileSync(pdf, await page.pdf({format: "A4"}));
        await page.evaluate(() => window.dispatchEvent(new Event("afterprint")));
        const text = execFileSync("pdftotext", ["-layout", pdf, "-"], {encoding: "utf8"});
        check(/Homework 3: the slider · Anna Petrova · OA=1 AB=2/.test(text) && /1 ?\/ ?1/.test(text) && /Score: 67 \/ 100/.test(text) &&
              !text.includes(atT.lines[0]), `student: the printed receipt has the values and page numbers in its header, no printout (${text.slice(0, 300)})`);
        fs.rmSync(pdf, {force: true});
        receipts.push(receipt);
      }
      await page.close();
    }
  }

  // --- Broken exercises type nothing and say why.
  async function brokenExercises() {
    const link = (sets, q = [{k: "at", n: "Vb", t: "0.3"}]) => url + "#" + X.encode({title: "x", q, tol: {k: "abs", v: 0.01}, sets});
    const set = (i, v) => values.map((x, k) => (k === i ? v : x));
    for (const [address, why] of [[link([set(0, "2")]), /This exercise's link is broken: OA must be less than AB; ask for a new link/],
                                  [link([set(7, "1E30")]), /broken: its values end the program with runtime error 205/],
                                  [link([values], [{k: "at", n: "Vb", t: "0.35"}]), /broken: Question 1: t = 0.35 is not a step of the report/],
                                  [url + "#ex=eyJub3Q", /broken: it holds no exercise/]]) {
      const page = await open(address, laptop);
      await titleShown(page);
      await waitFor(`exercise ${why.source.slice(0, 40)}: refused`, 15, async () => why.test(await page.textContent("#exercise")));
      await page.focus("#screen");
      await page.keyboard.press("Enter");
      await sleep(3000);
      check(await dialogWaitsEmpty(page) && why.test(await page.textContent("#message")),
            `exercise refused in words, nothing typed (${(await page.textContent("#message")).slice(0, 80)})`);
      await page.close();
    }
  }

  // --- Variants made from ranges; the student takes one by its number.
  async function variants() {
    const teacher = await open(url, laptop);
    await titleShown(teacher);
    await form(teacher);
    await fillValues(teacher, values);
    await teacher.getByLabel("G from").fill("0.1");
    await teacher.getByLabel("G to").fill("0.3");
    await teacher.getByLabel("E from").fill("0.8");
    await teacher.getByLabel("E to").fill("1.6");
    await teacher.getByLabel("How many variants").fill("3");
    await teacher.click("text=Make variants from the ranges");
    await waitFor("variants made", 30, async () => /3 variants made/.test(await teacher.textContent("#ex-made")));
    const lines = (await teacher.inputValue("#exercise-form textarea >> nth=1")).split("\n").map((l) => l.split(","));
    check(lines.length === 3 && lines.every((s) => s.length === 10 && +s[6] >= 0.1 && +s[6] <= 0.3 && +s[7] >= 0.8 && +s[7] <= 1.6 &&
                                               /^-?\d+(\.\d{1,2})?$/.test(s[6]) && s[0] === values[0]),
          `variants: three sets in the ranges, rounded to the printed digits (${lines.map((s) => s.slice(6, 8)).join(" ")})`);
    await teacher.click("text=Make link");
    await made(teacher);
    const link = await teacher.inputValue("#ex-link");
    const expected = await teacher.$$eval(".ex-expected tr", (rows) => rows.slice(1).map((r) => r.cells[1].textContent));
    check(expected.length === 3, `variants: the expected answers of each variant (${expected})`);
    await teacher.close();

    const page = await open(link, laptop);
    await titleShown(page);
    const ask = page.getByLabel("Your variant number (1–3)");
    await ask.fill("4");
    await page.click("text=Take this variant");
    check(/from 1 to 3/.test(await page.textContent("#message")), "variants: a number out of range is refused");
    await ask.fill("2");
    await page.click("text=Take this variant");
    await waitFor("variants: the second set's questions", 15, () => page.evaluate(() => !!document.getElementById("ex-a0")));
    check((await page.textContent("#exercise")).includes(`Variant 2 of 3`) &&
          (await page.textContent("#exercise")).includes(`G = ${lines[1][6]}, E = ${lines[1][7]}`), "variants: the panel shows variant 2's values");
    await page.focus("#screen");
    await page.keyboard.press("Enter");
    await confirmation(page);
    await answer(page, 0, expected[1]);
    await answer(page, 1, "0");
    await page.getByLabel("Your name").fill("Ivan Sidorov");
    await page.click("#exercise button:text-is('Hand in')");
    await waitFor("variants: handed in", 10, () => page.evaluate(() => !!document.getElementById("ex-receipt")));
    const receipt = await page.inputValue("#ex-receipt");
    check(/Variant: 2 \/ 3/.test(receipt) && receipt.includes(`G=${lines[1][6]}, E=${lines[1][7]}`) && /Score: 50 \/ 100/.test(receipt),
          "variants: the receipt names the variant and its values");
    receipts.push(receipt);
    await page.close();
  }

  // --- The class table: every receipt computed again; tampered ones flagged.
  async function classTable() {
    const [first] = receipts;
    const code = first.match(/^Code: (\S+)$/m)[1];
    const data = X.decode(code);
    const forged = {...data, ok: data.ok.map(() => true), score: 100};
    const tampered = [first.replace(/wrong; tries/, "right; tries"),
                      first.replace(/Score: 67/, "Score: 100").replace(/wrong; tries/, "right; tries").replace(code, X.encode(forged).slice(3))];
    const page = await open(url, laptop);
    await titleShown(page);
    await form(page);
    await page.getByLabel("Paste the receipts' texts").fill(["Some mail text", ...receipts, ...tampered].join("\n\n"));
    await page.click("#exercise-form >> button:text-is('Check receipts')");
    await waitFor("the class table", 30, async () => (await page.locator(".ex-class tr").count()) === 5);
    const rows = await page.$$eval(".ex-class tr", (rs) => rs.slice(1).map((r) => [...r.cells].map((c) => c.textContent)));
    const [anna, ivan, edited, reencoded] = rows;
    check(anna[0] === "Anna Petrova" && anna[2] === "67" && anna.at(-1) === "OK" && /^✓/.test(anna[3]) && /^✗ 5;3/.test(anna[4]),
          `class table: a receipt's verdicts computed again (${anna.join(" | ")})`);
    check(ivan[0] === "Ivan Sidorov" && ivan[1] === "2" && ivan[2] === "50" && ivan.at(-1) === "OK", `class table: the variant's receipt (${ivan.join(" | ")})`);
    check(/text was changed/.test(edited.at(-1)) && edited[2] === "67", `class table: an edited text is flagged (${edited.at(-1)})`);
    check(/verdicts were changed/.test(reencoded.at(-1)) && reencoded[2] === "67",
          `class table: forged verdicts are flagged and the score is computed again (${reencoded.at(-1)})`);
    await page.locator(".ex-class").scrollIntoViewIfNeeded();
    await shot(page, "exercise-class-table.png");
    await axeClean(page, "with the class table");
    await page.close();
  }

  // --- In a cross-origin frame: the parent keeps the focus and hears each
  // check and the hand-in.
  async function framed() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "frame-"));
    const exercise = url.replace("127.0.0.1", "localhost") + "#" +
      X.encode({title: "Framed", q: [{k: "max", n: "Wm"}], tol: {k: "abs", v: 0.01}, sets: [values]});
    fs.writeFileSync(path.join(dir, "index.html"), `<!doctype html><meta charset="utf-8"><input id="mine" autofocus>
      <iframe src="${exercise}" allow="fullscreen" width="1000" height="700"></iframe>
      <iframe id="boxed" sandbox="allow-scripts" src="${exercise}" width="600" height="300"></iframe>
      <script>window.got = []; addEventListener("message", (e) => got.push({origin: e.origin, data: e.data}));</script>`);
    const own = await startServer(dir);
    const page = await browser.newPage(laptop);
    await page.goto(own.url, navigation);
    await page.focus("#mine");
    const inner = page.frameLocator("iframe:not([sandbox])");
    await waitFor("framed: the exercise is ready", 20, async () => (await inner.locator("#ex-a0").count()) === 1);
    await sleep(500);
    check(await page.evaluate(() => document.activeElement.id === "mine" && document.hasFocus()),
          "framed: the parent page keeps the keyboard focus");
    await inner.locator("#ex-a0").fill(maxWm.Wm);
    await inner.locator("button:text-is('Check')").click();
    await inner.getByLabel("Your name").fill("Olga");
    await inner.locator("button:text-is('Hand in')").click();
    await waitFor("framed: the parent hears the check and the hand-in", 10, () => page.evaluate(() => window.got.length >= 2));
    const got = await page.evaluate(() => window.got);
    const [checked, handed] = got.map((g) => g.data);
    check(got[0].origin.startsWith("http://localhost:") && checked.type === "slidercrank-exercise" && checked.event === "check" &&
          checked.score === 100 && checked.completion === "incomplete" && checked.answers[0] === maxWm.Wm,
          `framed: each check is posted to the parent (${JSON.stringify(checked).slice(0, 120)})`);
    check(handed.event === "handin" && handed.completion === "completed" && handed.exercise === "Framed" && /Olga/.test(handed.receipt),
          "framed: the hand-in is posted with the score, completion and receipt");
    const boxed = await page.frameLocator("iframe[sandbox]").locator("#frame-note").textContent().catch(() => "");
    check(/sandboxed without allow-same-origin/.test(boxed) && /full screen/.test(boxed),
          `framed: a sandboxed frame says what it loses (${boxed.slice(0, 80)})`);
    await page.close();
    own.server.kill();
    fs.rmSync(dir, {recursive: true, force: true});
  }

  // --- The SCORM package in scorm-again's SCORM 1.2 runtime, and as a plain page.
  async function scorm() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lms-"));
    execFileSync("python3", ["-m", "zipfile", "-e", path.join(t.web, "slidercrank-scorm.zip"), path.join(dir, "pkg")]);
    const manifest = fs.readFileSync(path.join(dir, "pkg", "imsmanifest.xml"), "utf8");
    check(/<schemaversion>1\.2<\/schemaversion>/.test(manifest) && /adlcp:scormtype="sco" href="index.html"/.test(manifest) &&
          /<adlcp:masteryscore>50<\/adlcp:masteryscore>/.test(manifest), "scorm: imsmanifest.xml is a SCORM 1.2 manifest of index.html");
    fs.copyFileSync(path.join(import.meta.dirname, "node_modules/scorm-again/dist/scorm12.min.js"), path.join(dir, "scorm12.js"));
    fs.writeFileSync(path.join(dir, "lms.html"), `<!doctype html><meta charset="utf-8"><script src="scorm12.js"></script>
      <script>window.API = new Scorm12API({autocommit: false, logLevel: 5});
        window.calls = [];
        for (const c of ["LMSInitialize", "LMSCommit", "LMSFinish"]) API.on(c, () => calls.push(c));
        API.loadFromJSON({core: {student_name: "Petrova, Anna", lesson_status: "not attempted"}});</script>
      <iframe src="pkg/index.html" width="1200" height="800"></iframe>`);
    const own = await startServer(dir);
    const page = await browser.newPage(laptop);
    page.on("pageerror", (e) => check(false, `scorm: no error on the page: ${e.message}`));
    await page.goto(own.url + "lms.html", navigation);
    const inner = page.frameLocator("iframe");
    await waitFor("scorm: the built-in exercise is ready", 20, async () => (await inner.locator("#ex-a2").count()) === 1);
    const long = blocksOf(decode(fs.readFileSync(t.longPrintout)));
    const at = long.find((b) => b.t === "0.50");
    check(await page.evaluate(() => API.cmi.core.lesson_status === "incomplete" && calls[0] === "LMSInitialize"),
          "scorm: the page finds the API in its parent and starts the lesson");
    check(await inner.getByLabel("Your name").inputValue() === "Anna Petrova", "scorm: the student's name comes from the LMS");
    await inner.locator("#ex-a0").fill(at.Vb);
    await inner.locator("#ex-a1").fill(extreme(long, "Wm", 1).Wm);
    await inner.locator("#ex-a2").fill("0");
    await inner.locator("button:text-is('Hand in')").click();
    await waitFor("scorm: LMSFinish", 10, () => page.evaluate(() => calls.includes("LMSFinish")));
    const cmi = await page.evaluate(() => {
      const all = API.renderCommitCMI(true).cmi;  // what the runtime would send to its LMS
      return {score: all.core.score.raw, status: all.core.lesson_status, calls, interactions: Object.values(all.interactions)
        .map((i) => [i.id, i.type, i.student_response, i.result, Object.values(i.correct_responses)[0].pattern])};
    });
    check(cmi.score === "67" && cmi.status === "passed" && cmi.calls.join(" ") === "LMSInitialize LMSCommit LMSFinish",
          `scorm: the runtime reads score ${cmi.score}, status ${cmi.status}, then commit and finish`);
    check(cmi.interactions.length === 3 && cmi.interactions[0][3] === "correct" && cmi.interactions[2][3] === "wrong" &&
          cmi.interactions[0][4] === at.Vb && cmi.interactions[0][1] === "numeric",
          `scorm: the answers are its interactions (${JSON.stringify(cmi.interactions[0])})`);
    await page.close();
    // Without an LMS it is the plain page with its exercise.
    const plain = await open(own.url + "pkg/index.html", laptop);
    await titleShown(plain);
    await waitFor("scorm package without an LMS: the exercise", 20, async () => (await plain.locator("#ex-a2").count()) === 1);
    await plain.focus("#screen");
    await plain.keyboard.press("Enter");
    await sleep(3500);
    check(await plain.evaluate(() => window.slidercrank.status === null), "scorm package without an LMS: the program runs");
    await plain.close();
    own.server.kill();
    fs.rmSync(dir, {recursive: true, force: true});
  }

  // Two lanes, so that the pages open at once stay few beside the other tests.
  const lane = async (...tests) => {
    for (const test of tests) await test().catch((e) => check(false, `exercise ${test.name}: ${String(e.message).split("\n")[0]}`));
  };
  await Promise.all([lane(formToStudent, variants, classTable), lane(brokenExercises, framed, scorm)]);
}
