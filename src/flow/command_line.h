// The program's command line: --help, --version and --desktop. With no
// arguments nothing happens and the program runs as ever.
#pragma once

#include <string>

// Handles argv before the program starts. --help and --version print and end
// the process with status 0; any other unknown argument prints the usage on
// standard error and ends it with status 2. --desktop (used by the desktop
// entry) makes the XDG documents folder, or else the home folder, the current
// folder, so that the default printout LPT1.PRN lands where the user finds it.
void HandleCommandLine(int argc, char** argv);

// The folder --desktop moves to: XDG_DOCUMENTS_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs) when it names
// an existing folder, else $HOME; empty when neither is known.
std::string DesktopFolder();
