// Any bytes either read as a printout or are refused with a reason; what
// reads is the file's own text (code page 866 to UTF-8, CR LF to LF), and
// that text reads back as the same printout. Read in pieces, the bytes give
// the same blocks, report ends and text as read at once.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "printout/printout.h"

namespace {

std::string Utf8Lf(std::string_view bytes) {
  std::string utf8 = Cp866ToUtf8(bytes), out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) out += utf8[i];
  }
  return out;
}

// What a reader hands on, as text.
struct Recorder : PrintoutSink {
  std::string events, text;
  void Line(std::string_view line, bool ended) override { AppendPrintoutLine(text, line, ended); }
  void Item(const PrintoutItem& item) override {
    events += (item.legend ? "L" : "B") + std::to_string(item.report) + "/" + std::to_string(item.lines) + "[" +
              std::string(item.Whole() ? "" : item.CutText()) + "]";
    for (int i = 0; i < item.values; ++i) events += std::string(item.ValueText(i)) + ",";
  }
  void ReportEnd(const PrintoutReportEnd& e) override {
    events += "E" + std::to_string(e.report) + (e.complete ? "c" : "x") + std::to_string(e.blocks) +
              (e.inBlock ? "b" : "") + (e.inLegend ? "l" : "") + ";";
  }
};

// Reads the bytes in pieces of `piece` bytes after a first piece of `first`.
std::string Read(std::string_view bytes, size_t first, size_t piece, std::string& text) {
  Recorder r;
  PrintoutReader reader(r);
  bool ok = reader.Feed(bytes.substr(0, first));
  for (size_t pos = first; ok && pos < bytes.size(); pos += piece) ok = reader.Feed(bytes.substr(pos, piece));
  if (ok) ok = reader.End();
  text = r.text;
  return r.events + (ok ? "" : "!" + reader.Error());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string wholeText, piecesText;
  const std::string whole = Read(bytes, size, 1, wholeText);
  const size_t first = size == 0 ? 0 : data[0] % size;
  if (Read(bytes, first, 1 + (size > 1 ? data[1] % 13 : 0), piecesText) != whole || piecesText != wholeText) {
    std::abort();
  }
  Printout p = ParsePrintout(bytes);
  if (!p.error.empty()) {
    if (size > 0 && p.errorLine == 0) std::abort();
    return 0;
  }
  if (size == 0 || p.reports.empty()) std::abort();
  for (const PrintedReport& r : p.reports) {
    for (size_t i = 0; i < r.blocks.size(); ++i) {
      const PrintedBlock& b = r.blocks[i];
      size_t values = 0;
      for (int line = 0; line + 1 < b.lines; ++line) values += BlockLineLabels(line).size();
      if (b.values.size() != values) std::abort();
      if (!b.Whole() && (i + 1 != r.blocks.size() || r.legendLines > 0)) std::abort();  // a cut block ends its report
    }
  }
  if (p.Cut() != !CutNote(p).empty()) std::abort();
  std::string text = PrintoutText(p);
  if (text != Utf8Lf(bytes) || wholeText != text) std::abort();
  Printout again = ParsePrintout(Cp866(text));
  if (!again.error.empty() || !(again.reports == p.reports)) std::abort();
  return 0;
}
