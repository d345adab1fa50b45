/*
 * Settles the arguments from left to right: a help or version request ends the process with 0, and
 * anything else but --desktop ends it with 2. The folder is changed only after the loop has passed
 * every argument, so a bad one after --desktop leaves the current folder as it was. That folder is
 * worked out from the environment and user-dirs.dirs, and the helpers pass "" along as their
 * common answer for "not known".
 */
#include "flow/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/help_version.h"
#include "platform/settings.h"

#ifndef SC_VERSION
#define SC_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsageStart =
    "Usage: slidercrank [--help | --version | --desktop]\n"
    "\n"
    "An interactive teaching program for theoretical mechanics: type the ten\n"
    "values of a slider-crank mechanism (crank OA, rod AB, wheel R at the slider B,\n"
    "the point M on the rod and the point C sliding along it by Sr = G*t^2), watch\n"
    "its motion animated, and have every quantity printed for each time step.\n"
    "Texts are Russian, or English with SLIDERCRANK_LANGUAGE=en. Numbers need a\n"
    "decimal point (0.5, not 0,5).\n"
    "\n"
    "Options:\n"
    "  --help     show this text and end\n"
    "  --version  show the name and version and end\n"
    "  --desktop  used by the desktop entry: run in the XDG documents folder (or the\n"
    "             home folder), so that the printout LPT1.PRN is written there\n"
    "\n"
    "Settings, read from the environment at start-up (a malformed one: status 2):\n";

constexpr const char* kUsageEnd =
    "\n"
    "Exit status: 1 after Esc at the final question or without graphics; 255 after\n"
    "Ctrl-Break or closing the window; 2 for a malformed setting or argument; a\n"
    "runtime error's code after \"Runtime error NNN at SSSS:OOOO.\": 106 malformed\n"
    "number, 152/159/160/162 printer faults, 200 division by zero, 205 overflow,\n"
    "207 invalid operation.\n";

std::string Usage() { return kUsageStart + SettingsHelp() + kUsageEnd; }

// stat follows symbolic links, so a link to a folder counts as one. The empty path, which stands
// for an unknown folder, is refused before stat.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An unset variable and one set to nothing both give "", so callers have one case to test, and no
// std::string is built from a null pointer.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" or ="/absolute/path", as xdg-user-dirs
// writes it; "$HOME/" alone means no documents folder of its own.
std::string DocumentsFromUserDirs(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) {
    if (home.empty()) return "";
    config = home + "/.config";
  }
  // Read with stdio: the iostreams would bring the whole C++ locale into the
  // web build, which never calls this.
  std::FILE* in = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
  if (in == nullptr) return "";
  std::string value;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  bool found = false;
  char* buffer = nullptr;
  size_t capacity = 0;
  ssize_t n = 0;
  // getline allocates the buffer and enlarges it as needed for all lines, hence the single free
  // after the loop. `found` is tested first, so the first matching line wins and nothing after it
  // is read.
  while (!found && (n = getline(&buffer, &capacity, in)) >= 0) {
    std::string line(buffer, static_cast<size_t>(n));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // The key must stand at the very start of the line, which passes over entries commented out
    // with #.
    if (line.compare(0, key.size(), key) != 0) continue;
    value = line.substr(key.size());
    found = true;
  }
  std::free(buffer);
  std::fclose(in);
  if (!found) return "";
  // The size test keeps a lone quote from being taken as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  // With home "/home/u", "$HOME/Documents" becomes "/home/u/Documents"; no other variable is
  // expanded.
  if (value.compare(0, 5, "$HOME") == 0) {
    if (home.empty()) return "";
    value = home + value.substr(5);
  }
  if (value.empty() || value.front() != '/') return "";
  while (value.size() > 1 && value.back() == '/') value.pop_back();
  // The slashes had to go first: "$HOME/" has become "/home/u/" and then "/home/u", which equals
  // home and so yields "".
  return value == home ? "" : value;
}

}  // namespace

std::string DesktopFolder() {
  const std::string home = Env("HOME");
  const std::string documents = DocumentsFromUserDirs(home);
  if (IsFolder(documents)) return documents;
  return IsFolder(home) ? home : "";
}

void HandleCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (AnswerHelpOrVersion(argv[i], "slidercrank", SC_VERSION, Usage().c_str())) std::exit(0);
    if (std::strcmp(argv[i], "--desktop") != 0) {
      std::fprintf(stderr, "slidercrank: unknown argument '%s'\n\n", argv[i]);
      std::fputs(Usage().c_str(), stderr);
      std::exit(2);
    }
  }
  if (argc > 1) {  // --desktop, once or more
    const std::string folder = DesktopFolder();
    // A failed chdir only warns, and the program runs on in the folder it was started in.
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
      std::fprintf(stderr, "slidercrank: cannot enter %s; the printout goes to the current folder\n",
                   folder.c_str());
    }
  }
}
