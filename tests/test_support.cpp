/*
 * Runs the program as a child process with scripted keys and turns what it leaves behind into
 * values a test can compare. RunSlidercrank passes input and output through files in the work
 * directory, so the parent can simply wait and then read them. The text helpers build that input
 * or reduce output and traces to their stable parts. Most file helpers do not report errors: an
 * unreadable file gives an empty string.
 */
#include "test_support.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string MakeTempDir() {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char tmpl[] = "/tmp/slidercrank-test-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return dir ? dir : "/tmp";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// workDir has to be an absolute path when given, because the child opens the stream files after
// changing into it.
ProgramResult RunSlidercrank(const ProgramRun& run) {
  ProgramResult result;
  result.workDir = run.workDir.empty() ? MakeTempDir() : run.workDir;
  std::string inPath = result.workDir + "/.stdin";
  std::string outPath = result.workDir + "/.stdout";
  std::string errPath = result.workDir + "/.stderr";
  WriteFile(inPath, run.input);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(result.workDir.c_str()) != 0) _exit(127);
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    // Set before run.env is applied, so a test can override it.
    setenv("SLIDERCRANK_VIDEO", "headless", 1);
    for (const auto& [k, v] : run.env) setenv(k.c_str(), v.c_str(), 1);
    execl(SC_PROGRAM, SC_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal maps above 128: signal 11 gives 139.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

bool ReadPng(const std::string& path, Image& image) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(img.width);
  image.height = static_cast<int>(img.height);
  image.rgb.resize(PNG_IMAGE_SIZE(img));
  bool ok = png_image_finish_read(&img, nullptr, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&img);
  return ok;
}

// Enter follows each value and one more ends the dialog: {"1", "2"} gives "1\n2\n\n".
std::string DialogKeys(const std::vector<std::string>& values) {
  std::string keys;
  for (const auto& v : values) keys += v + "\n";
  return keys + "\n";
}

std::string MaskedLocations(const std::string& text) {
  auto hex4 = [&](size_t at) {
    for (size_t i = at; i < at + 4; ++i)
      if (!std::isdigit(static_cast<unsigned char>(text[i])) && (text[i] < 'A' || text[i] > 'F')) return false;
    return true;
  };
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // The length test comes first and keeps the lookups inside the text. "at 1A2B:0003." becomes
    // "at SSSS:OOOO."; lower-case digits do not match.
    if (i + 9 <= text.size() && text[i + 4] == ':' && hex4(i) && hex4(i + 5)) {
      out += "SSSS:OOOO";
      i += 9;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::vector<TraceLine> TraceLines(const std::string& trace) {
  std::vector<TraceLine> lines;
  for (size_t from = 0, end; (end = trace.find('\n', from)) != std::string::npos; from = end + 1) {
    const std::string line = trace.substr(from, end - from);
    const size_t blank = line.find(' ');
    // Keeps lines that start with digits and a blank: "12 print 72" gives 12 and "print 72". A
    // last line without a line end is dropped.
    if (blank == 0 || blank == std::string::npos || line.find_first_not_of("0123456789") != blank) continue;
    lines.push_back({std::stol(line.substr(0, blank)), line.substr(blank + 1)});
  }
  return lines;
}
