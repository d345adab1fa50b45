// The page around the program: it starts each run of the program's module,
// keeps the printer file across runs, shows the printout with its plots and
// a print view, feeds the on-screen keys and a link's values into the
// program's keyboard, and says what the end of a run means.
// window.slidercrank: `status` (null while a run goes on, then its exit
// status) and `printout()` (the printer file's bytes) are what scripts may
// rely on.
"use strict";
(function() {
  var $ = function(id) { return document.getElementById(id); };

  // The printer file LPT1.PRN: every run appends to it (web/printer_file.js).
  var printerFile = {bytes: new Uint8Array(0), size: 0};
  var printedText = "";
  var sc = window.slidercrank = {
    status: null,
    printout: function() { return printerFile.bytes.slice(0, printerFile.size); },
  };

  var run = null;            // the module of the current run
  var runs = 0;
  var started = false;       // the current run's program is taking keys
  var titlePassed = false;   // ... and has had its Enter at the title
  var link = null;           // the address's values and settings, parsed
  var lastConfirmed = "";    // the last confirmed values, as typed
  var compiled = null;       // Promise of the compiled WebAssembly module

  function say(text) {
    $("message").textContent = text;
    $("message").hidden = !text;
    if (!$("ended").hidden) showEnd();  // the end stays in view
  }
  function showEnd() { $("ended").scrollIntoView({block: "nearest"}); }
  // Sets an element's text, the Russian quotes in it marked as Russian.
  function setText(element, text) {
    element.textContent = "";
    text.split(/(\u00ab[^\u00bb]*\u00bb)/).forEach(function(part, i) {
      if (i % 2 === 0) {
        element.appendChild(document.createTextNode(part));
      } else {
        var ru = document.createElement("span");
        ru.lang = "ru";
        ru.textContent = part;
        element.appendChild(ru);
      }
    });
  }
  // A note that stays beside the controls (the pace chosen for less motion,
  // a page that cannot work offline).
  function note(text) {
    var p = document.createElement("p");
    setText(p, text);
    $("notes").appendChild(p);
    $("notes").hidden = false;
  }

  // --- The address: #v=OA,AB,R,FI1o,FI2,AM,G,E,t,dt&pace=..&vectors=..&paths=..
  var NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?(\d+|\$[0-9a-fA-F]+))?$/;
  var CHOICES = {vectors: ["off", "velocities", "accelerations", "both", "velocities,centre", "accelerations,centre",
                           "both,centre"], paths: ["off", "on"]};

  function validPace(p) {
    if (p === "refresh" || p === "realtime") return true;
    if (!/^(\d+\.?\d*|\.\d+)$/.test(p)) return false;
    var fps = parseFloat(p);
    return fps > 0 && fps <= 1000;
  }

  // {values, pace, vectors, paths} from the hash, or {error}; null for none.
  function parseLink(hash) {
    if (!hash || hash === "#") return null;
    var out = {values: null, pace: null, vectors: null, paths: null};
    var parts = hash.replace(/^#/, "").split("&");
    for (var i = 0; i < parts.length; ++i) {
      var eq = parts[i].indexOf("=");
      var key = eq < 0 ? parts[i] : parts[i].slice(0, eq);
      var value;
      try {
        value = decodeURIComponent(eq < 0 ? "" : parts[i].slice(eq + 1));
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
        for (var k = 0; k < 10; ++k) {
          if (!NUMBER.test(values[k])) {
            return {error: "value " + (k + 1) + " of v= (\"" + values[k] + "\") is not a number such as 0.5, -2 or 1E-3"};
          }
        }
        out.values = values;
      } else if (key === "pace") {
        if (!validPace(value)) return {error: "pace= takes refresh, realtime or frames per second (above 0, at most 1000), not \"" + value + "\""};
        out.pace = value;
      } else if (key === "vectors" || key === "paths") {
        if (CHOICES[key].indexOf(value) < 0) return {error: key + "= takes " + CHOICES[key].join(", ") + ", not \"" + value + "\""};
        out[key] = value;
      } else {
        return {error: "\"" + key + "\" is not a part of such a link (v, pace, vectors, paths)"};
      }
    }
    return out;
  }

  function applyLink() {
    link = parseLink(location.hash);
    if (link && link.error) {
      say("This link types nothing: " + link.error + ".");
      link = null;
      return;
    }
    say("");
    if (!link) return;
    if (link.pace) {
      var pace = $("pace");
      if (![].some.call(pace.options, function(o) { return o.value === link.pace; })) {
        pace.add(new Option(link.pace + " frames/s", link.pace));
      }
      pace.value = link.pace;
    }
    if (link.vectors) $("vectors").value = link.vectors;
    if (link.paths) $("paths").value = link.paths;
    if (link.values) say("The values of this link are typed once you have passed the title with Enter.");
  }

  // --- Keys: the on-screen keys and the link's values go into the
  // program's keyboard buffer, as the keyboard's keys do.
  var KEY_BYTES = {Enter: [13], Escape: [27], Backspace: [8]};
  // Calls fn(address, length) with the bytes in the module's memory.
  function withBytes(m, bytes, fn) {
    var at = m._malloc(Math.max(1, bytes.length));
    m.HEAPU8.set(bytes, at);
    try {
      return fn(at, bytes.length);
    } finally {
      m._free(at);
    }
  }
  function asciiBytes(text) {
    var bytes = [];
    for (var i = 0; i < text.length; ++i) bytes.push(text.charCodeAt(i) & 0xFF);
    return bytes;
  }
  function sendBytes(bytes) {
    var m = run;
    if (!started || !m || !m._sc_page_keys) return;
    withBytes(m, bytes, function(at, n) { m._sc_page_keys(at, n); });
  }
  function sendKey(name) {
    if (name === "Break") {
      if (started && run && run._sc_page_break) run._sc_page_break();
      return;
    }
    sendBytes(KEY_BYTES[name] || asciiBytes(name));
  }
  // Pause, Step, Resume: the hold requests of the display (1, 4, 2).
  ["hold", "step", "resume"].forEach(function(id) {
    $(id).addEventListener("click", function() {
      if (started && run && run._sc_page_hold) run._sc_page_hold(Number($(id).dataset.hold));
    });
  });
  function setPace(value) {
    var m = run;
    if (!started || !m || !m._sc_page_set_pace) return;
    withBytes(m, asciiBytes(value + "\0"), function(at) { m._sc_page_set_pace(at); });
  }
  function setOverlay() {
    var m = run;
    if (!started || !m || !m._sc_page_set_overlay) return;
    withBytes(m, asciiBytes($("vectors").value + "\0" + $("paths").value + "\0"), function(at) {
      m._sc_page_set_overlay(at, at + $("vectors").value.length + 1);
    });
  }

  // The first Enter of a run ends the title; a link's values follow it.
  function enterTyped() {
    if (!started || titlePassed) return;
    titlePassed = true;
    if (!link || !link.values) return;
    sendBytes(asciiBytes(link.values.join("\r") + "\r"));
    say("");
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

  // --- The printout, its plots and its print view.
  var parsed = {labels: [], reports: []};

  // The converter's parser in the program's module reads the printer file,
  // each time what has been printed since it last read.
  function parsePrintout() {
    var m = run;
    if (!m || !m._sc_printout_values) return;
    var from = m.printoutRead, n = printerFile.size;
    var lengthAt = m._malloc(4);
    var at = withBytes(m, printerFile.bytes.subarray(from, n), function(bytes, size) {
      return m._sc_printout_values(bytes, size, lengthAt) >> 3;
    });
    m.printoutRead = n;
    var table = m.HEAPF64.slice(at, at + m.HEAP32[lengthAt >> 2]);
    m._free(lengthAt);
    var labels = m.UTF8ToString(m._sc_printout_labels()).split(" ");
    var reports = [];
    for (var r = 0, i = 1; r < table[0]; ++r) {
      var count = table[i], blocks = [];
      var complete = table[i + 1] === 1;
      i += 2;
      for (var b = 0; b < count; ++b, i += labels.length) blocks.push(table.subarray(i, i + labels.length));
      reports.push({blocks: blocks, complete: complete});
    }
    parsed = {labels: labels, reports: reports};
  }

  // The printout's blocks and legends, each a list of lines, by report.
  function printoutGroups() {
    var m = run;
    if (!m || !m._sc_printout_groups) return [];
    return withBytes(m, printerFile.bytes.subarray(0, printerFile.size), function(at, n) {
      return JSON.parse(m.UTF8ToString(m._sc_printout_groups(at, n)));
    });
  }

  function blockCount() {
    return parsed.reports.reduce(function(n, r) { return n + r.blocks.length; }, 0);
  }

  // Each report's values (as confirmed before it was printed) and the time
  // it was printed, for the print view's headers.
  var reportsSeen = [];
  function noteReports() {
    noteConfirmed();
    while (reportsSeen.length < parsed.reports.length) reportsSeen.push({values: lastConfirmed, printed: new Date()});
  }
  var NAMES = ["OA", "AB", "R", "FI1o", "FI2", "AM", "G", "E", "t", "dt"];
  function reportValues(r) {
    var values = reportsSeen[r] && reportsSeen[r].values ? reportsSeen[r].values.split(",") : [];
    return values.map(function(v, i) { return NAMES[i] + "=" + v; }).join("  ");
  }
  function pad2(n) { return (n < 10 ? "0" : "") + n; }
  function dateText(d) {
    return d.getFullYear() + "-" + pad2(d.getMonth() + 1) + "-" + pad2(d.getDate()) + " " + pad2(d.getHours()) + ":" +
           pad2(d.getMinutes());
  }
  function reportState(report) {
    return report.complete ? "" : sc.status === null ? " (so far)" : " (cut short)";
  }

  function showPlots() {
    var plots = $("plots");
    plots.textContent = "";
    var shown = 0;
    parsed.reports.forEach(function(report, r) {
      if (report.blocks.length === 0) return;
      var title = document.createElement("h2");
      title.textContent = "Report " + (r + 1) + reportState(report) + ": " + report.blocks.length + " steps against t";
      plots.appendChild(title);
      scPlots.reportPanels(report.blocks, parsed.labels).forEach(function(p) { plots.appendChild(p); });
      ++shown;
    });
    plots.hidden = shown === 0;
  }

  // A screen reader hears how many blocks have been printed, once the
  // count has stood still for a moment, not the printout's text.
  var countSaid = null;
  function sayBlocks() {
    var blocks = blockCount();
    if (blocks === countSaid) return;
    countSaid = blocks;
    $("printed").textContent = blocks === 1 ? "1 block printed" : blocks + " blocks printed";
  }
  var updateQueued = false;
  function printoutChanged() {
    if (updateQueued) return;
    updateQueued = true;
    setTimeout(function() {
      updateQueued = false;
      parsePrintout();
      noteReports();
      var blocks = blockCount();
      $("block-count").textContent = blocks === 0 ? "nothing printed yet" : blocks === 1 ? "1 block" : blocks + " blocks";
      if (blocks > 0) $("printer").open = true;
      showPlots();
      clearTimeout(sayBlocks.timer);
      sayBlocks.timer = setTimeout(sayBlocks, 700);
    }, 0);
  }

  // The print view: each report under a header with its values, every page
  // with the date and its number.
  function buildPrintView() {
    var view = $("print-view");
    view.textContent = "";
    var now = dateText(new Date());
    var style = document.createElement("style");
    style.textContent = "@page { @top-left { content: \"slidercrank: printout of LPT1.PRN\"; font: 8pt sans-serif; } " +
                        "@top-right { content: \"" + now + "\"; font: 8pt sans-serif; } " +
                        "@bottom-center { content: \"page \" counter(page) \" of \" counter(pages); font: 8pt sans-serif; } }";
    view.appendChild(style);
    var groupsOf = printoutGroups();
    groupsOf.forEach(function(groups, r) {
      var head = document.createElement("p");
      head.className = "report-head";
      var report = parsed.reports[r];
      head.textContent = "Report " + (r + 1) + " of " + groupsOf.length + (report ? reportState(report) : "") +
                         (reportsSeen[r] ? ", printed " + dateText(reportsSeen[r].printed) : "") + "\n" + reportValues(r);
      view.appendChild(head);
      groups.forEach(function(lines) {
        var pre = document.createElement("pre");
        pre.className = "block";
        pre.textContent = lines.join("\n");
        view.appendChild(pre);
      });
      if (report && report.blocks.length > 0) {
        var div = document.createElement("div");
        div.className = "report-plots";
        scPlots.reportPanels(report.blocks, parsed.labels).forEach(function(p) { div.appendChild(p); });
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
    download("LPT1.txt", printedText, "text/plain;charset=utf-8");
  });

  // --- The link of the last confirmed values.
  function noteConfirmed() {
    if (!run || !run._sc_page_confirmed_values) return;
    var values = run.UTF8ToString(run._sc_page_confirmed_values());
    if (values) lastConfirmed = values;
  }
  function currentLink() {
    noteConfirmed();
    if (!lastConfirmed) return "";
    var values = lastConfirmed.split(",").map(encodeURIComponent).join(",");
    return location.href.replace(/#.*$/, "") + "#v=" + values + "&pace=" + encodeURIComponent($("pace").value) +
           "&vectors=" + $("vectors").value + "&paths=" + $("paths").value;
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
  $("pace").addEventListener("change", function() { setPace($("pace").value); });
  $("vectors").addEventListener("change", setOverlay);
  $("paths").addEventListener("change", setOverlay);

  // --- The end of a run.
  var ENDINGS = {
    1: "The program has finished: Esc at the question \u00abБудете работать еще ?\u00bb.",
    255: "The program was stopped with Ctrl+Break (the Stop key).",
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

  // What a run tells the page; a run that the page has left behind is not heard.
  function onStart() {
    if (this !== run) {  // left behind before it started: it ends at its first wait
      this.close();
      return;
    }
    started = true;
    setPace($("pace").value);
    setOverlay();
  }
  function onPrintout(bytes, text) {
    if (this !== run) return;
    printedText = text;
    var panel = $("printout");
    var atEnd = panel.scrollTop + panel.clientHeight >= panel.scrollHeight - 4;
    panel.textContent = text.replace(/\r\n/g, "\n");
    if (atEnd) panel.scrollTop = panel.scrollHeight;
    printoutChanged();
  }
  function onEnd(status) {
    if (this !== run) return;
    started = false;
    sc.status = status;
    setText($("ended-text"), explain(status));
    $("ended").hidden = false;
    showEnd();  // with "Start again", in view
    noteConfirmed();
    showPlots();  // a report the end cut short says so
  }

  // --- Runs of the program.
  function base64Bytes(text) {
    var s = atob(text.replace(/\s+/g, ""));
    var bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }
  function compile() {
    if (compiled) return compiled;
    var inline = $("sc-wasm");
    if (inline) {
      compiled = WebAssembly.compile(base64Bytes(inline.textContent));
    } else {
      var fetched = function() {
        return fetch("slidercrank.wasm").then(function(r) {
          if (!r.ok) throw new Error("slidercrank.wasm: HTTP " + r.status);
          return r;
        });
      };
      compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetched()) : Promise.reject())
        .catch(function() { return fetched().then(function(r) { return r.arrayBuffer(); }).then(WebAssembly.compile); });
    }
    return compiled;
  }

  function loadFailed(why) {
    compiled = null;
    if (location.protocol === "file:") {
      say("Opened from a folder, this page cannot load its program (the browser does not let it read " +
          "slidercrank.wasm from disk). Open slidercrank.html from the same folder instead, which holds " +
          "everything in one file, or serve the folder with a web server (for example " +
          "python3 -m http.server in it, then http://localhost:8000/).");
    } else {
      say("The program could not be loaded: " + why + ". Reload the page to try again.");
    }
  }

  function startRun() {
    ++runs;
    started = false;
    titlePassed = false;
    sc.status = null;
    $("ended").hidden = true;
    if (runs > 1) {  // a fresh canvas: nothing of the last run is bound to it
      var old = $("screen");
      var fresh = old.cloneNode(false);
      old.replaceWith(fresh);
      fresh.getContext("2d", {alpha: false}).drawImage(old, 0, 0);
    }
    if (run && run.close) run.close();  // the run going on, if any, ends
    applyLink();
    var module = {
      printerFile: printerFile,
      printoutRead: 0,  // the bytes of it that the run's parser has read
      onStart: onStart,
      onPrintout: onPrintout,
      onEnd: onEnd,
      instantiateWasm: function(imports, receive) {
        compile().then(function(compiledModule) {
          return WebAssembly.instantiate(compiledModule, imports).then(function(instance) {
            receive(instance, compiledModule);
          });
        }).catch(function(e) { loadFailed(e && e.message ? e.message : String(e)); });
        return {};
      },
    };
    run = module;
    createSlidercrank(module);
  }

  // A run ends by leaving its stack with Emscripten's ExitStatus, which
  // surfaces from the wait it came out of: the end itself, not a fault.
  window.addEventListener("unhandledrejection", function(e) {
    if (e.reason && e.reason.name === "ExitStatus") e.preventDefault();
  });
  window.addEventListener("error", function(e) {
    if (e.error && e.error.name === "ExitStatus") e.preventDefault();
  });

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

  // Less motion asked for: the real-time pace (one time unit a second)
  // unless a link chooses one; the control still chooses another.
  var linked = parseLink(location.hash);
  if (window.matchMedia("(prefers-reduced-motion: reduce)").matches && !(linked && linked.pace)) {
    $("pace").value = "realtime";
    note("Your system asks for less motion, so the animation runs at the real-time pace, one time unit a " +
         "second; choose another Pace to change it.");
  }

  // Offline after the first visit, where a service worker may run: served
  // over HTTPS or from this computer (localhost). Served over plain HTTP from
  // another computer, the page says what works offline instead.
  function noOffline() {
    note("Served over plain HTTP from " + location.host + ", this page is not kept for offline use (browsers keep " +
         "only pages served over HTTPS or from localhost): without the network a reload fails. To work offline, " +
         "save slidercrank.html from the same place, " + location.origin + location.pathname.replace(/[^/]*$/, "") +
         "slidercrank.html, which works opened from a folder.");
  }
  if (/^https?:$/.test(location.protocol) && !$("sc-wasm")) {
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(noOffline);
    else noOffline();
  }

  // The program's code is fetched and compiled at once, beside the script
  // that loads it; the first run starts as soon as that script has run.
  compile().catch(function() {});
  document.addEventListener("DOMContentLoaded", function() {
    if (typeof createSlidercrank !== "function") {
      loadFailed("slidercrank.js is missing");
      return;
    }
    startRun();
  });
  $("screen").focus({preventScroll: true});
})();
