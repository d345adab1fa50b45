// slidercrank-printout: turns a printer file of slidercrank (code page 866,
// CR LF, any number of reports appended) into UTF-8 text and a PDF with plots.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "printout/pdf.h"
#include "printout/printout.h"

#ifndef SC_VERSION
#define SC_VERSION "unknown"
#endif

namespace {

constexpr const char* kName = "slidercrank-printout";

constexpr const char* kUsage =
    "Usage: slidercrank-printout [--text OUT] [--pdf OUT] PRINTOUT\n"
    "Reads a printer file of slidercrank (LPT1.PRN: code page 866, CR LF line\n"
    "ends, any number of reports appended) and writes it out readable.\n"
    "\n"
    "  --text OUT   the printout as UTF-8 text with LF line ends (OUT - : standard output)\n"
    "  --pdf OUT    the printout as an A4 PDF, with plots against t after each report\n"
    "  --help       this text\n"
    "  --version    the program's name and version\n"
    "\n"
    "PRINTOUT - reads standard input. Without --text or --pdf the text goes to\n"
    "standard output. A printout cut short by a fault converts as far as it goes,\n"
    "with a note on standard error.\n"
    "Exit status: 0 done; 2 bad arguments, not a printout, or an output that cannot\n"
    "be written.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
  return 2;
}

bool ReadAll(std::FILE* f, std::string& bytes) {
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  return !std::ferror(f);
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  std::FILE* f = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (f == stdout ? std::fflush(f) == 0 : std::fclose(f) == 0) && ok;
  if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string textOut, pdfOut, input;
  bool haveInput = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("%s %s\n", kName, SC_VERSION);
      return 0;
    }
    if (arg == "--text" || arg == "--pdf") {
      std::string& out = arg == "--text" ? textOut : pdfOut;
      if (i + 1 == argc || !out.empty() || argv[i + 1][0] == '\0') return Usage();
      out = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage();
    } else if (haveInput || arg.empty()) {
      return Usage();
    } else {
      input = arg;
      haveInput = true;
    }
  }
  if (!haveInput) return Usage();
  if (textOut.empty() && pdfOut.empty()) textOut = "-";
  if (textOut == "-" && pdfOut == "-") return Fail("--text and --pdf cannot both go to standard output");

  std::string bytes;
  std::FILE* in = input == "-" ? stdin : std::fopen(input.c_str(), "rb");
  if (in == nullptr) return Fail("cannot read " + input + ": " + std::strerror(errno));
  bool read = ReadAll(in, bytes);
  if (in != stdin) std::fclose(in);
  if (!read) return Fail("cannot read " + input);

  Printout printout = ParsePrintout(bytes);
  if (!printout.error.empty()) return Fail(input + ": not a printout of slidercrank: " + printout.error);

  std::string error;
  if (!textOut.empty() && !WriteText(textOut, PrintoutText(printout), error)) return Fail(error);
  if (!pdfOut.empty() && !WritePrintoutPdf(printout, pdfOut, std::string(kName) + " " + SC_VERSION, error)) {
    return Fail(error);
  }
  std::string note = CutNote(printout);
  if (!note.empty()) std::fprintf(stderr, "%s: note: %s: %s\n", kName, input.c_str(), note.c_str());
  return 0;
}
