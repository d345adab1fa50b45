// The printer channel's hand-overs and its faults: each ends the process with
// the fault report on standard output, after the bytes sent before it.
#include "platform_support.h"
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "platform/backends/backend.h"
#include "platform/exit.h"
#include "platform/settings.h"
#include "report/report.h"
#include "test_support.h"
#include "sample_mechanism.h"

namespace {

// Matches upper-case hexadecimal digits only; a location printed in lower case would stay unmasked
// and fail the comparison.
const std::regex kLocation("[0-9A-F]{4}:[0-9A-F]{4}");

// The location is already masked here, so output has to go through Masked before it is compared
// with this.
std::string FaultReport(int code) { return "Runtime error " + std::to_string(code) + " at SSSS:OOOO.\r\n"; }

// The fault report with its location replaced by SSSS:OOOO.
std::string Masked(const std::string& out) { return std::regex_replace(out, kLocation, "SSSS:OOOO"); }

struct ChildResult {
  int status = -1;
  std::string out;
};

// Runs body in a child process with the headless display and its standard
// output caught; the child ends with status 0 if body returns.
ChildResult InChild(const std::string& printer, const std::function<void()>& body) {
  std::string outPath = MakeTempDir() + "/stdout";
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Replacing descriptor 1 itself catches both stdio output and direct writes. It is done before
    // the display starts, so nothing gets out earlier.
    dup2(out, 1);
    StartHeadlessForTest("");
    gSettings.printer = printer;
    OpenPrinter();
    body();
    // Ends the forked copy without exit handlers or stdio flushing, so it neither returns into the
    // test runner nor writes out buffers inherited from the parent.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ChildResult r;
  // A death by signal is kept apart from a status the child chose: SIGPIPE, for one, gives 128 +
  // 13 = 141.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFile(outPath);
  return r;
}

// A long report: far more than a pipe holds.
MechanismParams LongRun() { return SampleMechanism(100, 0.05); }

// On Linux, /dev/full can be opened, but each write to it fails for lack of space.
TEST(Printer, FullDeviceIsOutOfPaper) {
  ChildResult r = InChild("/dev/full", [] { RunReport(LongRun()); });
  EXPECT_EQ(r.status, 159);
  EXPECT_EQ(Masked(r.out), FaultReport(159));
}

TEST(Printer, FolderThatIsNotThereIsNotReadyAtTheFirstStatement) {
  std::string path = MakeTempDir() + "/missing/printer";
  ChildResult r = InChild(path, [] {
    // This text proves that opening the printer does not yet raise the fault: the body is reached,
    // and the report follows at the first print statement.
    std::printf("before ");
    std::fflush(stdout);
    PrintLegend();
  });
  EXPECT_EQ(r.status, 152);
  EXPECT_EQ(Masked(r.out), "before " + FaultReport(152));
  EXPECT_FALSE(FileExists(path));
}

TEST(Printer, MissingDeviceIsNotReadyAndIsNotCreated) {
  // The process number keeps the name from matching a device that exists.
  const std::string device = "/dev/slidercrank-test-lp" + std::to_string(getpid());
  ChildResult r = InChild(device, [] { PrintLegend(); });
  EXPECT_EQ(r.status, 152);
  EXPECT_EQ(Masked(r.out), FaultReport(152));
  EXPECT_FALSE(FileExists(device));
  // A path that only passes through /dev is an ordinary file, created.
  const std::string file = "/dev/.." + MakeTempDir() + "/lpt";
  EXPECT_EQ(InChild(file, [] { PrintLegend(); }).status, 0);
  EXPECT_TRUE(FileExists(file));
}

TEST(Printer, TerminalIsRawWhilePrintingAndGetsItsModeBackAtExit) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // ptsname may reuse its buffer, so the name is copied at once.
  const std::string line = ptsname(master);
  // Terminal modes belong to the terminal and not to a descriptor, so this one shows them both to
  // the child while the printer is open and to the parent afterwards.
  int slave = open(line.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  // The terminal must start in line mode, or the change to raw mode and back could not be seen.
  ASSERT_NE(before.c_lflag & ICANON, 0u);
  ChildResult r = InChild(line, [&] {
    termios now{};
    if (tcgetattr(slave, &now) != 0 || (now.c_lflag & (ICANON | ECHO)) != 0 || (now.c_oflag & OPOST) != 0) _exit(3);
    // The child must leave through ExitProgram, because returning would end in the _exit(0) of
    // InChild, which runs no exit handlers.
    ExitProgram(1);
  });
  EXPECT_EQ(r.status, 1);  // 3: not raw while open
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  close(slave);
  close(master);
}

TEST(Printer, PipeWithoutReaderIsNotReady) {
  std::string fifo = MakeTempDir() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A blocking open for writing would wait for a reader and InChild would never return, so the
  // printer has to give up at once.
  ChildResult r = InChild(fifo, [] { PrintLegend(); });
  EXPECT_EQ(r.status, 152);
  EXPECT_EQ(Masked(r.out), FaultReport(152));
}

TEST(Printer, ReaderThatGoesAwayIsAGeneralFailureAfterTheBytesItTook) {
  std::string dir = MakeTempDir();
  // The report as a printer file receives it.
  ChildResult whole = InChild(dir + "/whole", [] { RunReport(LongRun()); });
  ASSERT_EQ(whole.status, 0);
  std::string expected = ReadFile(dir + "/whole");
  // The report must be larger than the pipe can hold (64 KiB by default on Linux), so that the
  // writer still has bytes to send when the reader leaves.
  ASSERT_GT(expected.size(), 200000u);

  std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened before the fork so that the printer finds a reader; without O_NONBLOCK this call would
  // itself wait for a writer.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string outPath = dir + "/stdout";
  // InChild waits for its child to end, but here the parent has to read while the child prints, so
  // the steps are repeated by hand.
  pid_t pid = fork();
  if (pid == 0) {
    // If the child kept its copy, the pipe would still have a reader after the parent closed its
    // own, and the child would block on a full pipe instead of getting an error.
    close(reader);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    StartHeadlessForTest("");
    gSettings.printer = fifo;
    OpenPrinter();
    RunReport(LongRun());
    _exit(0);
  }
  // Take the first 5000 bytes as they come, then go away.
  std::string got;
  char buf[1000];
  while (got.size() < 5000) {
    pollfd wait{reader, POLLIN, 0};
    if (poll(&wait, 1, 10000) != 1) break;
    // The request is capped at what is still missing, so exactly 5000 bytes are taken.
    ssize_t n = read(reader, buf, std::min(sizeof buf, 5000 - got.size()));
    if (n == 0) break;  // the writer went away
    if (n > 0) got.append(buf, static_cast<size_t>(n));
  }
  // This must come before waitpid: a child blocked on the full pipe would never end.
  close(reader);
  int status = 0;
  waitpid(pid, &status, 0);
  // Fails if the broken pipe killed the child by SIGPIPE instead of being reported as a fault.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 162);
  EXPECT_EQ(Masked(ReadFile(outPath)), FaultReport(162));
  EXPECT_EQ(got, expected.substr(0, 5000));
}

TEST(Printer, HandsOverEach128BytesAndTheRestAtTheEndOfTheStatement) {
  std::string fifo = MakeTempDir() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  StartHeadlessForTest("");
  gSettings.printer = fifo;
  OpenPrinter();
  gSettings = Settings{};
  std::string text;
  // The pattern repeats every 90 characters, which does not divide 128, so a lost or swapped block
  // would show.
  for (int i = 0; i < 300; ++i) text += static_cast<char>('!' + i % 90);
  auto available = [&] {
    std::string got;
    char buf[512];
    ssize_t n;
    while ((n = read(reader, buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    return got;
  };
  // 100 bytes do not fill a block of 128, so nothing is handed over yet.
  PrinterWrite(text.substr(0, 100));
  EXPECT_EQ(available(), "");
  // Now 300 bytes are written: two full blocks, 256 bytes, come through and 44 stay behind until
  // the statement ends.
  PrinterWrite(text.substr(100, 200));
  EXPECT_EQ(available(), text.substr(0, 256));
  PrinterEndStatement();
  EXPECT_EQ(available(), text.substr(256));
  PrinterWrite("\r\n");
  PrinterEndStatement();
  EXPECT_EQ(available(), "\r\n");
  close(reader);
}

// The whole program with a printer that fails: the report on the blank text
// screen's standard output, the exit status, the bytes already printed.
const std::vector<std::string> kLongRun = {"1", "3", "0.2", "0.5", "-0.2", "1.5", "0.4", "2", "100", "0.05"};

TEST(PrinterProgram, FullDeviceEndsTheProgramWith159) {
  // After the dialog's answers, Enter accepts the printout where Esc would decline it. The last
  // Esc is for a run that gets past printing.
  ProgramResult r = RunSlidercrank({"\n" + DialogKeys(kLongRun) + "\n\x1b", {{"SLIDERCRANK_PRINTER", "/dev/full"}}, ""});
  EXPECT_EQ(r.status, 159);
  EXPECT_EQ(Masked(r.out), FaultReport(159));
}

TEST(PrinterProgram, MissingFolderEndsTheProgramWith152) {
  std::string path = MakeTempDir() + "/missing/printer";
  ProgramResult r = RunSlidercrank({"\n" + DialogKeys(kLongRun) + "\n\x1b", {{"SLIDERCRANK_PRINTER", path}}, ""});
  EXPECT_EQ(r.status, 152);
  EXPECT_EQ(Masked(r.out), FaultReport(152));
  EXPECT_FALSE(FileExists(path));
}

TEST(PrinterProgram, NoPrintoutNeverTouchesAMissingPrinter) {
  // Esc at the print question; the input then ends in the next pass's dialog.
  std::string path = MakeTempDir() + "/missing/printer";
  // Had the printer been opened for printing, the missing folder would have ended the program with
  // 152.
  ProgramResult r = RunSlidercrank({"\n" + DialogKeys(kLongRun) + "\x1b", {{"SLIDERCRANK_PRINTER", path}}, ""});
  EXPECT_EQ(r.status, 255);  // the input ends in the next pass's dialog
  EXPECT_EQ(r.out, "^C\r\n");
}

TEST(PrinterProgram, ReaderThatGoesAwayEndsTheProgramWith162AfterTheBytesItTook) {
  std::string dir = MakeTempDir();
  // With no printer set, the printout lands in LPT1.PRN in this folder and serves as the
  // reference.
  ProgramResult whole = RunSlidercrank({"\n" + DialogKeys(kLongRun) + "\n\x1b", {}, dir});
  ASSERT_EQ(whole.status, 1);
  std::string expected = ReadFile(dir + "/LPT1.PRN");
  ASSERT_GT(expected.size(), 200000u);

  std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string got;
  // RunSlidercrank returns only with the program's result, so the pipe has to be drained from
  // another thread meanwhile.
  std::thread take([&] {
    char buf[1000];
    while (got.size() < 3000) {
      pollfd wait{reader, POLLIN, 0};
      if (poll(&wait, 1, 10000) != 1) break;
      ssize_t n = read(reader, buf, std::min(sizeof buf, 3000 - got.size()));
      if (n == 0) break;
      if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
    // Closed by the thread as soon as it has its bytes, while the program is still printing;
    // waiting for the program first would leave it stuck on a full pipe.
    close(reader);
  });
  ProgramResult r = RunSlidercrank({"\n" + DialogKeys(kLongRun) + "\n\x1b", {{"SLIDERCRANK_PRINTER", fifo}}, ""});
  // Only after the join may got be read here, since the thread writes to it.
  take.join();
  EXPECT_EQ(r.status, 162);
  EXPECT_EQ(Masked(r.out), FaultReport(162));
  EXPECT_EQ(got, expected.substr(0, 3000));
}

}  // namespace
