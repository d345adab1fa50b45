#include "flow/command_line.h"
#include "flow/main_loop.h"

int main(int argc, char** argv) {
  HandleCommandLine(argc, argv);  // ends the process for --help, --version and unknown arguments
  RunProgram();
}
