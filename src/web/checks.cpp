// The page's checks: the program's number syntax, the dialog's rules and the
// parsers of the settings that the page's controls stand for.
#include "web/checks.h"

#include <emscripten.h>

#include <cstring>
#include <string_view>

#include "flow/dialog.h"
#include "platform/console.h"
#include "platform/parse_real.h"
#include "platform/settings.h"
#include "report/shortest_text.h"
#include "web/json.h"

namespace {

std::string gAnswer;
MechanismParams gChecked;
bool gHaveChecked = false;

// The ten values of the dialog (OA, AB, R, FI1o, FI2, AM, G, E, t, dt), each
// the text of a row typed into it, read as the dialog reads them, in its
// order, with its two rules tested where it tests them. True with the set
// in `p`; `json` gets the page's answer either way:
//   {"typed":[the number of each row, as the dialog takes it], "values":[...]}
//   {"error":"empty", "value":I}             row I (from 0) holds no number
//   {"error":"number", "value":I, "typed":T} T is no number (fault 106)
//   {"error":"OA<AB"} or {"error":"AM<=AB"}   a broken rule
bool CheckTypedValues(const char* const (&texts)[10], MechanismParams& p, std::string& json) {
  std::string typed = "[", values = "[";
  for (int i = 0; i < 10; ++i) {
    Real MechanismParams::*const field = DialogField(i);
    const std::string_view run = NumberRun(texts[i]);
    json = "{\"error\":";
    if (run.empty()) {
      json += "\"empty\",\"value\":" + std::to_string(i) + "}";
      return false;
    }
    if (!ParseReal(run, p.*field)) {
      json += "\"number\",\"value\":" + std::to_string(i) + ",\"typed\":";
      AppendJsonString(json, run);
      json += '}';
      return false;
    }
    if (field == &MechanismParams::AB && !CrankShorterThanRod(p)) {
      json += "\"OA<AB\"}";
      return false;
    }
    if (field == &MechanismParams::AM && !PointMOnRod(p)) {
      json += "\"AM<=AB\"}";
      return false;
    }
    if (i > 0) {
      typed += ',';
      values += ',';
    }
    AppendJsonString(typed, run);
    AppendJsonNumber(values, (p.*field).ToDouble());
  }
  json = "{\"typed\":" + typed + "],\"values\":" + values + "]}";
  return true;
}

}  // namespace

// The values of a link or a form: CheckTypedValues's answer. A good set is
// kept for sc_report.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_check_values(const char* oa, const char* ab, const char* r,
                                                            const char* fi1o, const char* fi2o, const char* am,
                                                            const char* g, const char* e, const char* t,
                                                            const char* dt) {
  const char* const texts[10] = {oa, ab, r, fi1o, fi2o, am, g, e, t, dt};
  MechanismParams p;
  gHaveChecked = CheckTypedValues(texts, p, gAnswer);
  if (gHaveChecked) gChecked = p;
  return gAnswer.c_str();
}

bool LastCheckedValues(MechanismParams& p) {
  p = gChecked;
  return gHaveChecked;
}

// One run of characters by the program's number syntax (ParseReal, no
// blanks): {"value":V, "text":the shortest text of the real}, or
// {"error":"number"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_parse_real(const char* run) {
  Real value;
  if (!ParseReal(run, value)) return "{\"error\":\"number\"}";
  gAnswer = "{\"value\":";
  AppendJsonNumber(gAnswer, value.ToDouble());
  gAnswer += ",\"text\":";
  AppendJsonString(gAnswer, ShortestText(value));
  gAnswer += '}';
  return gAnswer.c_str();
}

// A value of the page's pace, vectors, paths or lang control (`name`), as
// SLIDERCRANK_PACE, SLIDERCRANK_VECTORS, SLIDERCRANK_PATHS and
// SLIDERCRANK_LANGUAGE take it (an empty one refused as the settings are):
// {"ok":true}, or {"why":what the setting expects}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_check_setting(const char* name, const char* value) {
  const char* why = "no such setting";
  bool ok = false;
  if (*value == '\0') {
    why = kEmptySetting;
  } else if (std::strcmp(name, "pace") == 0) {
    PaceSetting pace;
    ok = ParsePace(value, pace, why);
  } else if (std::strcmp(name, "vectors") == 0) {
    VectorsSetting vectors;
    ok = ParseVectors(value, vectors, why);
  } else if (std::strcmp(name, "paths") == 0) {
    bool paths;
    ok = ParsePaths(value, paths, why);
  } else if (std::strcmp(name, "lang") == 0) {
    Language language;
    ok = ParseLanguage(value, language, why);
  }
  gAnswer = JsonVerdict(ok ? nullptr : why);
  return gAnswer.c_str();
}
