// The program in the web page: a page has no command line (and no --help to
// print), so the program starts at once.
#include "flow/main_loop.h"
#include "platform/signals.h"

int main() {
  InstallSignalHandlers();
  RunProgram();
}
