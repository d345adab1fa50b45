// The report of a set of values computed without the display, for the page's
// checks (a link's values, an exercise's set): the program's own report run
// into the printer file that the page gives this module, the same bytes that
// the printer gets. Its module runs nothing else: it is made for one report
// and left afterwards. The run yields to the browser and stops as a run of
// the program does; a fault ends it as it ends the program (the page hears
// the status, and the fault's report on the standard output).
#include <emscripten.h>

#include "platform/printer.h"
#include "platform/start.h"
#include "report/report.h"
#include "web/checks.h"

// The report of the set that sc_check_values last found good:
// {"complete":true} once its legend is printed; {"error":"unchecked"} when
// there is none (nothing is run).
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_report() {
  MechanismParams p;
  if (!LastCheckedValues(p)) return "{\"error\":\"unchecked\"}";
  StartPlatform();
  OpenPrinter();
  RunReport(p);
  return "{\"complete\":true}";
}
