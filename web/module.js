// The page's one way into the program's module (slidercrank.js and
// slidercrank.wasm): runs of the program, the program's own rules for what a
// link or a form gives it, the printout reader, and reports computed without
// the display. Nothing else on the page calls the module.
//
// Call convention and data format: every export takes texts (UTF-8, one per
// parameter) and answers with a JSON text, parsed here. The report, which
// waits, is called with ccall's async form; the rest with call() below,
// which marshals as ccall does but never takes a call made while the
// program waits (Asyncify has unwound it) for one that has started waiting. No bytes cross: the printer file LPT1.PRN is the page's
// own Uint8Array, which a run appends to and the reader reads through the
// module's system calls (web/printer_file.js).
//
// window.scModule:
//   load() -> Promise: compiles slidercrank.wasm once (the inline copy of
//     slidercrank.html, else fetched beside the page); rejects with an Error
//     saying why.
//   printerFile: {bytes: Uint8Array, size} -- the printer file, kept across
//     runs (every run appends to it, as to the desktop's LPT1.PRN).
//
//   run(options) -> Run: a run of the program on the page's canvas.
//     options: canvas (its screen; keys typed on it go to the program),
//       fullscreenTarget (the element Alt+Enter makes full screen),
//       onStart() (the program takes keys from now on), onPrintout() (the
//       printer file has grown), onEnd(status) (its exit status: 1, 255, a
//       fault's code), onSay(line, lang) (a line of the screen's text mirror,
//       as it appears: a prompt with what was typed, a message, a question,
//       the title; lang "ru" or "en"), onCurrentLine(line, lang) (the
//       screen's current line: the prompt as it is typed, the question, the
//       value strip during the animation), onAbort(what) (the module could not go on, e.g. "OOM":
//       the run is over without a status), language (the language of
//       its texts, "ru" or "en", from its first screen on). Its standard
//       output (e.g. "Runtime error 106 at 0D5E:1A2B.") goes to the console.
//     run.started, run.ended
//     run.keys(text): types ASCII keys ("\r" Enter, "\x1b" Esc, "\b" Backspace)
//     run.stop(): ends the run at once, as closing the window does (status 255)
//     run.setPace(value) -> {ok: true} | {why}: "refresh", "realtime" or
//       frames per second, from the next animation on; `why` is the
//       program's own words for a value it refuses
//     run.setOverlay(vectors, paths) -> {ok: true} | {why}
//     run.confirmedValues() -> the ten texts of the last confirmed set, or null
//     run.hold(request): "pause", "resume" or "step", the viewer's hold on
//       the animation (the window's Pause and Shift+Pause)
//     run.readValues(): the screen's values (the value strip) said at once
//       through onSay
//     run.setLanguage(code) -> {ok: true} | {why}: the language of its texts
//       from the next text it shows on
//
//   tools() -> Promise of Tools, the page's one module that never runs the
//     program:
//     tools.parseReal(text) -> {value, text} | {error: "number"}: the
//       program's number syntax on one run of characters (no blanks)
//     tools.checkValues(texts) -> the ten values (OA, AB, R, FI1o, FI2, AM, G,
//       E, t, dt), each a row as typed into the dialog, read as the dialog
//       reads them, in its order, with its two rules where it tests them:
//         {typed: [what the dialog takes of each row], values: [numbers]}
//         {error: "empty", value: i}            (i from 0: the row has no number)
//         {error: "number", value: i, typed: t} (t is no number: fault 106)
//         {error: "OA<AB"} | {error: "AM<=AB"}  (a broken rule)
//     tools.checkSetting(name, value) -> {ok: true} | {why}: name "pace",
//       "vectors", "paths" or "lang", as the control or the link gives it
//     tools.texts() -> {languages: ["ru", "en"], texts: {key: [text, ...]}}:
//       the program's texts table, a text in each language for each key
//     tools.printoutUpdate() -> what was printed since the last call:
//       {text, open, reports: [{report, blocks, ended, complete, from,
//       panels}], more}: the panel's new lines and open last line, and each
//       changed report's plot axes and new points (src/web/printout_page.cpp)
//     tools.plotLayout() -> the plots' panels, curves, styles and grid
//     tools.printoutLabels() -> ["t", "fi1", ...]: a block's values in order
//     tools.printoutGroups() -> [[[line, ...], ...], ...]: each report's
//       blocks and legend as lines of text, for the print view
//
//   report(texts, ms) -> HiddenRun: the report of the ten values (as for
//     checkValues) computed without the display: the program's own report
//     run into a printer file of its own, the same bytes the printer gets. It
//     yields to the browser as a run does, and is stopped after ms
//     milliseconds when ms is given.
//     hidden.stop(): ends it (within 100 ms)
//     hidden.done -> Promise of one of (each with `typed`, what the dialog
//     takes of each value as checkValues gives it, once they are checked)
//       {status: "complete", printout, blocks}  the report and its legend;
//         blocks: its whole blocks, [{texts: [each value as printed, in
//         the order of printoutLabels], values: [the same, read], lines:
//         [the block's lines]}, ...] (src/web/report_blocks.cpp)
//       {status: "fault", code, where, report, printout}: it ended with a
//         fault, e.g. code 205, where "0D5E:1A2B", report "Runtime error 205
//         at 0D5E:1A2B.", printout (the blocks before it)
//       {status: "stopped", printout}       ended by stop()
//       {status: "refused", error}          checkValues's answer: nothing ran
//       {status: "aborted", why}            the module could not go on
//     `printout` is a Uint8Array of code page 866 bytes, never the page's
//     printer file.
"use strict";
(function() {
  var compiled = null;  // Promise of the compiled WebAssembly module
  var printerFile = {bytes: new Uint8Array(0), size: 0};

  function load() {
    if (compiled) return compiled;
    var inline = document.getElementById("sc-wasm");
    if (inline) {
      compiled = WebAssembly.compile(Uint8Array.from(atob(inline.textContent), function(c) { return c.charCodeAt(0); }));
    } else {
      var build = document.querySelector('meta[name="slidercrank-build"]');
      var address = "slidercrank.wasm" + (build ? "?v=" + build.content : "");
      var fetched = function() {
        return fetch(address).then(function(r) {
          if (!r.ok) throw new Error("slidercrank.wasm: HTTP " + r.status);
          return r;
        });
      };
      compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetched()) : Promise.reject())
        .catch(function() { return fetched().then(function(r) { return r.arrayBuffer(); }).then(WebAssembly.compile); });
    }
    compiled.catch(function() { compiled = null; });  // a later load tries again
    return compiled;
  }

  // A new instance of the module; `options` become its Module object.
  function instance(options) {
    if (typeof createSlidercrank !== "function") return Promise.reject(new Error("slidercrank.js is missing"));
    options.instantiateWasm = function(imports, receive) {
      load().then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(inst) { receive(inst, module); });
      }).catch(function(e) { if (options.onLoadFailed) options.onLoadFailed(e); });
      return {};
    };
    return createSlidercrank(options);
  }

  // The export `name` of the module m with the texts `args`, on the module's
  // stack; its JSON answer, parsed (undefined for an export without one).
  function call(m, name, args) {
    var stack = m.stackSave();
    try {
      var answer = m["_" + name](...args.map(function(text) {
        var size = m.lengthBytesUTF8(text) + 1, at = m.stackAlloc(size);
        m.stringToUTF8(text, at, size);
        return at;
      }));
      return answer ? JSON.parse(m.UTF8ToString(answer)) : undefined;
    } finally {
      m.stackRestore(stack);
    }
  }

  // A run ends by leaving its stack with Emscripten's ExitStatus, which
  // surfaces from the wait it came out of: the end itself, not a fault.
  var isExit = function(e) { return e && e.name === "ExitStatus"; };
  window.addEventListener("unhandledrejection", function(e) { if (isExit(e.reason)) e.preventDefault(); });
  window.addEventListener("error", function(e) { if (isExit(e.error)) e.preventDefault(); });

  function run(options) {
    var m = {
      printerFile: printerFile,
      canvas: options.canvas,
      fullscreenTarget: options.fullscreenTarget,
      print: function(line) { console.log(line); },
      printErr: function(line) { console.warn(line); },
      onLoadFailed: options.onLoadFailed,
    };
    // The export `name` called with the texts given to the function, while
    // the program runs.
    var running = function(name) {
      return function(...texts) { return r.started && !r.ended ? call(m, name, texts) : {ok: false}; };
    };
    var r = {
      started: false,
      ended: false,
      keys: running("sc_page_keys"),
      stop: function() { if (m.close) m.close(); },
      setPace: running("sc_page_set_pace"),
      setOverlay: running("sc_page_set_overlay"),
      hold: running("sc_page_hold"),
      readValues: running("sc_page_read_values"),
      setLanguage: function(code) {
        language = code;
        return initialized && !r.ended ? call(m, "sc_page_set_language", [code]) : {ok: true};
      },
      confirmedValues: function() {
        if (!r.started) return null;
        var values = call(m, "sc_page_confirmed_values", []);
        return values.length === 10 ? values : null;
      },
    };
    // The language holds from the first screen on: it is set before main runs.
    var language = options.language, initialized = false;
    m.onRuntimeInitialized = function() {
      initialized = true;
      if (language) call(m, "sc_page_set_language", [language]);
    };
    m.onStart = function() {
      r.started = true;
      if (options.onStart) options.onStart();
    };
    m.onPrintout = options.onPrintout;
    m.onSay = options.onSay;
    m.onCurrentLine = options.onCurrentLine;
    m.onEnd = function(status) {
      if (options.onEnd) options.onEnd(status);  // the run can still be asked, e.g. for its confirmed values
      r.ended = true;
    };
    m.onAbort = function(what) {
      r.ended = true;
      if (options.onAbort) options.onAbort(String(what));
    };
    instance(m);
    return r;
  }

  var toolsModule = null;
  function tools() {
    if (!toolsModule) {
      toolsModule = new Promise(function(resolve, reject) {
        instance({noInitialRun: true, printerFile: printerFile, onLoadFailed: reject}).then(function(m) {
          resolve({
            parseReal: function(text) { return call(m, "sc_parse_real", [text]); },
            checkValues: function(texts) { return call(m, "sc_check_values", texts.slice(0, 10)); },
            checkSetting: function(name, value) { return call(m, "sc_check_setting", [name, value]); },
            printoutUpdate: function() { return call(m, "sc_printout_update", []); },
            printoutLabels: function() { return call(m, "sc_printout_labels", []); },
            printoutGroups: function() { return call(m, "sc_printout_groups", []); },
            plotLayout: function() { return call(m, "sc_plot_layout", []); },
            texts: function() { return call(m, "sc_page_texts", []); },
          });
        }, reject);
      });
      toolsModule.catch(function() { toolsModule = null; });
    }
    return toolsModule;
  }

  function report(texts, ms) {
    var file = {bytes: new Uint8Array(0), size: 0};
    var lines = [];
    var m = null, stopped = false, typed;
    var done = new Promise(function(resolve) {
      var settle = function(outcome) {
        clearTimeout(timer);
        outcome.printout = file.bytes.slice(0, file.size);
        outcome.typed = typed;
        resolve(outcome);
      };
      instance({
        noInitialRun: true,
        printerFile: file,
        print: function(line) { lines.push(line); },
        printErr: function() {},
        onEnd: function(status) {
          if (stopped || status === 255) {
            settle({status: "stopped"});
            return;
          }
          var report = lines.filter(function(l) { return /^Runtime error/.test(l); }).pop() || "";
          var where = /at ([0-9A-F]{4}:[0-9A-F]{4})\./.exec(report);
          settle({status: "fault", code: status, where: where ? where[1] : "", report: report.trim()});
        },
        onAbort: function(what) { settle({status: "aborted", why: String(what)}); },
        onLoadFailed: function(e) { settle({status: "aborted", why: e && e.message ? e.message : String(e)}); },
      }).then(function(module) {
        m = module;
        var check = call(m, "sc_check_values", texts.slice(0, 10)), answer;
        typed = check.typed;
        if (check.error || stopped) {
          settle(check.error ? {status: "refused", error: check} : {status: "stopped"});
          return;
        }
        try {
          answer = m.ccall("sc_report", "string", [], [], {async: true});
        } catch (e) {
          if (!isExit(e)) settle({status: "aborted", why: String(e)});
          return;  // a fault before the first yield: onEnd has the outcome
        }
        Promise.resolve(answer).then(function() {
          settle({status: "complete", blocks: call(m, "sc_report_blocks", []).blocks});
        });
      });
    });
    var stop = function() {
      stopped = true;
      if (m && m.close) m.close();
    };
    var timer = ms && setTimeout(stop, ms);
    return {done: done, stop: stop};
  }

  window.scModule = {load: load, printerFile: printerFile, run: run, tools: tools, report: report};
})();
