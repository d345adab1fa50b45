// The page's words as the build reads them: the table of web/words.js and
// the exercise mode's of web/exercise_words.js (the same form), one entry per
// key across both, each with a text in every language of scLanguages.
import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";

const here = path.dirname(new URL(import.meta.url).pathname);
export const kWordSources = ["words.js", "exercise_words.js"].map((name) => path.join(here, name));

// {languages: ["ru", "en"], words: {key: [text, ...]}}; throws when a key is
// in two entries or an entry lacks a language.
export function readWords() {
  let languages = null;
  const words = {};
  for (const file of kWordSources) {
    const context = vm.createContext({});
    vm.runInContext(fs.readFileSync(file, "utf8"), context, {filename: file});
    if (context.scLanguages) languages = Array.from(context.scLanguages);
    for (const [key, row] of Object.entries(context.scWords)) {
      if (key in words) throw new Error(`${file}: the word "${key}" is there twice`);
      words[key] = row;
    }
  }
  const short = Object.keys(words).filter((key) => words[key].length !== languages.length);
  if (short.length) throw new Error(`words without a text in every language (${languages}): ${short.join(", ")}`);
  return {languages, words};
}

// The words of one language as a page script, words-CODE.js: the languages
// and their names in their own languages (scLanguages, scLanguageNames, for
// the Language control), and scWords[code], the texts by key. The keys that
// share a first part ("guide-", "ex-", ...) are written as a group under it,
// which the script joins again as it runs (each part written once).
export function wordsScript({languages, words}, code) {
  const column = languages.indexOf(code);
  const count = {};
  const first = (key) => key.slice(0, key.indexOf("-") + 1);
  for (const key of Object.keys(words)) count[first(key)] = (count[first(key)] || 0) + 1;
  const groups = {"": {}};
  for (const [key, row] of Object.entries(words)) {
    if (key === "language-name") continue;
    const part = count[first(key)] > 1 ? first(key) : "";
    (groups[part] = groups[part] || {})[key.slice(part.length)] = row[column];
  }
  return `var scLanguages=${JSON.stringify(languages)},scLanguageNames=${JSON.stringify(words["language-name"])};` +
         `var scWords=self.scWords||{};(function(groups){var words=scWords[${JSON.stringify(code)}]={};` +
         `for(var part in groups)for(var key in groups[part])words[part+key]=groups[part][key]})(${JSON.stringify(groups)});\n`;
}
