// Any bytes either read as a printout or are refused with a reason; what
// reads is the file's own text (code page 866 to UTF-8, CR LF to LF), and
// that text reads back as the same printout.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
  if (text != Utf8Lf(bytes)) std::abort();
  Printout again = ParsePrintout(Cp866(text));
  if (!again.error.empty() || !(again.reports == p.reports)) std::abort();
  return 0;
}
