// The page's language: one of the program's (scLanguages, the columns of
// web/words.js and of the program's texts table), chosen as the page starts
// (index.html: lang= in the page's address, else the browser's first
// language, Russian for ru, else English; the page's lang), then by the
// Language control. The words of that language come with the page's scripts
// (words-CODE.js, made by the build); another language's when it is chosen.
// It puts the page's own words into the elements that name them and the
// program's texts, which the module gives (tools.texts()), into the quotes
// of the screens:
//   data-words="KEY"        the element's text
//   data-words-html="KEY"   its HTML (the guide's paragraphs)
//   data-params='{...}'     the params of any of them (JSON)
//   data-words-attr="title:KEY aria-label:KEY"  attributes
//   <q data-text="KEY ...">  the screen's texts of those keys, joined by
//                            blanks, in the page's language; inside an
//                            element marked data-editions followed by the
//                            other editions' in their own languages
// Every text gets the lang of its language.
// scLanguage: code (the page's language), word(key, params, code) (a word as
// text, {name} filled in, in the page's language or that of code, which must
// have been loaded), html(key, params) (a word as HTML, each param escaped
// or, given as {text, lang}, in a span of that language), has(key),
// load(codes) (a promise, once the words of those languages are there),
// set(code) (the words of the language, then the page in it: a promise of
// whether it is), onChange(f) (f(code) after every change), screenText(key)
// (a text of the program's in the page's language, once the module has
// given them), apply(root) (the words and quotes of the elements under
// root, by default the whole page), label(e) (the words of the element e),
// el(tag, props, children) (an element with its words), textsLoaded(table)
// (tools.texts()'s answer).
// A param is text, {text, lang} (text in a language of its own), {html}
// (HTML made with html()) or {word, params} (a word of its own, in the
// language of the one it is put into).
"use strict";
var scLanguage = (function() {
  var column = function(code) { return scLanguages.indexOf(code); };
  var texts = null;  // the module's texts table, once loaded
  var listeners = [];
  var first = document.documentElement.lang;
  var api = {code: column(first) >= 0 ? first : "en"};

  // The words of a language: already there, or its script of this build, once.
  var loading = {};
  var build = document.querySelector('meta[name="slidercrank-build"]');
  function load(code) {
    if (scWords[code]) return Promise.resolve();
    if (!loading[code]) {
      loading[code] = new Promise(function(resolve, reject) {
        var script = document.createElement("script");
        script.src = "words-" + code + ".js" + (build ? "?v=" + build.content : "");
        script.onload = resolve;
        script.onerror = function() {
          delete loading[code];
          script.remove();
          reject(new Error(script.src));
        };
        document.head.append(script);
      });
    }
    return loading[code];
  }
  api.load = function(codes) { return Promise.all(codes.map(load)); };

  // The entry of a key in a language; an entry of plural forms ({one, few,
  // many, other}) by params.n.
  function entry(key, code, params) {
    var text = scWords[code] && scWords[code][key];
    if (text === undefined) return "[" + key + "]";
    if (typeof text === "object") text = text[new Intl.PluralRules(code).select(Number(params.n))] || text.other;
    return text;
  }
  api.has = function(key) { return scWords[api.code][key] !== undefined; };
  function fill(text, params, escape, code) {
    return text.replace(/\{(\w+)\}/g, function(all, name) {
      var p = params ? params[name] : undefined;
      if (p === undefined) return all;
      if (p.word !== undefined) return fill(entry(p.word, code, p.params), p.params, escape, code);
      if (p.html !== undefined) return escape ? p.html : p.html.replace(/<[^>]*>/g, "");
      if (p.lang) return escape ? "<span lang=\"" + p.lang + "\">" + escapeHtml(String(p.text)) + "</span>" : String(p.text);
      return escape ? escapeHtml(String(p)) : String(p);
    });
  }
  var escapeHtml = function(s) { return s.replace(/[&<>"]/g, function(c) { return "&#" + c.charCodeAt(0) + ";"; }); };
  api.word = function(key, params, code) {
    code = code || api.code;
    return fill(entry(key, code, params), params, false, code);
  };
  api.html = function(key, params) { return fill(entry(key, api.code, params), params, true, api.code); };

  api.screenText = function(key, code) {
    var row = texts && texts.texts[key];
    return row ? row[texts.languages.indexOf(code || api.code)] : "";
  };

  // The quotes of the screens in `root`: the page's language first, then
  // each other edition's.
  function fillQuotes(root) {
    if (!texts) return;
    root.querySelectorAll("q[data-text]").forEach(function(q) {
      var keys = q.dataset.text.split(" ");
      var quote = function(code) {
        return keys.map(function(k) { return api.screenText(k, code).trim(); }).join(" ");
      };
      q.textContent = quote(api.code);
      q.lang = api.code;
      var next = q.nextSibling;
      if (next && next.nodeType === 1 && next.classList.contains("edition")) next.remove();
      if (!q.closest("[data-editions]")) return;
      var others = scLanguages.filter(function(code) { return code !== api.code; });
      q.after(api.el("span", {"class": "edition"}, [" (" + api.word("other-edition") + ": "].concat(
        others.map(function(code) { return api.el("q", {lang: code, text: quote(code)}); }), ")")));
    });
  }

  api.apply = function(root) {
    root = root || document;
    if (root === document) {
      document.documentElement.lang = api.code;
      document.title = api.word("page-title");
      var description = document.querySelector("meta[name=description]");
      if (description) description.content = api.word("page-description");
    }
    root.querySelectorAll("[data-words],[data-words-html],[data-words-attr]").forEach(api.label);
    fillQuotes(root);
  };
  // The words of one element (its data-words, data-words-html and
  // data-words-attr, with its data-params).
  api.label = function(e) {
    var d = e.dataset, params = d.params ? JSON.parse(d.params) : undefined;
    if (d.words) e.textContent = api.word(d.words, params);
    if (d.wordsHtml) e.innerHTML = api.html(d.wordsHtml, params);
    (d.wordsAttr || "").split(" ").forEach(function(pair) {
      var colon = pair.indexOf(":");
      if (colon > 0) e.setAttribute(pair.slice(0, colon), api.word(pair.slice(colon + 1), params));
    });
  };
  // An element of props (text; words, the key of its text, and
  // "data-words-attr", its attributes', with their params: said again in a
  // new language; onEVENT; value, checked, readOnly; other attributes) and
  // children (texts and nodes; null for none).
  api.el = function(tag, props, children) {
    var e = document.createElement(tag);
    for (var k in props) {
      var v = props[k];
      if (k === "text") e.textContent = v;
      else if (k === "words") e.dataset.words = v;
      else if (k === "params") { if (v) e.dataset.params = JSON.stringify(v); }
      else if (k.slice(0, 2) === "on") e.addEventListener(k.slice(2), v);
      else if (k === "value" || k === "checked" || k === "readOnly") e[k] = v;
      else e.setAttribute(k, v);
    }
    api.label(e);
    (children || []).forEach(function(c) { if (c !== null) e.append(c); });
    return e;
  };

  var wanted = null;  // the last language chosen
  api.set = function(code) {
    wanted = code;
    if (column(code) < 0) return Promise.resolve(false);
    return load(code).then(function() {
      if (wanted !== code) return false;  // a later choice holds
      if (code !== api.code) {
        api.code = code;
        api.apply();
        listeners.forEach(function(f) { f(code); });
      }
      return true;
    }, function() { return false; });
  };
  api.onChange = function(f) { listeners.push(f); };

  // The program's texts, from the module: the quotes are filled once they come.
  api.textsLoaded = function(table) {
    texts = table;
    fillQuotes(document);
  };
  // The page's words from the first paint on, whenever the page's own
  // script comes: the Language control's choices, each in its language.
  var control = document.getElementById("language");
  scLanguages.forEach(function(code, i) {
    var option = new Option(scLanguageNames[i], code);
    option.lang = code;
    control.add(option);
  });
  control.value = api.code;
  api.apply();
  return api;
})();
