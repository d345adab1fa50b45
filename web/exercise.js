// Exercises: the teacher's form makes a link (or an LMS package) of a set of
// values (or variants), questions and a tolerance; the student's panel
// checks the answers against the report of the set computed without the
// display (the printer's bytes, read back by the module), hands in a
// receipt, and reports to a learning platform around the page (a message to
// the parent frame, the SCORM 1.2 runtime). The page calls it through
// window.scExercise (attach, open, printView).
"use strict";
(function() {
  var X = window.scExerciseLink;
  var VERSION = "@PROJECT_VERSION@";
  var $ = function(id) { return document.getElementById(id); };
  var page = null;  // the page's side (attach)

  var lang = function() { return scLanguage.code; };
  // A word (web/exercise_words.js) in a language (a receipt keeps its own),
  // {name} filled in.
  function wordIn(code, key, values) { return scLanguage.word(key, values, code); }
  function word(key, values) { return scLanguage.word(key, values); }

  var el = scLanguage.el;
  var ids = 0;
  // An input with its label (the props of a label): [label, input]; its
  // options [value, props of the option] make it a select.
  function field(label, props) {
    var input = el(props.rows ? "textarea" : props.options ? "select" : "input", Object.assign({id: "ex-f" + ++ids}, props.attrs));
    (props.options || []).forEach(function(o) { input.add(el("option", Object.assign({value: o[0]}, o[1]))); });
    if (props.value !== undefined) input.value = props.value;
    return [el("label", Object.assign({"for": input.id}, label)), input];
  }
  // A button of a word.
  function button(key, onclick, props) {
    return el("button", Object.assign({type: "button", words: key, onclick: onclick}, props));
  }

  // --- Reports of sets, computed without the display once per set.
  var reports = {};
  function withTools(fn) { return scModule.tools().then(fn); }
  // {typed, labels, blocks} or {why}.
  function computeSet(texts) {
    var key = JSON.stringify(texts);
    if (!reports[key]) {
      reports[key] = withTools(function(tools) {
        return scModule.report(texts, 20000).done.then(function(o) {
          if (o.status === "complete") {
            return o.blocks.length ? {typed: o.typed, labels: tools.printoutLabels(), blocks: o.blocks}
                                   : {why: word("ex-no-steps")};
          }
          if (o.status === "refused") return {why: page.refused(o.error)};
          if (o.status === "fault") return {why: word("ex-fault", {code: o.code})};
          return {why: o.status === "stopped" ? word("ex-too-long") : o.why};
        });
      }).catch(function(e) { return {why: String(e && e.message || e)}; });
    }
    return reports[key];
  }

  // A number typed by a person: the program's syntax, with a decimal
  // comma allowed; null for none.
  function readNumber(tools, text) {
    var s = String(text).trim();
    if (/,.*[,.]|\..*,/.test(s)) return null;
    var r = s ? tools.parseReal(s.replace(",", ".")) : {error: "empty"};
    return r.error ? null : r.value;
  }
  var same = function(a, b) { return Math.abs(a - b) <= 1e-7 * Math.max(1, Math.abs(b)); };

  // --- Questions: {k: at|max|min|tmax|tmin, n: the printed label, t: a time (at)}.
  var KINDS = ["at", "max", "min", "tmax", "tmin"];
  function questionText(q, l) { return wordIn(l === undefined ? lang() : l, "q-" + q.k, q); }
  var questionWords = function(q) { return el("span", {words: "q-" + q.k, params: q}); };
  // The tolerance is a 40-bit real (read by the program's number syntax):
  // shown with that real's 12 digits, 0.01 rather than 0.010000000000005116.
  function toleranceText(tol, l) { return wordIn(l === undefined ? lang() : l, "tol-" + tol.k, {v: +(+tol.v).toPrecision(12)}); }
  // What a question expects of a set's report: {value, text, block, times}
  // (times: where a time question is right), or {why}.
  function expected(tools, q, report) {
    var labels = report.labels, blocks = report.blocks;
    var ti = labels.indexOf("t"), qi = labels.indexOf(q.n);
    if (qi < 0 || q.n === "t") return {why: word("ex-no-quantity", q)};
    var pick = function(b, i) { return {value: b.values[i], text: b.texts[i], block: b}; };
    if (q.k === "at") {
      var t = readNumber(tools, q.t);
      if (t === null) return {why: word("f-bad-time", q)};
      var at = blocks.filter(function(b) { return same(b.values[ti], t); });
      if (at.length === 1) return pick(at[0], qi);
      if (at.length > 1) return {why: word("ex-step-twice", q)};
      return {why: word("ex-no-step", {t: q.t, first: blocks[0].texts[ti], second: (blocks[1] || blocks[0]).texts[ti],
                                       last: blocks[blocks.length - 1].texts[ti]})};
    }
    var sign = /max/.test(q.k) ? 1 : -1, best = blocks[0];
    blocks.forEach(function(b) { if (sign * (b.values[qi] - best.values[qi]) > 0) best = b; });
    if (q.k[0] !== "t") return pick(best, qi);
    var e = pick(best, ti);
    e.times = blocks.filter(function(b) { return b.values[qi] === best.values[qi]; }).map(function(b) { return b.values[ti]; });
    return e;
  }
  // Whether an answer is right: within the tolerance (never finer than the
  // report's rounding) of the expected value, or of any time a time
  // question allows.
  function judge(tools, answer, e, tol) {
    var a = readNumber(tools, answer);
    if (a === null) return false;
    return (e.times || [e.value]).some(function(v) {
      var band = Math.max(tol.k === "rel" ? Math.abs(v) * tol.v / 100 : tol.v, 0.005);
      return Math.abs(a - v) <= band * (1 + 1e-9);
    });
  }
  // The expected answers of an exercise's questions for one set, or {why}.
  function expectAll(exercise, texts) {
    return computeSet(texts).then(function(report) {
      if (report.why) return report;
      return withTools(function(tools) {
        var all = [];
        for (var i = 0; i < exercise.q.length; ++i) {
          var e = expected(tools, exercise.q[i], report);
          if (e.why) return {why: word("f-bad-question", {n: i + 1, why: e.why})};
          all.push(e);
        }
        return {typed: report.typed, expected: all};
      });
    });
  }
  var score = function(ok) { return ok.length ? Math.round(100 * ok.filter(Boolean).length / ok.length) : 0; };

  // --- The student's side.
  var ex = null, exText = "";  // the exercise of the address, and its text
  var st = null;               // the student's work on it
  var opened = null;           // Promise of what open() gave for exText

  function sealed(on) { document.body.classList.toggle("exercise-sealed", on); }

  function panel() { return $("exercise"); }
  function showBroken(key, params) {
    var p = panel();
    p.hidden = false;
    p.replaceChildren(el("h2", {id: "exercise-title", words: "ex-panel"}),
                      el("p", {"class": "ex-broken", role: "alert", words: key, params: params}));
    page.say(key, params);
  }

  // The exercise of an address's "ex=" part: shows its panel; the promise
  // gives the values to type (the chosen variant's, checked), or null.
  function open(text) {
    if (text === exText && opened) return opened;
    var x = X.decode(text);
    exText = text;
    ex = x;
    st = null;
    var texts = function(a, n) { return Array.isArray(a) && a.length === n && a.every(function(v) { return typeof v === "string"; }); };
    if (!x || !Array.isArray(x.sets) || !x.sets.length || !x.sets.every(function(set) { return texts(set, 10); }) ||
        !Array.isArray(x.q) || !x.q.every(function(q) { return q && KINDS.indexOf(q.k) >= 0 && typeof q.n === "string"; }) ||
        !x.tol || !(x.tol.v > 0)) {
      showBroken("ex-broken", {why: word("ex-not-exercise")});
      return (opened = Promise.resolve(null));
    }
    st = {variant: x.sets.length > 1 ? -1 : 0, answers: x.q.map(function() { return ""; }), ok: [], tries: x.q.map(function() { return 0; }),
          checks: 0, handedIn: null, name: "", expected: null, typed: null};
    sealed(x.hide !== false);
    lms.start();
    return (opened = chosen());
  }
  function chosen() {
    drawStudent();
    if (st.variant < 0) return Promise.resolve(null);
    var mine = st;
    page.say("ex-checking");
    return expectAll(ex, ex.sets[st.variant]).then(function(r) {
      if (st !== mine) return null;
      if (r.why) {
        if (ex.sets.length > 1) showBroken("ex-variant-broken", {n: st.variant + 1, why: r.why});
        else showBroken("ex-broken", {why: r.why});
        return null;
      }
      st.expected = r.expected;
      st.typed = r.typed;
      page.say("");
      drawStudent();
      return r.typed;
    });
  }

  function drawStudent() {
    var p = panel(), s = st;
    p.hidden = false;
    var kids = [el("h2", {id: "exercise-title", text: ex.title || word("ex-panel")})];
    if (ex.text) kids.push(el("p", {"class": "ex-text", text: ex.text}));
    if (ex.sets.length > 1) {
      if (s.variant < 0) {
        var v = field({words: "ex-variant-ask", params: {of: ex.sets.length}}, {attrs: {inputmode: "numeric", size: 4}});
        var take = function() {
          var n = /^\s*\d+\s*$/.test(v[1].value) ? +v[1].value : 0;
          if (!(n >= 1 && n <= ex.sets.length && n % 1 === 0)) {
            page.say("ex-variant-bad", {of: ex.sets.length});
            return;
          }
          s.variant = n - 1;
          opened = chosen();
          page.relink();
        };
        v[1].addEventListener("keydown", function(e) { if (e.key === "Enter") take(); });
        kids.push(el("div", {"class": "ex-row"}, [v[0], v[1], button("ex-variant-take", take)]));
        p.replaceChildren(...kids);
        return;
      }
      kids.push(el("p", {words: "ex-variant", params: {n: s.variant + 1, of: ex.sets.length}}));
    }
    var names = page.names();
    kids.push(el("p", {"class": "ex-values"}, [el("b", {text: word("ex-values") + ": "}), ex.sets[s.variant].map(function(v, i) {
      return names[i] + " = " + v;
    }).join(", ")]));
    if (!s.expected) {
      p.replaceChildren(...kids, el("p", {words: "ex-checking"}));
      return;
    }
    var name = field({words: "ex-name"}, {value: s.name, attrs: {autocomplete: "name"}});
    name[1].addEventListener("input", function() { s.name = name[1].value; });
    name[1].readOnly = !!s.handedIn;
    kids.push(el("div", {"class": "ex-row"}, name));
    var list = el("ol", {"class": "ex-questions"});
    ex.q.forEach(function(q, i) {
      var input = el("input", {id: "ex-a" + i, inputmode: "decimal", autocomplete: "off", size: 10, value: s.answers[i],
                               readOnly: !!s.handedIn, "aria-describedby": "ex-v" + i,
                               oninput: function() { s.answers[i] = input.value; }});
      var mark = showVerdict(el("span", {id: "ex-v" + i}), s.ok[i]);
      list.append(el("li", {}, [el("label", {"for": input.id, text: questionText(q) + " "}), input, " ", mark]));
    });
    kids.push(list);
    kids.push(el("p", {"class": "ex-note", text: word("f-tolerance") + " " + toleranceText(ex.tol) + ". " + word("ex-expected-from")}));
    if (!s.handedIn) {
      kids.push(el("div", {"class": "ex-row"}, [button("ex-check", check), button("ex-hand-in", handIn)]));
      kids.push(el("p", {id: "ex-status", role: "status", text: s.checks ? word("ex-checks", {n: s.checks, right: s.ok.filter(Boolean).length, of: ex.q.length}) : ""}));
      if (ex.hide !== false) kids.push(el("p", {"class": "ex-note", words: "ex-sealed"}));
    } else {
      kids.push(results());
    }
    kids.push(el("p", {"class": "ex-note", words: "ex-forgeable"}));
    p.replaceChildren(...kids);
  }

  // A question's verdict: right, wrong, or none before it is checked.
  var verdictText = function(ok) { return ok ? "✓ " + word("ex-right") : "✗ " + word("ex-wrong"); };
  function showVerdict(mark, ok) {
    mark.textContent = ok === undefined ? "" : verdictText(ok);
    mark.className = "ex-verdict " + (ok === undefined ? "" : ok ? "right" : "wrong");
    return mark;
  }

  // Marks every answered question right or wrong; a try of each.
  function check() {
    withTools(function(tools) {
      if (st.handedIn) return;
      st.checks++;
      ex.q.forEach(function(q, i) {
        if (!st.answers[i].trim()) {
          delete st.ok[i];
          return;
        }
        st.tries[i]++;
        st.ok[i] = judge(tools, st.answers[i], st.expected[i], ex.tol);
      });
      ex.q.forEach(function(q, i) { showVerdict($("ex-v" + i), st.ok[i]); });
      $("ex-status").textContent = word("ex-checks", {n: st.checks, right: st.ok.filter(Boolean).length, of: ex.q.length});
      lms.post("check");
    });
  }

  function handIn() {
    if (!st.name.trim()) {
      page.say("ex-name-missing");
      panel().querySelector("input").focus();
      return;
    }
    withTools(function(tools) {
      if (st.handedIn) return;
      st.ok = ex.q.map(function(q, i) { return judge(tools, st.answers[i], st.expected[i], ex.tol); });
      st.handedIn = new Date();
      sealed(false);
      st.receipt = receiptText(receiptOf());
      drawStudent();
      lms.post("handin");
      lms.finish();
      page.say("");
      var r = $("ex-results");
      if (r) r.focus();
    });
  }

  function results() {
    var rows = ex.q.map(function(q, i) {
      var e = st.expected[i];
      return el("tr", {}, [el("td", {text: (i + 1) + ". " + questionText(q)}), el("td", {text: st.answers[i] || "–"}),
                           el("td", {text: e.text}), el("td", {"class": st.ok[i] ? "right" : "wrong",
                                                            text: verdictText(st.ok[i])})]);
    });
    var blocks = ex.q.map(function(q, i) {
      return el("div", {}, [el("h3", {text: (i + 1) + ". " + word("ex-block")}),
                            el("pre", {"class": "ex-block", tabindex: "0", text: st.expected[i].block.lines.join("\n")})]);
    });
    var box = el("textarea", {id: "ex-receipt", rows: 8, readOnly: true, value: st.receipt, "aria-label": word("ex-receipt")});
    return el("div", {id: "ex-results", tabindex: "-1"}, [
      el("p", {role: "status", words: "ex-handed-in", params: {at: timeText(st.handedIn.toISOString()), score: score(st.ok)}}),
      el("table", {}, [el("thead", {}, [el("tr", {}, [word("ex-question"), word("ex-your-answer"), word("ex-expected"), word("ex-verdict")]
        .map(function(h) { return el("th", {text: h}); }))]), el("tbody", {}, rows)]),
      el("details", {open: ""}, [el("summary", {words: "ex-block"})].concat(blocks)),
      el("h3", {words: "ex-receipt"}), box,
      el("div", {"class": "ex-row"}, [button("ex-copy", function() { copy(box); }),
                                      button("ex-print-receipt", printReceipt)]),
    ]);
  }

  function copy(box) {
    page.copy(box.value).then(function() { page.say("ex-copied"); }, function() {
      box.focus();
      box.select();
      page.say("ex-copy-by-hand");
    });
  }

  // --- Receipts: lines to read, and a Code line that holds them.
  var timeText = function(iso) { return iso.slice(0, 19).replace("T", " ") + " UTC"; };
  function receiptOf() {
    return {name: st.name.trim(), title: ex.title || "", variant: ex.sets.length > 1 ? st.variant + 1 : 0,
            of: ex.sets.length, set: ex.sets[st.variant], q: ex.q, tol: ex.tol, answers: st.answers.slice(),
            expected: st.expected.map(function(e) { return e.text; }), ok: st.ok.slice(), tries: st.tries.slice(),
            score: score(st.ok), at: st.handedIn.toISOString(), version: VERSION, lang: lang(), names: page.names()};
  }
  function receiptLines(r, l) {
    var w = function(key, values) { return wordIn(l, key, values); };
    var names = r.names;
    var lines = [w("r-head"), w("r-name") + ": " + r.name, w("ex-panel") + ": " + r.title];
    if (r.variant) lines.push(w("r-variant") + ": " + r.variant + " / " + r.of);
    lines.push(w("ex-values") + ": " + r.set.map(function(v, i) { return names[i] + "=" + v; }).join(", "));
    r.q.forEach(function(q, i) {
      lines.push(w("r-line", {i: i + 1, q: questionText(q, l), a: r.answers[i], e: r.expected[i], tol: toleranceText(r.tol, l),
                              v: w(r.ok[i] ? "ex-right" : "ex-wrong"), tries: r.tries[i]}));
    });
    return lines.concat([w("r-score") + ": " + r.score + " / 100", w("r-time") + ": " + timeText(r.at),
                         w("r-page") + ": slidercrank " + r.version]);
  }
  function receiptText(r) { return receiptLines(r, r.lang).join("\n") + "\nCode: " + X.encode(r).slice(3) + "\n"; }

  // The print view (an empty one given): the receipt, with the values and
  // the page numbers in each page's header; nothing of the printout while it
  // is sealed. The page's margins of it, or null when the page prints the
  // printout.
  var printingReceipt = false;
  function printReceipt() {
    printingReceipt = true;
    window.print();
  }
  function printView(view) {
    var receipt = printingReceipt && st && st.receipt;
    if (!receipt) return document.body.classList.contains("exercise-sealed") ? {} : null;
    var r = receiptOf(), names = page.names();
    view.append(el("pre", {"class": "block ex-receipt", text: st.receipt}));
    return {"top-left": r.title + " · " + r.name + " · " + r.set.map(function(v, i) { return names[i] + "=" + v; }).join(" "),
            "top-right": "{page} / {pages}"};
  }

  // --- The platform around the page: the parent frame's message, and the
  // SCORM 1.2 runtime's API where an LMS gives one.
  var framed = window.parent !== window;
  var lms = {
    api: null,
    started: false,
    start: function() {
      if (lms.started) return;
      lms.started = true;
      for (var w = window, n = 0; w && n < 10 && !lms.api; ++n) {
        try {
          if (w.API && w.API.LMSInitialize) lms.api = w.API;
        } catch (e) { /* a cross-origin frame */ }
        if (w.parent === w) w = w.opener; else w = w.parent;
      }
      if (!lms.api) return;
      lms.api.LMSInitialize("");
      var status = lms.api.LMSGetValue("cmi.core.lesson_status");
      if (status === "not attempted" || !status) lms.api.LMSSetValue("cmi.core.lesson_status", "incomplete");
      var name = lms.api.LMSGetValue("cmi.core.student_name");
      if (name && st && !st.name) st.name = name.split(",").reverse().join(" ").trim();
    },
    message: function(event) {
      return {type: "slidercrank-exercise", event: event, exercise: ex.title || "", variant: ex.sets.length > 1 ? st.variant + 1 : 0,
              values: ex.sets[st.variant], answers: st.answers.slice(), right: st.ok.slice(), tries: st.tries.slice(),
              score: score(st.ok), completion: event === "handin" ? "completed" : "incomplete",
              receipt: event === "handin" ? st.receipt : undefined};
    },
    post: function(event) {
      if (framed) window.parent.postMessage(lms.message(event), "*");
    },
    finish: function() {
      var api = lms.api;
      if (!api) return;
      lms.api = null;
      var set = function(k, v) { api.LMSSetValue(k, String(v)); };
      var s = score(st.ok);
      set("cmi.core.score.raw", s);
      set("cmi.core.score.min", 0);
      set("cmi.core.score.max", 100);
      var time = st.handedIn.toISOString().slice(11, 19);
      ex.q.forEach(function(q, i) {
        var at = "cmi.interactions." + i + ".";
        set(at + "id", "q" + (i + 1) + "-" + q.k + "-" + q.n);
        set(at + "type", "numeric");
        set(at + "student_response", (st.answers[i] || "").trim().replace(",", "."));
        set(at + "correct_responses.0.pattern", st.expected[i].text);
        set(at + "result", st.ok[i] ? "correct" : "wrong");
        set(at + "weighting", 1);
        set(at + "time", time);
      });
      set("cmi.core.lesson_status", typeof ex.pass === "number" ? (s >= ex.pass ? "passed" : "failed") : "completed");
      api.LMSCommit("");
      api.LMSFinish("");
    },
  };

  window.addEventListener("pagehide", function() {
    if (!lms.api) return;
    lms.api.LMSCommit("");
    lms.api.LMSFinish("");
    lms.api = null;
  });
  window.addEventListener("afterprint", function() { printingReceipt = false; });

  // What a frame around the page takes away, said instead of failing.
  function frameNote() {
    if (!framed) return;
    var lost = [];
    if (!document.fullscreenEnabled) lost.push(word("frame-fullscreen"));
    var policy = document.featurePolicy;
    if (policy && policy.allowsFeature && !policy.allowsFeature("clipboard-write")) lost.push(word("frame-clipboard"));
    if (window.origin === "null") lost.push(word("frame-sandbox"));
    if (!lost.length) return;
    $("side").prepend(el("p", {"class": "ex-note", id: "frame-note"}, [word("frame-lost", {what: lost.join("; ")}) + " ",
      el("a", {href: location.href, target: "_blank", rel: "noopener", text: location.href.replace(/[?#].*$/, "")})]));
  }

  // --- The teacher's form.
  var EXAMPLE = "1 2 0.2 0.5 -0.2 1.5 0.1 2 1.5 0.02".split(" ");
  var form = null;  // its inputs
  var made = null;  // the exercise of the last link made

  function openForm() {
    var d = $("exercise-form");
    if (!form) drawForm();
    d.open = true;
    setTimeout(function() {
      d.scrollIntoView({block: "start"});
      form.title.focus({preventScroll: true});
    }, 0);
  }

  function drawForm() {
    var body = $("exercise-form-body"), names = page.names(), base = page.confirmed() || EXAMPLE;
    form = {values: [], from: [], to: [], questions: []};
    var grid = el("div", {"class": "ex-grid", role: "group", "data-words-attr": "aria-label:ex-values"},
                  [el("span"), el("span", {words: "ex-values"}), el("span", {words: "f-from"}), el("span", {words: "f-to"})]);
    names.forEach(function(n, i) {
      var v = field({text: n}, {value: base[i], attrs: {size: 8}});
      var from = el("input", {size: 6, "data-words-attr": "aria-label:f-value-from", params: {name: n}});
      var to = el("input", {size: 6, "data-words-attr": "aria-label:f-value-to", params: {name: n}});
      form.values.push(v[1]);
      form.from.push(from);
      form.to.push(to);
      grid.append(v[0], v[1], from, to);
    });
    var title = field({words: "f-title"}, {attrs: {size: 40}});
    var text = field({words: "f-text"}, {rows: 2, attrs: {rows: 3, cols: 40}});
    form.title = title[1];
    form.text = text[1];
    form.list = el("ol", {"class": "ex-questions"});
    var tolKind = field({words: "f-tolerance"}, {options: [["abs", {words: "f-tol-abs"}], ["rel", {words: "f-tol-rel"}]]});
    var tolValue = el("input", {size: 6, value: "0.01", "data-words-attr": "aria-label:f-tolerance"});
    var hide = el("input", {type: "checkbox", id: "ex-f-hide", checked: true});
    var pass = field({words: "f-pass"}, {value: "50", attrs: {size: 4, inputmode: "numeric"}});
    var variants = field({words: "f-variants"}, {attrs: {rows: 4, cols: 50}, rows: true});
    var count = field({words: "f-count"}, {value: "5", attrs: {size: 4, inputmode: "numeric"}});
    Object.assign(form, {tolKind: tolKind[1], tolValue: tolValue, hide: hide, pass: pass[1], variants: variants[1], count: count[1]});
    form.out = el("div", {id: "ex-made", "aria-live": "polite"});
    var receipts = field({words: "f-receipts-paste"}, {rows: true, attrs: {rows: 5, cols: 50}});
    form.receipts = receipts[1];
    form.table = el("div", {id: "ex-class", "aria-live": "polite"});
    body.replaceChildren(
      grid, el("div", {"class": "ex-row"}, title), el("div", {"class": "ex-row"}, text),
      el("h3", {words: "f-questions"}), form.list, button("f-add", function() { addQuestion(); }),
      el("div", {"class": "ex-row"}, [tolKind[0], tolKind[1], tolValue]),
      el("div", {"class": "ex-row"}, [hide, el("label", {"for": "ex-f-hide", words: "f-hide"})]),
      el("div", {"class": "ex-row"}, pass),
      el("div", {"class": "ex-row ex-column"}, variants),
      el("div", {"class": "ex-row"}, count.concat([button("f-generate", generate)])),
      el("div", {"class": "ex-row"}, [button("f-make-link", makeLink, {"class": "ex-main"})]), form.out,
      el("h3", {words: "f-receipts"}), el("div", {"class": "ex-row ex-column"}, receipts),
      button("f-receipts", checkReceipts), form.table);
    addQuestion({k: "at", n: "Vb", t: "0.5"});
    addQuestion({k: "max", n: "Wm"});
  }

  function addQuestion(q) {
    q = q || {k: "at", n: "Vm", t: ""};
    withTools(function(tools) {
      var labels = tools.printoutLabels().filter(function(n) { return n !== "t"; });
      var kind = field({words: "f-kind"}, {options: KINDS.map(function(k) { return [k, {words: "q-" + k, params: {n: "…", t: "…"}}]; }), value: q.k});
      var quantity = field({words: "f-quantity"}, {options: labels.map(function(n) { return [n, {text: n}]; }), value: q.n});
      var time = field({words: "f-time"}, {value: q.t || "", attrs: {size: 6, inputmode: "decimal"}});
      var row = {kind: kind[1], n: quantity[1], t: time[1]};
      kind[0].className = quantity[0].className = "offscreen";  // the row reads as its question
      var li = el("li", {"class": "ex-question"}, kind.concat(quantity, time));
      var remove = el("button", {type: "button", text: "✕", "data-words-attr": "aria-label:f-remove",
                                 params: {n: form.questions.length + 1}, onclick: function() {
        form.questions.splice(form.questions.indexOf(row), 1);
        li.remove();
      }});
      li.append(remove);
      var timeShown = function() { time[0].hidden = time[1].hidden = kind[1].value !== "at"; };
      kind[1].addEventListener("change", timeShown);
      timeShown();
      form.questions.push(row);
      form.list.append(li);
    });
  }

  // The form's exercise, or {why}.
  function formExercise(tools) {
    var values = form.values.map(function(i) { return i.value.trim(); });
    var q = form.questions.map(function(r) {
      return r.kind.value === "at" ? {k: "at", n: r.n.value, t: r.t.value.trim()} : {k: r.kind.value, n: r.n.value};
    });
    if (!q.length) return {why: word("f-no-questions")};
    var sets = [];
    var lines = form.variants.value.split("\n").map(function(l) { return l.trim(); }).filter(Boolean);
    for (var i = 0; i < lines.length; ++i) {
      var set = lines[i].split(/\s*,\s*|\s*;\s*|\s+/);
      if (set.length !== 10) return {why: word("f-variant-line", {n: i + 1}) + ": " + word("f-ten", {n: set.length})};
      sets.push(set);
    }
    var tol = {k: form.tolKind.value, v: readNumber(tools, form.tolValue.value)};
    if (!(tol.v > 0) || tol.k === "abs" && tol.v < 0.005) return {why: word("f-bad-tolerance")};
    var pass = form.pass.value.trim();
    var x = {title: form.title.value.trim(), text: form.text.value.trim(), q: q, tol: tol, hide: form.hide.checked,
             sets: sets.length ? sets : [values]};
    if (pass !== "") x.pass = Math.min(100, Math.max(0, readNumber(tools, pass) || 0));
    return x;
  }

  // Every set of an exercise checked by its report: the expected answers of
  // each, or {why} for the first that fails.
  function checkExercise(x) {
    var all = [];
    return x.sets.reduce(function(chain, set, i) {
      return chain.then(function(stop) {
        if (stop) return stop;
        return expectAll(x, set).then(function(r) {
          if (r.why) return {why: (x.sets.length > 1 ? word("f-variant-line", {n: i + 1}) : word("f-values")) + ": " + r.why};
          all.push(r);
        });
      });
    }, Promise.resolve(null)).then(function(stop) { return stop || all; });
  }

  function makeLink() {
    form.out.replaceChildren(el("p", {words: "ex-checking"}));
    withTools(function(tools) {
      var x = formExercise(tools);
      return x.why ? x : checkExercise(x).then(function(all) { return all.why ? all : {x: x, all: all}; });
    }).then(function(r) {
      var x = r.x, all = r.all;
      if (r.why) {
        form.out.replaceChildren(el("p", {"class": "ex-broken", role: "alert", text: r.why}));
        return;
      }
      made = x;
      var link = location.href.replace(/[?#].*$/, "") + "#" + X.encode(x);
      var input = el("input", {id: "ex-link", readOnly: true, value: link, size: 50});
      var table = el("table", {"class": "ex-expected"}, [el("caption", {words: "f-expected"}),
        el("tr", {}, [el("th", {words: "r-variant"})].concat(x.q.map(function(q, i) { return el("th", {}, [(i + 1) + ". ", questionWords(q)]); })))]
        .concat(all.map(function(r, v) {
          return el("tr", {}, [el("td", {text: String(v + 1)})].concat(r.expected.map(function(e) { return el("td", {text: e.text}); })));
        })));
      form.out.replaceChildren(el("label", {"for": "ex-link", words: "f-link"}), input,
        el("div", {"class": "ex-row"}, [button("ex-copy", function() { copy(input); }),
                                        el("a", {href: link, target: "_blank", rel: "noopener", words: "f-open"}),
                                        button("f-lms", function() { downloadPackage(x); })]),
        qr(link), table);
    });
  }

  // The QR code of a text as SVG, by the bundled lean-qr; null without it.
  function qr(text) {
    if (!window.leanQr) return null;
    var code;
    try {
      code = window.leanQr.generate(text);
    } catch (e) {
      return el("p", {words: "f-qr-none"});
    }
    var d = "";
    for (var y = 0; y < code.size; ++y) for (var x = 0; x < code.size; ++x) if (code.get(x, y)) d += "M" + x + " " + y + "h1v1h-1z";
    var svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
    var n = code.size + 8;
    svg.setAttribute("viewBox", "-4 -4 " + n + " " + n);
    svg.setAttribute("role", "img");
    svg.dataset.wordsAttr = "aria-label:f-qr";
    scLanguage.label(svg);
    svg.setAttribute("class", "ex-qr");
    svg.innerHTML = '<rect x="-4" y="-4" width="' + n + '" height="' + n + '" fill="#fff"/><path fill="#000" d="' + d + '"/>';
    return svg;
  }

  function downloadPackage(x) {
    fetch("slidercrank.html").then(function(r) {
      if (!r.ok) throw new Error("slidercrank.html: HTTP " + r.status);
      return r.text();
    }).then(function(html) {
      page.download("slidercrank-scorm.zip", X.scormPackage(html, x), "application/zip");
    }).catch(function(e) { form.out.append(el("p", {"class": "ex-broken", words: "f-lms-failed", params: {why: e.message}})); });
  }

  // Variants from the ranges: each value drawn between its from and to and
  // rounded to the printed digits, each set kept only if its report runs.
  function generate() {
    withTools(function(tools) { generateWith(tools); });
  }
  function generateWith(tools) {
    var ranges = form.values.map(function(v, i) {
      var a = readNumber(tools, form.from[i].value), b = readNumber(tools, form.to[i].value);
      return a !== null && b !== null ? [a, b] : null;
    });
    var say = function(key, n) { form.out.replaceChildren(el("p", {role: "status", words: key, params: {n: n}})); };
    if (!ranges.some(Boolean)) {
      say("f-no-range");
      return;
    }
    var want = Math.max(1, Math.min(100, Math.round(readNumber(tools, form.count.value) || 1)));
    var sets = [], tries = 0;
    var x = formExercise(tools);
    var next = function() {
      if (sets.length >= want || tries >= 4 * want) {
        form.variants.value = sets.map(function(s) { return s.join(","); }).join("\n");
        say(sets.length < want ? "f-generated-short" : "f-generated", sets.length);
        return;
      }
      ++tries;
      var set = form.values.map(function(v, i) {
        var r = ranges[i];
        return r ? String(Number((r[0] + Math.random() * (r[1] - r[0])).toFixed(2))) : v.value.trim();
      });
      var key = set.join(",");
      if (sets.some(function(s) { return s.join(",") === key; })) return next();
      (x.why ? computeSet(set) : expectAll(x, set)).then(function(r) {
        if (!r.why) sets.push(set);
        next();
      });
    };
    say("ex-checking");
    next();
  }

  // --- The class table: receipts checked again.
  // A receipt is read in its own language: the words of every one first.
  function checkReceipts() {
    scLanguage.load(scLanguages).then(checkReceiptsRead, checkReceiptsRead);
  }
  function checkReceiptsRead() {
    var text = form.receipts.value.replace(/\r/g, "");
    var found = [], start = 0, re = /^Code: (\S+)\s*$/gm, m;
    var heads = scLanguages.map(function(code) { return wordIn(code, "r-head"); });
    while ((m = re.exec(text))) {
      var part = text.slice(start, m.index);
      var at = Math.max(...heads.map(function(h) { return part.lastIndexOf(h); }));
      found.push({text: part.slice(Math.max(0, at)).trim(), code: m[1]});
      start = re.lastIndex;
    }
    if (!found.length) {
      form.table.replaceChildren(el("p", {words: "f-receipts-none"}));
      return;
    }
    Promise.all(found.map(recheck)).then(function(rows) {
      var n = Math.max(...rows.map(function(r) { return r.data ? r.data.q.length : 0; }));
      var head = ["r-name", "r-variant", "r-score"];  // words, and the questions' numbers
      for (var i = 1; i <= n; ++i) head.push(i);
      head.push("r-tries", "r-time", "r-check");
      form.table.replaceChildren(el("p", {"class": "ex-note", words: "f-receipts-note"}),
        el("table", {"class": "ex-class"}, [el("tr", {}, head.map(function(h) { return el("th", h > 0 ? {text: h} : {words: h}); }))].concat(rows.map(function(r) {
          var d = r.data || {q: [], tries: []}, cells = [d.name || "?", d.variant ? String(d.variant) : "–", r.score === undefined ? "–" : String(r.score)];
          for (var i = 0; i < n; ++i) cells.push(i < d.q.length && r.ok ? (r.ok[i] ? "✓ " : "✗ ") + d.answers[i] : "");
          cells.push(String((d.tries || []).reduce(function(a, b) { return a + b; }, 0)), d.at ? timeText(d.at) : "",
                     r.flags.length ? r.flags.join("; ") : word("r-ok"));
          return el("tr", {"class": r.flags.length ? "flagged" : ""}, cells.map(function(c) { return el("td", {text: c}); }));
        }))));
    });
  }
  // One receipt: its verdicts and score computed again from its values and
  // answers, and what in it does not hold.
  function recheck(found) {
    var d = X.decode(found.code);
    if (!d || !Array.isArray(d.set) || !Array.isArray(d.answers) || !Array.isArray(d.names)) {
      return Promise.resolve({flags: [word("r-bad-code")]});
    }
    var flags = [];
    try {
      if (!d.q.every(function(q) { return KINDS.indexOf(q.k) >= 0; })) throw new Error("kinds");
      var lines = function(all) { return all.map(function(l) { return l.trim(); }).join("\n"); };
      if (lines(receiptLines(d, d.lang)) !== lines(found.text.split("\n"))) {
        flags.push(word("r-text-changed"));
      }
    } catch (e) {
      return Promise.resolve({flags: [word("r-bad-code")]});
    }
    var mine = made;  // the exercise of the link made in this form, if any
    if (mine) {
      if (JSON.stringify([mine.q, mine.tol]) !== JSON.stringify([d.q, d.tol])) flags.push(word("r-other-exercise"));
      else if (JSON.stringify(mine.sets[Math.max(0, d.variant - 1)]) !== JSON.stringify(d.set)) flags.push(word("r-other-values", {n: d.variant || 1}));
    }
    return expectAll({q: d.q}, d.set).then(function(r) {
      if (r.why) return {data: d, flags: flags.concat([word("r-refused", {why: r.why})])};
      return withTools(function(tools) {
        var ok = d.q.map(function(q, i) { return judge(tools, d.answers[i], r.expected[i], d.tol); });
        var expectedTexts = r.expected.map(function(e) { return e.text; });
        if (JSON.stringify(ok) !== JSON.stringify(d.ok) || score(ok) !== d.score ||
            JSON.stringify(expectedTexts) !== JSON.stringify(d.expected)) flags.push(word("r-verdicts-changed"));
        return {data: d, ok: ok, score: score(ok), flags: flags};
      });
    });
  }

  // --- The page's side.
  window.scExercise = {
    // hooks: say(key, params) (a message in the page's words), relink() (the
    // address anew), names() (the ten values' names), confirmed() (the last
    // confirmed texts or null), refused(check) (checkValues's refusal in
    // words), download(name, bytes, type), copy(text) (onto the clipboard: a
    // promise).
    attach: function(hooks) {
      page = hooks;
      document.querySelectorAll(".make-exercise").forEach(function(b) { b.addEventListener("click", openForm); });
      $("exercise-form").addEventListener("toggle", function() { if ($("exercise-form").open && !form) drawForm(); });
      scLanguage.onChange(function() { if (st && st.expected) drawStudent(); });
      frameNote();
      var meta = document.querySelector('meta[name="sc-exercise"]');
      return meta ? meta.content : null;
    },
    open: open,
    printView: printView,
  };
})();
