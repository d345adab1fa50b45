/*
 * Opens graphics for the title screen alone, closes it, then repeats dialog, animation and report
 * until Esc answers the final question. The loop's only way out leads to ExitProgram.
 */
#include "flow/main_loop.h"

#include "display/animation.h"
#include "display/title.h"
#include "flow/dialog.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/printer.h"
#include "platform/exit.h"
#include "platform/start.h"
#include "report/report.h"
#include "texts/texts.h"

namespace {

int gDriver = 0;
int gMode = 0;

// Asks whether to work again; true for any key but Esc.
bool AskWorkAgain() {
  ClrScr();
  TextColor(12);
  GotoXY(15, 5);
  Beep();
  Write(Text("work-again"));
  return ReadKey() != 27;
}

}  // namespace

void RunProgram() {
  StartPlatform();
  OpenPrinter();

  gDriver = 0;
  InitGraph(gDriver, gMode, "");
  ShowTitleScreen();
  CloseGraph();

  for (;;) {
    MechanismParams params = ReadParameters();
    // False goes straight back to the dialog, skipping both the report and the final question.
    if (!RunAnimation(params)) continue;
    RunReport(params);
    if (!AskWorkAgain()) break;
  }
  TextColor(15);
  ClrScr();
  ExitProgram(1);
}
