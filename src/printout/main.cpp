// slidercrank-printout: turns a printer file of slidercrank (code page 866,
// CR LF, any number of reports appended) into UTF-8 text and a PDF with plots.
//
// The file is read once, in pieces, and both outputs are written while it is
// read. Each output file is written under a temporary name beside it and
// takes its own name only when it is complete; a failure or a signal that
// ends the program removes it, so an output is either whole or untouched.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/help_version.h"
#include "platform/output_paths.h"
#include "printout/pdf.h"
#include "printout/printout.h"
#include "printout/write_all.h"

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
    "with a note on standard error. An output file is replaced only once it is\n"
    "complete; an output that is the input, or both outputs in one file, is refused.\n"
    "Exit status: 0 done; 2 bad arguments, not a printout, or an output that cannot\n"
    "be written.\n";

constexpr size_t kChunk = 256 * 1024;

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
  return 2;
}

std::string Reason(int err) { return err == 0 ? std::string("write failed") : std::string(std::strerror(err)); }

// The PDF's creation time: SOURCE_DATE_EPOCH (seconds since 1970, digits
// only) when it is set, so that a conversion can be repeated byte for byte;
// else now. False when it is set but malformed.
bool CreationTime(time_t& created) {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) {
    created = std::time(nullptr);
    return true;
  }
  const std::string_view digits = epoch;
  long long seconds = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
  if (digits.empty() || digits[0] == '-' || ec != std::errc() || end != digits.data() + digits.size()) return false;
  created = static_cast<time_t>(seconds);
  return true;
}

// --- temporary files a signal removes -------------------------------------------

constexpr int kTemps = 2;
char gTempPath[kTemps][PATH_MAX + 16];
volatile sig_atomic_t gTempUsed[kTemps];
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

extern "C" void RemoveTempsAndStop(int sig) {
  for (int i = 0; i < kTemps; ++i) {
    if (gTempUsed[i]) unlink(gTempPath[i]);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// A signal ignored from the start (nohup) stays ignored.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTempsAndStop;
  sigemptyset(&action.sa_mask);
  for (int sig : kStopSignals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;
  for (int sig : kStopSignals) {
    struct sigaction before {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

// Runs f with the stop signals held back, so that the handler never sees a
// temporary file half registered.
template <class F>
auto WithSignalsHeld(F&& f) {
  sigset_t held, before;
  sigemptyset(&held);
  for (int sig : kStopSignals) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &before);
  auto result = f();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return result;
}

// --- outputs ----------------------------------------------------------------------

struct Output {
  const char* option = "";
  std::string path;      // as given; "-": standard output
  std::string target;    // the file it becomes
  int fd = -1;
  int temp = -1;         // its temporary file's slot; -1 when written in place
  int error = 0;         // errno of a write that failed
  bool Wanted() const { return !path.empty(); }
  std::string Name() const { return path == "-" ? std::string("standard output") : path; }
};

// Opens an output: standard output, a device or pipe as it is, a regular file
// as a new temporary file beside the file it becomes (a dangling link's
// target, as the program's outputs do).
bool OpenOutput(Output& out, mode_t umaskBits, std::string& error) {
  if (out.path == "-") {
    out.fd = STDOUT_FILENO;
    return true;
  }
  if (const std::string why = OutputFileProblem(out.path); !why.empty()) {
    error = "cannot write " + out.path + ": " + why;
    return false;
  }
  struct stat st;
  const bool exists = stat(out.path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    out.fd = open(out.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out.fd < 0) error = "cannot write " + out.path + ": " + std::strerror(errno);
    return out.fd >= 0;
  }
  out.target = CreationPath(out.path);
  const size_t slash = out.target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : out.target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? out.target : out.target.substr(slash + 1);
  const std::string pattern = dir + "." + base + ".XXXXXX";
  int slot = 0;
  while (slot < kTemps && gTempUsed[slot]) ++slot;
  if (pattern.size() >= sizeof gTempPath[0] || slot == kTemps) {
    error = "cannot write " + out.path + ": " + std::strerror(ENAMETOOLONG);
    return false;
  }
  int err = 0;
  out.fd = WithSignalsHeld([&] {
    std::memcpy(gTempPath[slot], pattern.c_str(), pattern.size() + 1);
    int fd = mkostemp(gTempPath[slot], O_CLOEXEC);
    err = errno;
    if (fd >= 0) gTempUsed[slot] = 1;
    return fd;
  });
  if (out.fd < 0) {
    error = "cannot write " + out.path + ": " + std::strerror(err);
    return false;
  }
  out.temp = slot;
  // The permissions a new file gets, or those of the file it replaces.
  fchmod(out.fd, exists ? st.st_mode & 07777 : 0666 & ~umaskBits);
  return true;
}

// Removes an output's temporary file, when it has one.
void RemoveTemp(Output& out) {
  if (out.temp < 0) return;
  WithSignalsHeld([&] {
    unlink(gTempPath[out.temp]);
    gTempUsed[out.temp] = 0;
    return 0;
  });
  out.temp = -1;
}

// Removes what was written of an output that is not complete.
void DiscardOutput(Output& out) {
  if (out.temp < 0) return;
  close(out.fd);
  RemoveTemp(out);
}

// A complete output takes its name.
bool CommitOutput(Output& out, std::string& error) {
  if (out.fd == STDOUT_FILENO) return true;
  if (close(out.fd) != 0) {
    out.error = errno;
    out.fd = -1;
    RemoveTemp(out);
    error = "cannot write " + out.Name() + ": " + Reason(out.error);
    return false;
  }
  out.fd = -1;
  if (out.temp < 0) return true;
  int err = 0;
  const bool renamed = WithSignalsHeld([&] {
    bool ok = rename(gTempPath[out.temp], out.target.c_str()) == 0;
    err = errno;
    if (!ok) unlink(gTempPath[out.temp]);
    gTempUsed[out.temp] = 0;
    return ok;
  });
  out.temp = -1;
  if (!renamed) error = "cannot write " + out.path + ": " + std::strerror(err);
  return renamed;
}

// --- what the reader hands on ------------------------------------------------------

class Sinks : public PrintoutSink {
 public:
  Output* text = nullptr;
  PrintoutPdf* pdf = nullptr;
  PrintoutNotes notes;
  std::string held;  // text not written yet

  void Line(std::string_view line, bool ended) override {
    if (text == nullptr) return;
    AppendPrintoutLine(held, line, ended);
    if (held.size() >= kChunk) FlushText();
  }
  void Item(const PrintoutItem& item) override {
    if (pdf != nullptr) pdf->Item(item);
  }
  void ReportEnd(const PrintoutReportEnd& end) override {
    notes.Add(end);
    if (pdf != nullptr) pdf->ReportEnd(end);
  }
  bool FlushText() {
    bool ok = WriteAll(text->fd, held, text->error);
    held.clear();
    return ok;
  }
};

}  // namespace

int main(int argc, char** argv) {
  Output text, pdf;
  text.option = "--text";
  pdf.option = "--pdf";
  std::string input;
  bool haveInput = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (AnswerHelpOrVersion(arg, kName, SC_VERSION, kUsage)) return 0;
    if (arg == "--text" || arg == "--pdf") {
      Output& out = arg == "--text" ? text : pdf;
      if (i + 1 == argc || out.Wanted() || argv[i + 1][0] == '\0') return Usage();
      out.path = argv[++i];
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
  if (!text.Wanted() && !pdf.Wanted()) text.path = "-";
  if (text.path == "-" && pdf.path == "-") return Fail("--text and --pdf cannot both go to standard output");

  const int in = input == "-" ? STDIN_FILENO : open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail("cannot read " + input + ": " + std::strerror(errno));

  // An output must not be the input file, nor the other output.
  Output* outputs[2] = {&text, &pdf};
  const FileOutput files[2] = {{"--text", text.path == "-" ? "/dev/stdout" : text.path},
                               {"--pdf", pdf.path == "-" ? "/dev/stdout" : pdf.path}};
  struct stat inputStat {};
  if (fstat(in, &inputStat) == 0 && S_ISREG(inputStat.st_mode)) {
    const std::string inputId = FileIdentity(in);
    for (int k = 0; k < 2; ++k) {
      if (outputs[k]->Wanted() && FileIdentity(files[k].path) == inputId) {
        return Fail(std::string(outputs[k]->option) + " " + outputs[k]->path + ": " +
                    (outputs[k]->path == "-" ? "standard output" : "the output") + " is the input file " + input);
      }
    }
  }
  if (SharedOutput(files, {})) return Fail("--text " + text.path + " and --pdf " + pdf.path + " are the same file");

  PrintoutPdf writer;
  std::string error;
  time_t created = 0;
  if (pdf.Wanted() && !CreationTime(created))
    return Fail("SOURCE_DATE_EPOCH=\"" + std::string(std::getenv("SOURCE_DATE_EPOCH")) + "\": expected seconds since 1970");
  if (pdf.Wanted() && !writer.OpenFont(error)) return Fail(error);

  const mode_t umaskBits = umask(0);
  umask(umaskBits);
  CatchStopSignals();
  // A file that reaches the size limit is a failed write (EFBIG), not the
  // end of the process.
  signal(SIGXFSZ, SIG_IGN);
  auto fail = [&](const std::string& message) {
    DiscardOutput(text);
    DiscardOutput(pdf);
    return Fail(message);
  };
  for (Output* out : outputs) {
    if (out->Wanted() && !OpenOutput(*out, umaskBits, error)) return fail(error);
  }

  Sinks sinks;
  if (text.Wanted()) sinks.text = &text;
  if (pdf.Wanted()) {
    sinks.pdf = &writer;
    writer.Start(pdf.fd, std::string(kName) + " " + SC_VERSION, created);
  }
  PrintoutReader reader(sinks);
  auto writeFailed = [&]() -> Output* {
    if (text.error != 0) return &text;
    if (pdf.Wanted() && writer.WriteError() != 0) {
      pdf.error = writer.WriteError();
      return &pdf;
    }
    return nullptr;
  };
  std::string chunk(kChunk, '\0');
  bool parsed = true;
  while (true) {
    ssize_t n = read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("cannot read " + input + ": " + std::strerror(errno));
    if (n == 0) {
      parsed = reader.End();
      break;
    }
    if (!reader.Feed(std::string_view(chunk.data(), static_cast<size_t>(n)))) {
      parsed = false;
      break;
    }
    if (Output* out = writeFailed()) return fail("cannot write " + out->Name() + ": " + Reason(out->error));
  }
  if (in != STDIN_FILENO) close(in);
  if (!parsed) return fail(input + ": not a printout of slidercrank: " + reader.Error());

  if (text.Wanted()) sinks.FlushText();
  if (pdf.Wanted()) writer.Finish();
  if (Output* out = writeFailed()) return fail("cannot write " + out->Name() + ": " + Reason(out->error));
  for (Output* out : outputs) {
    if (out->Wanted() && !CommitOutput(*out, error)) return fail(error);
  }
  const std::string cut = CutNote(sinks.notes);
  if (!cut.empty()) std::fprintf(stderr, "%s: note: %s: %s\n", kName, input.c_str(), cut.c_str());
  const std::string empty = NoStepsNote(sinks.notes);
  if (!empty.empty() && text.Wanted()) std::fprintf(stderr, "%s: note: %s: %s\n", kName, input.c_str(), empty.c_str());
  return 0;
}
