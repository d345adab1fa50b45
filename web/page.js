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
  var narrow = window.matchMedia("(max-width: 599px)").matches;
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

  function say(text) {
    $("message").textContent = text;
    $("message").hidden = !text;
  }

  // --- The address: #v=OA,AB,R,FI1o,FI2,AM,G,E,t,dt&pace=..&vectors=..&paths=..
  // (or the same after ?). The page reads the link's form; the program's own
  // rules, through the module, judge its values and settings.
  var NAMES = ["OA", "AB", "R", "ФИ1o", "ФИ2", "AM", "G", "E", "t", "dt"];
  var SETTINGS = ["pace", "vectors", "paths"];

  function linkText() {
    if (location.hash.length > 1) return location.hash.slice(1);
    return location.search.length > 1 ? location.search.slice(1) : "";
  }

  // {values, pace, vectors, paths} of the link's text, or {error}; null for none.
  function parseLink(text) {
    if (!text) return null;
    var out = {values: null, pace: null, vectors: null, paths: null};
    var parts = text.split("&");
    for (var i = 0; i < parts.length; ++i) {
      var eq = parts[i].indexOf("=");
      var key = eq < 0 ? parts[i] : parts[i].slice(0, eq);
      var value;
      try {
        value = decodeURIComponent((eq < 0 ? "" : parts[i].slice(eq + 1)).replace(/\+/g, " "));
      } catch (e) {
        return {error: "the part \"" + parts[i] + "\" is not properly encoded"};
      }
      if (key === "v") {
        var values = value.split(",");
        if (values.length !== 10) {
          return {error: "v= needs the ten values OA,AB,R,FI1o,FI2,AM,G,E,t,dt separated by commas; it has " +
                         values.length + (value.indexOf(";") >= 0 || values.length > 10 ?
                                          " (write decimals with a point: 0.5, not 0,5)" : "")};
        }
        out.values = values;
      } else if (SETTINGS.indexOf(key) >= 0) {
        out[key] = value;
      } else {
        return {error: "\"" + key + "\" is not a part of such a link (v, pace, vectors, paths)"};
      }
    }
    return out;
  }

  // Why the program refuses the link's values, in words; "" when it takes them.
  function valuesRefused(check) {
    if (!check.error) return "";
    var which = function(i) { return "value " + (i + 1) + " (" + NAMES[i] + ")"; };
    switch (check.error) {
      case "empty": return which(check.value) + " is empty";
      case "number": return which(check.value) + ", \"" + check.typed + "\", is not a number as the program reads " +
                            "it (such as 0.5, -2 or 1E-3, with a point, at most about 1.7E38)";
      case "OA<AB": return "OA must be less than AB";
      case "AM<=AB": return "AM must not be greater than AB";
    }
    return check.error;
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
      say("");
      return;
    }
    var broken = function(why) {
      say("This link is broken and types nothing: " + why + "; ask for a new link.");
      if (link === checked) link = null;
    };
    if (parsed.error) {
      broken(parsed.error);
      return;
    }
    var checked = link = {values: null, ready: null};
    say(parsed.values ? "The values of this link are typed once you have passed the title with Enter." : "");
    checked.ready = scModule.tools().then(function(t) {
      for (var i = 0; i < SETTINGS.length; ++i) {
        var name = SETTINGS[i];
        if (parsed[name] === null) continue;
        var verdict = t.checkSetting(name, parsed[name]);
        if (!verdict.ok) {
          broken(name + "=" + parsed[name] + ": " + verdict.why);
          return;
        }
      }
      if (link !== checked) return;
      if (parsed.pace !== null) {
        var pace = $("pace");
        if (![].some.call(pace.options, function(o) { return o.value === parsed.pace; })) {
          pace.add(new Option(parsed.pace + " frames/s", parsed.pace));
        }
        pace.value = parsed.pace;
        setPace();
      }
      if (parsed.vectors !== null) $("vectors").value = parsed.vectors;
      if (parsed.paths !== null) $("paths").value = parsed.paths;
      if (parsed.vectors !== null || parsed.paths !== null) setOverlay();
      if (!parsed.values) return;
      var check = t.checkValues(parsed.values);
      if (check.error) {
        broken(valuesRefused(check));
        return;
      }
      var hidden = scModule.report(check.typed);
      var timer = setTimeout(hidden.stop, kCheckMs);
      return hidden.done.then(function(outcome) {
        clearTimeout(timer);
        if (outcome.status === "fault") {
          broken("its values end the program with runtime error " + outcome.code + " (" +
                 explain(outcome.code).replace(/^[^:]*: /, "") + ")");
        } else if (link === checked) {
          checked.values = check.typed;
        }
      });
    }, function(e) { broken("the program could not be loaded to check it (" + e.message + ")"); });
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
    if (verdict.why) say("Pace " + $("pace").value + ": " + verdict.why + ".");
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
      say("");
    });
  }
  $("display").addEventListener("keydown", function(e) {
    if (e.isTrusted && e.key === "Enter" && !e.altKey && !e.ctrlKey && !e.metaKey) enterTyped();
  });

  var keypad = $("keypad");
  function showKeypad(show) {
    keypad.hidden = !show;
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
  // After a button beside the screen, the keyboard types into the program again.
  ["controls", "ended"].forEach(function(id) {
    $(id).addEventListener("click", function(e) {
      if (e.target.closest("button")) $("screen").focus({preventScroll: true});
    });
  });
  if (window.matchMedia("(pointer: coarse)").matches) showKeypad(true);
  window.addEventListener("touchstart", function() { showKeypad(true); }, {once: true, passive: true});

  $("fullscreen").addEventListener("click", function() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if ($("display").requestFullscreen) {
      $("display").requestFullscreen().then(function() { $("screen").focus({preventScroll: true}); }, function() {});
    }
  });

  // --- The printout, its plots and its print view, read by the module's
  // printout reader as the printer file grows: the panel and the plots get
  // only what is new.
  var printed = {text: "", open: "", blocks: 0, reports: []};  // reports: {blocks, complete, title, plots}
  var panel = $("printout");
  var openLine = document.createElement("span");
  panel.appendChild(openLine);

  function reportTitle(report, r) {
    report.title.textContent = "Report " + (r + 1) + (report.complete ? "" : " (so far)") + ": " +
                               report.blocks + " steps against t";
  }

  // What was printed since the last update, as much as the module reads at
  // once: its lines into the panel (the open last line apart), the news of
  // its reports to their plots. True when there is more.
  function readPrintout() {
    var u = tools.printoutUpdate(), spec = null;
    var atEnd = panel.scrollTop + panel.clientHeight >= panel.scrollHeight - 4;
    if (u.text) {
      printed.text += u.text;
      var lines = document.createElement("span");
      lines.textContent = u.text;
      panel.insertBefore(lines, openLine);
    }
    printed.open = u.open;
    if (openLine.textContent !== u.open) openLine.textContent = u.open;
    if (atEnd) panel.scrollTop = panel.scrollHeight;
    u.reports.forEach(function(news) {
      var report = printed.reports[news.report];
      if (!report) report = printed.reports[news.report] = {blocks: 0, complete: false, title: null, plots: null};
      printed.blocks += news.blocks - report.blocks;
      report.blocks = news.blocks;
      report.complete = news.complete;
      if (!news.panels) return;
      if (!report.plots) {
        spec = spec || tools.plotSpec();
        report.title = document.createElement("h3");
        report.plots = new scPlots.Report(spec);
        $("plots").appendChild(report.title);
        report.plots.elements.forEach(function(e) { $("plots").appendChild(e); });
        $("plots").hidden = false;
      }
      report.plots.update(news);
      reportTitle(report, news.report);
    });
    return u.more;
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
    var blocks = printed.blocks;
    $("block-count").textContent = blocks === 0 ? "nothing printed yet" : blocks === 1 ? "1 block" : blocks + " blocks";
    if (blocks > 0) $("printer").open = true;
    noteConfirmed();
  }
  function printoutChanged() {
    if (!tools) {
      scModule.tools().then(function(t) {
        tools = t;
        printoutChanged();
      });
      return;
    }
    if (reading) return;  // the next part is on its way
    var wait = lastUpdate + kUpdateMs - performance.now();
    if (wait <= 0) updatePrintout();
    else if (later === null) later = setTimeout(updatePrintout, wait);
  }

  function buildPrintView() {
    var view = $("print-view");
    view.textContent = "";
    if (!tools) return;
    tools.printoutGroups().forEach(function(groups, r) {
      groups.forEach(function(lines) {
        var pre = document.createElement("pre");
        pre.className = "block";
        pre.textContent = lines.join("\n");
        view.appendChild(pre);
      });
      var report = printed.reports[r];
      if (report && report.plots) {
        var div = document.createElement("div");
        div.className = "report-plots";
        report.plots.elements.forEach(function(e) { div.appendChild(e.cloneNode(true)); });
        view.appendChild(div);
      }
    });
  }
  // Built for every print, the button's or the browser's own (window.print
  // fires beforeprint too).
  window.addEventListener("beforeprint", buildPrintView);
  $("print").addEventListener("click", function() { window.print(); });

  function download(name, data, type) {
    var url = URL.createObjectURL(new Blob([data], {type: type}));
    var a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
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
           $("paths").value;
  }
  $("copy-link").addEventListener("click", function() {
    var text = currentLink();
    if (!text) {
      say("No values have been confirmed yet: the link is made from the last set confirmed with Enter.");
      return;
    }
    sc.lastLink = text;
    var done = function() { say("Link copied: " + text); };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, function() { say("The link (copy it from here): " + text); });
    } else {
      say("The link (copy it from here): " + text);
    }
  });
  // The pace and the overlay hold from the next animation on.
  $("pace").addEventListener("change", setPace);
  $("vectors").addEventListener("change", setOverlay);
  $("paths").addEventListener("change", setOverlay);

  // --- The end of a run.
  var ENDINGS = {
    1: "The program has finished: Esc at the question \u00abБудете работать еще ?\u00bb.",
    255: "The program was stopped with Ctrl+Break or the Stop key.",
    106: "Runtime error 106: a value is not a number as the program reads it. Write the decimal point, " +
         "not a comma: 0.5, not 0,5. Under a Russian keyboard layout the point is on the key right of \u00abю\u00bb, " +
         "or use the keypad's decimal key.",
    200: "Runtime error 200: division by zero. A length the motion divides by is exactly 0: AB = 0 " +
         "(which the rule OA < AB lets through only with a negative OA).",
    205: "Runtime error 205: a number grew too large (overflow). The values are too large for the motion " +
         "(E, G, t or the lengths), or the rod stands near upright (ФИ2 close to \u00b11.5708, 90\u00b0), " +
         "where its angular speed has no bound.",
    207: "Runtime error 207: an invalid operation (the square root of a negative number): values far " +
         "out of range, such as a huge G or E, leave no motion to compute.",
  };
  function explain(status) {
    return ENDINGS[status] || "The program has ended with status " + status + ".";
  }
  function showEnd(text) {
    $("ended-text").textContent = text;
    $("ended").hidden = false;
  }

  // --- Runs of the program.
  function loadFailed(e) {
    if (location.protocol === "file:") {
      say("Opened from a folder, this page cannot load its program (the browser does not let it read " +
          "slidercrank.wasm from disk). Open slidercrank.html from the same folder instead, which holds " +
          "everything in one file, or serve the folder with a web server (for example " +
          "python3 -m http.server in it, then http://localhost:8000/).");
    } else {
      say("The program could not be loaded: " + (e && e.message ? e.message : String(e)) + ". Reload the page to try again.");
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
    var r = run = scModule.run({
      canvas: $("screen"),
      fullscreenTarget: $("display"),
      onStart: function() {
        if (r !== run) {  // left behind before it started: it ends at its first wait
          r.stop();
          return;
        }
        setPace();
        setOverlay();
      },
      onPrintout: function() { if (r === run) printoutChanged(); },
      onEnd: function(status) {
        if (r !== run) return;
        sc.status = status;
        noteConfirmed();
        showEnd(explain(status));
        printoutChanged();
      },
      onAbort: function(what) {
        if (r !== run) return;
        sc.status = "aborted";
        showEnd("The program could not go on (" + what + ")" + (printed.blocks > 0 ? " after " + printed.blocks +
                " printed blocks" : "") + ". The printout so far stays in the printer panel and its downloads; " +
                "Start again runs the program anew.");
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
  window.addEventListener("hashchange", function() {
    if (!titlePassed && sc.status === null) {
      applyLink();
    } else {
      startRun();
    }
  });

  // Narrow screens start with the printer and the guide folded; wide ones
  // with the guide open.
  if (narrow) $("printer").open = false;
  $("guide").open = !narrow;

  // Offline after the first visit, where a service worker may run; an open
  // page looks for a new build when it is shown again and every half hour,
  // and says when one is ready.
  if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol) && !$("sc-wasm")) {
    navigator.serviceWorker.register("sw.js").then(function(registration) {
      registration.addEventListener("updatefound", function() {
        var worker = registration.installing;
        if (!worker || !navigator.serviceWorker.controller) return;  // the first visit's
        worker.addEventListener("statechange", function() {
          if (worker.state !== "activated") return;
          sc.newBuild = true;
          say("A new version of this page is ready: reload the page to use it (download the printout first: " +
              "a reload starts with an empty printer).");
        });
      });
      var look = function() { registration.update().catch(function() {}); };
      document.addEventListener("visibilitychange", function() { if (!document.hidden) look(); });
      setInterval(look, 30 * 60 * 1000);
    }, function() {});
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
  $("screen").focus({preventScroll: true});
})();
