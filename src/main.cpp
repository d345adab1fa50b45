#include "flow/command_line.h"
#include "flow/main_loop.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  InstallSignalHandlers();  // first: a stop signal from now on ends the program in order
  HandleCommandLine(argc, argv);  // ends the process for --help, --version and unknown arguments
  RunProgram();
}
