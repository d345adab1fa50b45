// The page around the program: it starts each run of the program (through
// web/module.js), shows the printer file with its plots and a print view,
// feeds the on-screen keys and a link's values into the program's keyboard,
// and says what the end of a run means.
// window.slidercrank: `status` (null while a run goes on, then its exit
// status, or "aborted" when the module could not go on), `printout()` (the
// printer file's bytes) and `build` (the page's build, as its files are
// stamped) are what scripts may rely on.
"use strict";
(function() {
  var $ = function(id) { return document.getElementById(id); };
  var el = scLanguage.el;
  var printerFile = scModule.printerFile;
  var build = document.querySelector('meta[name="slidercrank-build"]');
  var sc = window.slidercrank = {
    build: build ? build.content : "",
    status: null,
    printout: function() { return printerFile.bytes.slice(0, printerFile.size); },
  };

  var run = null;            // the current run (scModule.run)
  var runs = 0;
  var titlePassed = false;   // the current run has had its Enter at the title
  var link = null;           // the address's values and settings, as checked
  var lastConfirmed = null;  // the last confirmed values, as typed
  var tools = null;          // scModule.tools(), once loaded

  // The tools, with the program's texts (for the quotes of the screens) and
  // the printout's labels (for the guide) taken once they are there.
  var toolsReady = function() {
    return scModule.tools().then(function(t) {
      if (!tools) {
        tools = t;
        scLanguage.textsLoaded(t.texts());
        if (!printed.labels) printed.labels = t.printoutLabels();
        showLabels();
      }
      return t;
    });
  };
  // A note that stays beside the controls (the pace chosen for less motion,
  // a page that cannot work offline): a word, with its params.
  function note(key, params) {
    $("notes").append(el("p", {"data-words-html": key, params: params}));
    $("notes").hidden = false;
  }

  // A message under the screen: a word of web/words.js with its params (see
  // scLanguage.html), said again in a new language; none for no key.
  var message = null;
  function say(key, params) {
    message = key ? {key: key, params: params} : null;
    $("message").innerHTML = key ? scLanguage.html(key, params) : "";
    $("message").hidden = !key;
    if (!$("ended").hidden) $("ended").scrollIntoView({block: "nearest"});  // the end stays in view
  }
  // The program's own words (its parsers' reasons) are English.
  var program = function(text) { return {text: text, lang: "en"}; };

  // --- The address: #v=OA,AB,R,FI1o,FI2,AM,G,E,t,dt&pace=..&vectors=..&paths=..&lang=..
  // (or the same after ?). The page reads the link's form; the program's own
  // rules, through the module, judge its values and settings.
  var SETTINGS = ["pace", "vectors", "paths", "lang"];
  // The name of value i as the dialog's label has it in the page's language.
  var LABELS = "oa ab r fi1o fi2 am g e t dt".split(" ").map(function(n) { return "label-" + n; });
  var valueName = function(i) { return scLanguage.screenText(LABELS[i]).replace(/^ *| *=$/g, "") || String(i + 1); };

  function linkText() {
    if (location.hash.length > 1) return location.hash.slice(1);
    return location.search.length > 1 ? location.search.slice(1) : builtInExercise || "";
  }

  // {values, pace, vectors, paths, lang, exercise} of the link's text (those
  // it has), or {error: [key, params]}; null for none.
  function parseLink(text) {
    if (!text) return null;
    var out = {};
    var parts = text.split("&");
    for (var i = 0; i < parts.length; ++i) {
      var eq = parts[i].indexOf("=");
      var key = eq < 0 ? parts[i] : parts[i].slice(0, eq);
      var value;
      try {
        value = decodeURIComponent((eq < 0 ? "" : parts[i].slice(eq + 1)).replace(/\+/g, " "));
      } catch (e) {
        return {error: ["link-encoding", {part: parts[i]}]};
      }
      if (key === "v") {
        var values = value.split(",");
        if (values.length !== 10) {
          return {error: ["link-v-count", {n: values.length,
                                           comma: value.indexOf(";") >= 0 || values.length > 10 ? {word: "link-v-comma"} : ""}]};
        }
        out.values = values;
      } else if (key === "ex") {  // an exercise (web/exercise.js) with its own values
        out.exercise = value;
      } else if (SETTINGS.indexOf(key) >= 0) {
        out[key] = value;
      } else {
        return {error: ["link-unknown-part", {part: key}]};
      }
    }
    return out;
  }

  // Why the program refuses the link's values: [key, params] of a word.
  function valuesRefused(check) {
    var which = {n: check.value + 1, name: valueName(check.value), typed: check.typed};
    switch (check.error) {
      case "empty": return ["value-empty", which];
      case "number": return ["value-not-number", which];
      case "OA<AB": return ["rule-oa-ab", {}];
      case "AM<=AB": return ["rule-am-ab", {}];
    }
    return ["value-refused", {why: program(check.error)}];
  }

  // The link of the address, checked: its settings by the program's
  // parsers, its values by the dialog's reading and rules and then by a
  // report computed without the display (at most kCheckMs of it), so that a
  // link the program would refuse or end with a fault types nothing.
  var kCheckMs = 2000;
  function applyLink() {
    var parsed = parseLink(linkText());
    link = null;
    if (!parsed) {
      say(null);
      return;
    }
    var broken = function(why) {  // [key, params] of why
      say("link-broken", {why: {word: why[0], params: why[1]}});
      if (link === checked) link = null;
    };
    if (parsed.error) {
      broken(parsed.error);
      return;
    }
    var checked = link = {values: null, ready: null};
    say(parsed.values ? "link-typed-after-title" : null);
    checked.ready = toolsReady().then(function(t) {
      for (var i = 0; i < SETTINGS.length; ++i) {
        var name = SETTINGS[i];
        if (parsed[name] == null) continue;
        var verdict = t.checkSetting(name, parsed[name]);
        if (!verdict.ok) {
          broken(["setting-refused", {setting: name + "=" + parsed[name], why: program(verdict.why)}]);
          return;
        }
      }
      if (link !== checked) return;
      if (parsed.lang != null) chooseLanguage(parsed.lang);
      if (parsed.pace != null) {
        var pace = $("pace");
        if (![...pace.options].some(function(o) { return o.value === parsed.pace; })) {
          var option = new Option("", parsed.pace);
          option.dataset.words = "frames-per-second";
          option.dataset.params = JSON.stringify({n: parsed.pace});
          scLanguage.label(option);
          pace.add(option);
        }
        pace.value = parsed.pace;
        setPace();
      }
      if (parsed.vectors != null) $("vectors").value = parsed.vectors;
      if (parsed.paths != null) $("paths").value = parsed.paths;
      if (parsed.vectors != null || parsed.paths != null) setOverlay();
      if (parsed.exercise != null) {
        return scExercise.open(parsed.exercise).then(function(values) { if (link === checked) checked.values = values; });
      }
      if (!parsed.values) return;
      return scModule.report(parsed.values, kCheckMs).done.then(function(outcome) {
        if (outcome.status === "refused") {
          broken(valuesRefused(outcome.error));
        } else if (outcome.status === "fault") {
          broken(["link-fault", {code: outcome.code, what: {html: scLanguage.html(ending(outcome.code)[0], {})
                                                                     .replace(/^[^:]*: /, "")}}]);
        } else if (link === checked && outcome.typed) {
          checked.values = outcome.typed;
        }
      });
    }, function(e) { broken(["link-not-loaded", {why: program(e.message)}]); });
  }

  // --- Keys: the on-screen keys and the link's values go into the
  // program's keyboard buffer, as the keyboard's keys do.
  var KEYS = {Enter: "\r", Escape: "\x1b", Backspace: "\b"};
  function sendKey(name) {
    if (!run) return;
    if (name === "Break") run.stop();
    else run.keys(KEYS[name] || name);
  }
  // Pause, Step, Resume: the viewer's hold on the animation.
  ["hold", "step", "resume"].forEach(function(id) {
    $(id).addEventListener("click", function() { if (run) run.hold($(id).dataset.hold); });
  });
  function setPace() {
    if (!run || !run.started) return;
    var verdict = run.setPace($("pace").value);
    if (verdict.why) say("pace-refused", {pace: $("pace").value, why: program(verdict.why)});
  }
  function setOverlay() {
    if (run && run.started) run.setOverlay($("vectors").value, $("paths").value);
  }

  // The first Enter of a run ends the title; a link's values follow it, once checked.
  function enterTyped() {
    if (!run || !run.started || titlePassed) return;
    titlePassed = true;
    var typing = link, into = run;
    if (!typing) return;
    typing.ready.then(function() {
      if (link !== typing || run !== into || !typing.values) return;
      into.keys(typing.values.join("\r") + "\r");
      say(null);
    });
  }
  $("display").addEventListener("keydown", function(e) {
    if (e.isTrusted && e.key === "Enter" && !e.altKey && !e.ctrlKey && !e.metaKey) enterTyped();
  });

  var keypad = $("keypad");
  // The keys' place is kept on a touch screen until the page has said
  // whether they show ("off" once it has hidden them).
  function showKeypad(show) {
    keypad.hidden = !show;
    keypad.classList.toggle("off", !show);
    $("keys-toggle").setAttribute("aria-expanded", String(show));
  }
  keypad.addEventListener("pointerdown", function(e) {
    if (e.target.closest("button")) e.preventDefault();  // the canvas keeps the focus
  });
  keypad.addEventListener("click", function(e) {
    var b = e.target.closest("button[data-key]");
    if (!b) return;
    sendKey(b.dataset.key);
    if (b.dataset.key === "Enter") enterTyped();
    b.classList.add("pressed");
    setTimeout(function() { b.classList.remove("pressed"); }, 120);
  });
  $("keys-toggle").addEventListener("click", function() { showKeypad(keypad.hidden); });
  // After a button beside the screen is clicked or tapped, the keyboard
  // types into the program again; a button pressed from the keyboard keeps
  // the focus, so that Tab goes on from it.
  ["controls", "ended"].forEach(function(id) {
    $(id).addEventListener("click", function(e) {
      if (e.target.closest("button") && e.detail > 0) $("screen").focus({preventScroll: true});
    });
  });
  // The skip link goes to the first control without changing the address
  // (a new address is a new link of values).
  $("skip").addEventListener("click", function(e) {
    e.preventDefault();
    $("keys-toggle").focus();
  });
  if (window.matchMedia("(pointer: coarse)").matches) showKeypad(true);
  window.addEventListener("touchstart", function() { showKeypad(true); }, {once: true, passive: true});

  // Full screen is the screen column's: the screen with its line, the keys
  // and the controls.
  $("fullscreen").addEventListener("click", function() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if ($("screen-column").requestFullscreen) {
      $("screen-column").requestFullscreen().then(function() { $("screen").focus({preventScroll: true}); }, function() {});
    }
  });

  // --- The screen's text mirror: each line said goes into the log a screen
  // reader reads politely, one line at a time (the last few kept); the
  // current line into the line under the screen.
  function mirrorSay(line, lang) {
    var log = $("mirror");
    log.append(el("p", {lang: lang, text: line}));
    while (log.childNodes.length > 12) log.removeChild(log.firstChild);
  }
  function mirrorCurrent(line, lang) {
    $("magnifier").lang = lang;
    $("magnifier").textContent = line;
  }
  $("read-values").addEventListener("click", function() { if (run) run.readValues(); });

  // --- The printout, its plots and its print view, read by the module's
  // printout reader as the printer file grows: the panel and the plots get
  // only what is new.
  var printed = {text: "", open: "", labels: null, reports: [], blocks: 0};  // reports: {blocks, complete, cut, title, plots}
  var panel = $("printout");
  var openLine = el("span");
  panel.append(openLine);

  // Printed text as nodes: the lines of a Russian legend in Russian, the rest
  // (the labels and values, an English legend) in English.
  var CYRILLIC = /[\u0400-\u04ff]/;
  function printedLines(text) {
    return text.split(/(?<=\n)/).map(function(line) { return CYRILLIC.test(line) ? el("span", {lang: "ru", text: line}) : line; });
  }

  // What was printed since the last update, as much as the module reads at
  // once: its lines into the panel (each part laid out by itself, the open
  // last line apart), the news of its reports to their plots (drawn in a
  // task of their own when the part also had lines, `now` draws them at
  // once). True when there is more.
  var plotNews = [], plotLayout = null;
  var plotsSoon = new MessageChannel();
  plotsSoon.port1.onmessage = drawPlots;
  function readPrintout(now) {
    var u = tools.printoutUpdate();
    var atEnd = panel.scrollTop + panel.clientHeight >= panel.scrollHeight - 4;
    if (u.text) {
      printed.text += u.text;
      panel.insertBefore(el("span", {}, printedLines(u.text)), openLine);
    }
    printed.open = u.open;
    if (openLine.textContent !== u.open) openLine.textContent = u.open;
    if (atEnd) panel.scrollTop = panel.scrollHeight;
    u.reports.forEach(function(news) {
      var report = printed.reports[news.report];
      if (!report) {
        report = printed.reports[news.report] = {blocks: 0, complete: false, cut: sc.status !== null, title: null, plots: null};
      }
      printed.blocks += news.blocks - report.blocks;
      report.blocks = news.blocks;
      report.complete = news.complete;
      if (news.panels) plotNews.push(news);
      else if (report.title) reportTitle(news.report);
    });
    if (plotNews.length > 0 && (now || !u.text)) drawPlots();
    else if (plotNews.length > 0) plotsSoon.port2.postMessage(0);
    return u.more;
  }
  function drawPlots() {
    plotNews.splice(0).forEach(function(news) {
      var report = printed.reports[news.report];
      if (!report.plots) {
        report.title = el("h2");
        report.plots = new scPlots.Report(plotLayout || (plotLayout = tools.plotLayout()));
        $("plots").append(report.title, ...report.plots.elements);
        $("plots").hidden = false;
      }
      report.plots.update(news);
      reportTitle(news.report);
    });
  }

  // Each report's values (as confirmed before it was printed) and the time
  // it was printed, for the print view's headers.
  var reportsSeen = [];
  function noteReports() {
    noteConfirmed();
    while (reportsSeen.length < printed.reports.length) reportsSeen.push({values: lastConfirmed, printed: new Date()});
  }
  function reportValues(r) {
    var values = reportsSeen[r] && reportsSeen[r].values || [];
    return values.map(function(v, i) { return valueName(i) + "=" + v; }).join("  ");
  }
  function pad2(n) { return (n < 10 ? "0" : "") + n; }
  function dateText(d) {
    return d.getFullYear() + "-" + pad2(d.getMonth() + 1) + "-" + pad2(d.getDate()) + " " + pad2(d.getHours()) + ":" +
           pad2(d.getMinutes());
  }
  // A report's state as a param of its heading: nothing once it is
  // complete, else so far while its run goes on, cut short after it.
  function reportState(report) {
    return report.complete ? "" : {word: report.cut ? "state-cut-short" : "state-so-far"};
  }

  // The heading of report r's plots, said again in a new language; brought
  // up to date with every news of the report and at the run's end.
  function reportTitle(r) {
    var report = printed.reports[r];
    report.title.dataset.words = "report-plots";
    report.title.dataset.params = JSON.stringify({n: r + 1, state: reportState(report), steps: report.blocks});
    scLanguage.label(report.title);
  }
  // The run has ended: what it left incomplete is cut short.
  function reportsEnded() {
    printed.reports.forEach(function(report, r) {
      report.cut = true;
      if (report.title) reportTitle(r);
    });
  }

  // A screen reader hears how many blocks have been printed, once the
  // count has stood still for a moment, not the printout's text.
  var countSaid = null, countTimer = null;
  function sayBlocks() {
    if (printed.blocks === countSaid) return;
    countSaid = printed.blocks;
    $("printed").textContent = scLanguage.word("blocks-printed", {n: countSaid});
  }
  // The panel is brought up to date when the run says that the printer file
  // has grown (at its waits, every 50 ms while it prints), at most every
  // kUpdateMs, and once more after the last news; each task reads a part,
  // the next part goes on in a task of its own (a message, as the run's own
  // waits are, so that the two take turns).
  var kUpdateMs = 200;
  var lastUpdate = -Infinity, later = null, reading = false;
  var soon = new MessageChannel();
  soon.port1.onmessage = updatePrintout;
  function updatePrintout() {
    clearTimeout(later);
    later = null;
    lastUpdate = performance.now();
    reading = readPrintout();
    if (reading) soon.port2.postMessage(0);
    noteReports();
    showBlockCount();
    if (printed.blocks > 0) $("printer").open = true;
    clearTimeout(countTimer);
    countTimer = setTimeout(sayBlocks, 700);
  }
  function printoutChanged() {
    if (!tools) {
      toolsReady().then(printoutChanged);
      return;
    }
    if (reading) return;  // the next part is on its way
    var wait = lastUpdate + kUpdateMs - performance.now();
    if (wait <= 0) updatePrintout();
    else if (later === null) later = setTimeout(updatePrintout, wait);
  }

  function showBlockCount() {
    var count = $("block-count");
    count.removeAttribute("data-words");  // the words of the count, not of nothing printed
    count.textContent = scLanguage.word(printed.blocks === 0 ? "nothing-printed" : "blocks", {n: printed.blocks});
  }

  // The print view: each report under a header with its values, every page
  // with the date and its number; or what the exercise prints, with its own
  // page margins. The margins' texts ({"top-left": text, ...}) may hold the
  // page's number and their count ({page}, {pages}).
  function buildPrintView() {
    var view = $("print-view");
    view.textContent = "";
    if (!tools) return;
    while (readPrintout(true)) {}  // all that has been printed, read and drawn at once
    noteReports();
    var margins = scExercise.printView(view) || printoutView(view);
    view.append(el("style", {text: "@page{" + Object.keys(margins).map(function(box) {
      return "@" + box + "{content:\"" + margins[box].replace(/["\\]/g, "\\$&").replace("{page}", "\" counter(page) \"")
                                                 .replace("{pages}", "\" counter(pages) \"") + "\";font:8pt sans-serif}";
    }).join("") + "}"}));
  }
  function printoutView(view) {
    var reports = tools.printoutGroups();
    reports.forEach(function(groups, r) {
      var report = printed.reports[r];
      view.append(el("p", {"class": "report-head", text: scLanguage.word("print-report-head", {
        n: r + 1, of: reports.length, state: report ? reportState(report) : "",
        printed: reportsSeen[r] ? scLanguage.word("print-printed", {date: dateText(reportsSeen[r].printed)}) : "",
      }) + "\n" + reportValues(r)}));
      groups.forEach(function(lines) { view.append(el("pre", {"class": "block"}, printedLines(lines.join("\n")))); });
      if (report && report.plots) {
        view.append(el("div", {"class": "report-plots"}, report.plots.elements.map(function(e) { return e.cloneNode(true); })));
      }
    });
    return {"top-left": scLanguage.word("print-head"), "top-right": dateText(new Date()),
            "bottom-center": scLanguage.word("print-page")};
  }
  // Built for every print, the button's or the browser's own (window.print
  // fires beforeprint too).
  window.addEventListener("beforeprint", buildPrintView);
  $("print").addEventListener("click", function() { window.print(); });

  function download(name, data, type) {
    var url = URL.createObjectURL(new Blob([data], {type: type}));
    var a = el("a", {href: url, download: name});
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 1000);
  }
  $("download-raw").addEventListener("click", function() {
    download("LPT1.PRN", sc.printout(), "application/octet-stream");
  });
  $("download-text").addEventListener("click", function() {
    download("LPT1.txt", printed.text + printed.open, "text/plain;charset=utf-8");
  });

  // --- The link of the last confirmed values.
  function noteConfirmed() {
    var values = run && run.confirmedValues();
    if (values) lastConfirmed = values;
  }
  function currentLink() {
    noteConfirmed();
    if (!lastConfirmed) return "";
    return location.href.replace(/[?#].*$/, "") + "#v=" + lastConfirmed.map(encodeURIComponent).join(",") +
           "&pace=" + encodeURIComponent($("pace").value) + "&vectors=" + $("vectors").value + "&paths=" +
           $("paths").value + "&lang=" + scLanguage.code;
  }
  $("copy-link").addEventListener("click", function() {
    var text = currentLink();
    if (!text) {
      say("link-no-values");
      return;
    }
    sc.lastLink = text;
    copy(text).then(function() { say("link-copied", {link: text}); }, function() { say("link-copy-here", {link: text}); });
  });
  // A text onto the clipboard: a promise, refused where there is none.
  function copy(text) {
    return new Promise(function(resolve) { resolve(navigator.clipboard.writeText(text)); });
  }
  // The pace and the overlay hold from the next animation on.
  $("pace").addEventListener("change", setPace);
  $("vectors").addEventListener("change", setOverlay);
  $("paths").addEventListener("change", setOverlay);

  // --- The end of a run: [key, params] of the words that say what it means.
  function ending(status) {
    return scLanguage.has("end-" + status) ? ["end-" + status, {}] : ["end-other", {status: status}];
  }
  // The end, with "Start again", in view.
  var end = null;
  function showEnd(words) {
    end = words;
    $("ended-text").innerHTML = scLanguage.html(words[0], words[1]);
    scLanguage.apply($("ended-text"));  // its quotes of the screens
    $("ended").hidden = false;
    $("ended").scrollIntoView({block: "nearest"});
  }

  // --- Runs of the program.
  function loadFailed(e) {
    if (location.protocol === "file:") {
      say("load-from-folder");
    } else {
      say("load-failed", {why: program(e && e.message ? e.message : String(e))});
    }
  }

  function startRun() {
    ++runs;
    titlePassed = false;
    sc.status = null;
    $("ended").hidden = true;
    if (runs > 1) {  // a fresh canvas: nothing of the last run is bound to it
      var old = $("screen");
      var fresh = old.cloneNode(false);
      old.replaceWith(fresh);
      fresh.getContext("2d", {alpha: false}).drawImage(old, 0, 0);
    }
    if (run) run.stop();  // the run going on, if any, ends
    applyLink();
    toolsReady().catch(function() {});
    var r = run = scModule.run({
      language: scLanguage.code,
      canvas: $("screen"),
      fullscreenTarget: $("screen-column"),
      onStart: function() {
        if (r !== run) {  // left behind before it started: it ends at its first wait
          r.stop();
          return;
        }
        setPace();
        setOverlay();
      },
      onPrintout: function() { if (r === run) printoutChanged(); },
      onSay: function(line, lang) { if (r === run) mirrorSay(line, lang); },
      onCurrentLine: function(line, lang) { if (r === run) mirrorCurrent(line, lang); },
      onEnd: function(status) {
        if (r !== run) return;
        sc.status = status;
        noteConfirmed();
        showEnd(ending(status));
        reportsEnded();
        printoutChanged();
      },
      onAbort: function(what) {
        if (r !== run) return;
        sc.status = "aborted";
        var after = printed.blocks > 0 ? {word: "end-aborted-after", params: {n: printed.blocks}} : "";
        showEnd(["end-aborted", {what: program(what), after: after}]);
        reportsEnded();
        printoutChanged();
      },
      onLoadFailed: loadFailed,
    });
  }

  $("again").addEventListener("click", function() {
    startRun();
    $("screen").focus({preventScroll: true});
  });
  // A new link: typed in this run while its title is up, else in a new run
  // that takes the place of the one going on; the printouts stay.
  function relink() {
    if (!titlePassed && sc.status === null) {
      applyLink();
    } else {
      startRun();
    }
  }
  window.addEventListener("hashchange", relink);
  var builtInExercise = scExercise.attach({say: say, relink: relink, download: download, copy: copy,
    names: function() { return LABELS.map(function(label, i) { return valueName(i); }); },
    confirmed: function() { noteConfirmed(); return lastConfirmed; },
    refused: function(check) { return scLanguage.word(...valuesRefused(check)); }});

  // --- The language: the page's words, the guide's quotes of the screens, and
  // the run's texts from its next screen on.
  var languages = $("language");
  function chooseLanguage(code) {
    if (run) run.setLanguage(code);  // at once; the page's words once they have come
    scLanguage.set(code).then(function() {
      languages.value = scLanguage.code;
      if (run) run.setLanguage(scLanguage.code);
    });
  }
  languages.addEventListener("change", function() { chooseLanguage(languages.value); });
  // The guide's list of the printout's labels, each with its meaning.
  function showLabels() {
    var list = $("labels");
    list.textContent = "";
    (printed.labels || []).forEach(function(label) {
      list.append(el("dt", {text: label}), el("dd", {words: "printed-" + label}));
    });
  }
  scLanguage.onChange(function() {
    if (message) say(message.key, message.params);
    if (end && !$("ended").hidden) showEnd(end);
    showBlockCount();
    printed.reports.forEach(function(report) { if (report.plots) report.plots.retitle(); });
  });
  showBlockCount();


  // Less motion asked for: the real-time pace (one time unit a second)
  // unless a link chooses one; the control still chooses another.
  var linked = parseLink(linkText());
  if (window.matchMedia("(prefers-reduced-motion: reduce)").matches && !(linked && linked.pace)) {
    $("pace").value = "realtime";
    note("note-less-motion");
  }

  // Offline after the first visit, where a service worker may run: served
  // over HTTPS or from this computer (localhost). Served over plain HTTP from
  // another computer, the page says what works offline instead.
  function noOffline() {
    note("note-no-offline", {host: location.host,
                             page: location.origin + location.pathname.replace(/[^/]*$/, "") + "slidercrank.html"});
  }
  // An open page looks for a new build when it is shown again and every
  // half hour, and says when one is ready.
  function watchUpdates(registration) {
    registration.addEventListener("updatefound", function() {
      var worker = registration.installing;
      if (!worker || !navigator.serviceWorker.controller) return;  // the first visit's
      worker.addEventListener("statechange", function() {
        if (worker.state !== "activated") return;
        sc.newBuild = true;
        say("new-build-ready");
      });
    });
    var look = function() { registration.update().catch(function() {}); };
    document.addEventListener("visibilitychange", function() { if (!document.hidden) look(); });
    setInterval(look, 30 * 60 * 1000);
  }
  if (/^https?:$/.test(location.protocol) && !$("sc-wasm")) {
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").then(watchUpdates, noOffline);
    else noOffline();
  }

  // The program's code is fetched and compiled at once, beside the script
  // that loads it; the first run starts as soon as that script has run.
  scModule.load().catch(function() {});
  document.addEventListener("DOMContentLoaded", function() {
    if (typeof createSlidercrank !== "function") {
      loadFailed(new Error("slidercrank.js is missing"));
      return;
    }
    startRun();
  });
  // In a frame (a learning platform's page) the keyboard stays where it is.
  if (window.parent === window) $("screen").focus({preventScroll: true});
})();
