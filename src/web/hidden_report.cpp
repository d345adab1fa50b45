// The report of a set of values computed without the display, for the page's
// checks (a link's values, an exercise's set): the program's own report run
// into the printer file that the page gives this module, the same bytes that
// the printer gets. Its module runs nothing else: it is made for one report
// and left afterwards. The run yields to the browser and stops as a run of
// the program does; a fault ends it as it ends the program (the page hears
// the status, and the fault's report on the standard output).
#include <emscripten.h>

#include <string>

#include "platform/printer.h"
#include "platform/start.h"
#include "report/report.h"
#include "web/checks.h"

namespace {

std::string gAnswer;

}  // namespace

// The report of the ten values (the rows as typed, see CheckTypedValues):
// {"complete":true} once its legend is printed, or CheckTypedValues's
// answer for a set that the dialog refuses (nothing is run).
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_report(const char* oa, const char* ab, const char* r,
                                                      const char* fi1o, const char* fi2o, const char* am,
                                                      const char* g, const char* e, const char* t,
                                                      const char* dt) {
  const char* const texts[10] = {oa, ab, r, fi1o, fi2o, am, g, e, t, dt};
  MechanismParams p;
  if (!CheckTypedValues(texts, p, gAnswer)) return gAnswer.c_str();
  StartPlatform();
  OpenPrinter();
  RunReport(p);
  return "{\"complete\":true}";
}
