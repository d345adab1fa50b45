// The blocks of a report computed without the display, read back from its
// printer file by the converter's parser: what an exercise's answers are
// checked against, each value as printed and as read, and each block's lines
// to show beside a student's answer.
#include <emscripten.h>

#include <string>

#include "platform/cp866.h"
#include "printout/printout.h"
#include "web/json.h"
#include "web/printer_file.h"

namespace {

// Every whole block, appended to the answer as it ends.
class BlockWriter final : public PrintoutSink {
 public:
  explicit BlockWriter(std::string& out) : out_(out) {}
  void Item(const PrintoutItem& item) override {
    if (item.legend || !item.Whole()) return;
    if (out_.back() != '[') out_ += ',';
    out_ += "{\"texts\":[";
    for (int i = 0; i < item.values; ++i) {
      if (i > 0) out_ += ',';
      AppendJsonString(out_, item.ValueText(i));
    }
    out_ += "],\"values\":[";
    for (int i = 0; i < item.values; ++i) {
      if (i > 0) out_ += ',';
      AppendJsonNumber(out_, item.value[static_cast<size_t>(i)]);
    }
    out_ += "],\"lines\":[";
    for (int i = 0; i < item.lines; ++i) {
      if (i > 0) out_ += ',';
      AppendJsonString(out_, Cp866ToUtf8(item.text[static_cast<size_t>(i)]));
    }
    out_ += "]}";
  }
  void ReportEnd(const PrintoutReportEnd& end) override { complete_ = complete_ || end.complete; }
  bool Complete() const { return complete_; }

 private:
  std::string& out_;
  bool complete_ = false;
};

std::string gAnswer;

}  // namespace

// The whole blocks of this module's printer file, in printed order:
//   {"blocks": [{"texts": [each value as printed, in the order of
//                 sc_printout_labels], "values": [the same, read],
//                 "lines": [the block's lines]}, ...],
//    "complete": true when a report ended with its whole legend}
extern "C" EMSCRIPTEN_KEEPALIVE const char* sc_report_blocks() {
  gAnswer = "{\"blocks\":[";
  BlockWriter writer(gAnswer);
  ReadWholePrinterFile(writer);
  gAnswer += "],\"complete\":";
  gAnswer += writer.Complete() ? "true" : "false";
  gAnswer += '}';
  return gAnswer.c_str();
}
