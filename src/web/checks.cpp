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

Real MechanismParams::*const kFields[10] = {
    &MechanismParams::OA, &MechanismParams::AB, &MechanismParams::R, &MechanismParams::fi1o,
    &MechanismParams::fi2o, &MechanismParams::AM, &MechanismParams::G, &MechanismParams::E,
    &MechanismParams::tEnd, &MechanismParams::dt};

}  // namespace

bool CheckTypedValues(const char* const (&texts)[10], MechanismParams& p, std::string& json) {
  std::string typed = "[", values = "[";
  for (int i = 0; i < 10; ++i) {
    const std::string_view run = NumberRun(texts[i]);
    json = "{\"error\":";
    if (run.empty()) {
      json += "\"empty\",\"value\":" + std::to_string(i) + "}";
      return false;
    }
    if (!ParseReal(run, p.*kFields[i])) {
      json += "\"number\",\"value\":" + std::to_string(i) + ",\"typed\":";
      AppendJsonString(json, run);
      json += '}';
      return false;
    }
    if (kFields[i] == &MechanismParams::AB && !CrankShorterThanRod(p)) {
      json += "\"OA<AB\"}";
      return false;
    }
    if (kFields[i] == &MechanismParams::AM && !PointMOnRod(p)) {
      json += "\"AM<=AB\"}";
      return false;
    }
    if (i > 0) {
      typed += ',';
      values += ',';
    }
    AppendJsonString(typed, run);
    AppendJsonNumber(values, (p.*kFields[i]).ToDouble());
  }
  json = "{\"typed\":" + typed + "],\"values\":" + values + "]}";
  return true;
}

// The values of a link or a form: CheckTypedValues's answer.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_check_values(const char* oa, const char* ab, const char* r,
                                                            const char* fi1o, const char* fi2o, const char* am,
                                                            const char* g, const char* e, const char* t,
                                                            const char* dt) {
  const char* const texts[10] = {oa, ab, r, fi1o, fi2o, am, g, e, t, dt};
  MechanismParams p;
  CheckTypedValues(texts, p, gAnswer);
  return gAnswer.c_str();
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

// A value of the page's pace, vectors or paths control (`name`), as
// SLIDERCRANK_PACE, SLIDERCRANK_VECTORS and SLIDERCRANK_PATHS take it (an
// empty one refused as the settings are):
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
    VectorsKind vectors;
    ok = ParseVectors(value, vectors, why);
  } else if (std::strcmp(name, "paths") == 0) {
    bool paths;
    ok = ParsePaths(value, paths, why);
  }
  gAnswer = JsonVerdict(ok ? nullptr : why);
  return gAnswer.c_str();
}
