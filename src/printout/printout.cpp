#include "printout/printout.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

constexpr size_t kLegendStartLength = kLegendTop.size;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a printed number, [-]digits.dd: correctly rounded, and 0
// beyond the range of a double.
double PrintedNumber(std::string_view text) {
  const bool minus = text.front() == '-';
  if (text.size() - minus <= 16) {  // up to 15 digits: exact in a double, one rounding in the division
    int64_t n = 0;
    for (char c : text.substr(minus)) {
      if (c != '.') n = n * 10 + (c - '0');
    }
    const double v = static_cast<double>(n) / 100;
    return minus ? -v : v;
  }
  const std::string copy(text);
  errno = 0;
  const double v = std::strtod(copy.c_str(), nullptr);
  return errno == ERANGE && std::isinf(v) ? 0 : v;
}

}  // namespace

// How a line compares with what may stand there: it is that line, or it is
// what a fault left of it (a proper beginning, or the whole line with the CR
// of its line end but not the LF), or neither.
PrintoutReader::Fit PrintoutReader::Better(Fit a, Fit b) {
  if (a == Fit::kWhole || b == Fit::kWhole) return Fit::kWhole;
  if (a == Fit::kPrefix || b == Fit::kPrefix) return Fit::kPrefix;
  return Fit::kNo;
}

PrintoutReader::Fit PrintoutReader::FitLiteral(std::string_view expected, std::string_view s) {
  if (s == expected) return Fit::kWhole;
  if (s.size() <= expected.size()) return expected.starts_with(s) ? Fit::kPrefix : Fit::kNo;
  return s.size() == expected.size() + 1 && s.starts_with(expected) && s.back() == '\r' ? Fit::kPrefix : Fit::kNo;
}

PrintoutReader::Fit PrintoutReader::FitStart(std::string_view s) {
  return Better(FitLiteral(kBlockSeparator, s), FitLiteral(kLegendTop, s));
}

// Line `line` of a legend in any language; from the line after its first
// line of words on, in the language of that line.
PrintoutReader::Fit PrintoutReader::FitLegendLine(int line, std::string_view s) const {
  if (line > 1) return FitLiteral(LegendLine(line, item_.language), s);
  Fit fit = Fit::kNo;
  for (size_t l = 0; l < kLanguages; ++l) fit = Better(fit, FitLiteral(LegendLine(line, static_cast<Language>(l)), s));
  return fit;
}

// Value line i of a block; the values of a whole line are left in
// lineValue_ and lineWhere_.
PrintoutReader::Fit PrintoutReader::FitValueLine(int i, std::string_view s, bool keep) {
  size_t p = 0;
  int n = 0;
  for (const ReportValue& item : kReportValueLines[i]) {
    std::string_view label = item.label;
    size_t k = std::min(label.size(), s.size() - p);
    if (s.substr(p, k) != label.substr(0, k)) return Fit::kNo;
    if (k < label.size()) return Fit::kPrefix;
    p += k;
    size_t start = p;
    if (p < s.size() && s[p] == '-') ++p;
    size_t digits = p;
    while (p < s.size() && IsDigit(s[p])) ++p;
    if (p == s.size()) return Fit::kPrefix;
    if (p == digits || s[p] != '.') return Fit::kNo;
    ++p;
    for (int d = 0; d < 2; ++d, ++p) {
      if (p == s.size()) return Fit::kPrefix;
      if (!IsDigit(s[p])) return Fit::kNo;
    }
    if (keep) {
      lineValue_[n] = PrintedNumber(s.substr(start, p - start));
      lineWhere_[n] = {0, start, p - start};
    }
    ++n;
  }
  if (p == s.size()) {
    if (keep) lineValues_ = n;
    return Fit::kWhole;
  }
  return s.substr(p) == "\r" ? Fit::kPrefix : Fit::kNo;
}

// What may stand on the next line; with `keep`, the values of a whole value
// line are kept for Take.
PrintoutReader::Fit PrintoutReader::FitNext(std::string_view s, bool keep) {
  switch (where_) {
    case Where::kBetweenItems:
      return FitStart(s);
    case Where::kInBlock:
      return FitValueLine(item_.lines - 1, s, keep);
    case Where::kInLegend:
      return FitLegendLine(item_.lines, s);
  }
  return Fit::kNo;
}

// A block or a legend starts, in the open report or in a new one.
void PrintoutReader::Begin(bool legend) {
  if (!reportOpen_) {
    ++reports_;
    reportOpen_ = true;
    blocks_ = 0;
    havePrevious_ = false;
  }
  item_.legend = legend;
  item_.language = Language::Russian;
  item_.report = reports_ - 1;
  item_.lines = 0;
  item_.values = 0;
  if (!legend) ++blocks_;
}

void PrintoutReader::EndReport(bool complete, bool inItem) {
  PrintoutReportEnd end;
  end.report = reports_ - 1;
  end.complete = complete;
  end.blocks = blocks_;
  end.inBlock = inItem && !item_.legend;
  end.inLegend = inItem && item_.legend;
  reportOpen_ = false;
  sink_->ReportEnd(end);
}

// A whole line that fits.
void PrintoutReader::Take(std::string_view s) {
  if (where_ == Where::kBetweenItems) {
    Begin(s.size() != kBlockSeparatorLength);
    item_.text[0].assign(s);
    item_.lines = 1;
    where_ = item_.legend ? Where::kInLegend : Where::kInBlock;
    return;
  }
  const int line = item_.lines;
  item_.text[static_cast<size_t>(line)].assign(s);
  ++item_.lines;
  if (where_ == Where::kInLegend && line == 1) {
    for (size_t l = 0; l < kLanguages; ++l)
      if (LegendLine(1, static_cast<Language>(l)) == s) item_.language = static_cast<Language>(l);
  }
  if (where_ == Where::kInBlock) {
    for (int i = 0; i < lineValues_; ++i) {
      item_.value[item_.values] = lineValue_[i];
      item_.where[item_.values] = {line, lineWhere_[i].pos, lineWhere_[i].size};
      ++item_.values;
    }
    if (item_.lines == 2 && havePrevious_ && item_.value[0] < previousT_) {
      // Time went back: a new report after one that a fault cut between blocks.
      --blocks_;
      EndReport(false, false);
      ++reports_;
      reportOpen_ = true;
      blocks_ = 1;
      havePrevious_ = false;
      item_.report = reports_ - 1;
    }
    if (item_.lines == kBlockLines) {
      sink_->Item(item_);
      havePrevious_ = true;
      previousT_ = item_.value[0];
      where_ = Where::kBetweenItems;
    }
    return;
  }
  if (item_.lines == kLegendLines) {
    sink_->Item(item_);
    where_ = Where::kBetweenItems;
    EndReport(true, false);
  }
}

// What a fault left of the next line ends the report.
void PrintoutReader::Cut(std::string_view s) {
  if (where_ == Where::kBetweenItems) Begin(s.size() >= kBlockSeparatorLength);
  item_.text[static_cast<size_t>(item_.lines)].assign(s);
  sink_->Item(item_);
  where_ = Where::kBetweenItems;
  EndReport(false, true);
}

// One line without its line end; `ended` when a line end followed it.
// `next` is the line after it (none at the end), which tells two readings of a cut line apart.
bool PrintoutReader::Feed(std::string_view s, bool ended, const std::string_view* next) {
  Fit fit = FitNext(s, true);
  if (fit == Fit::kWhole && ended) {
    Take(s);
    return true;
  }
  if (fit != Fit::kNo && !ended) {  // the file ends inside this line
    Cut(s);
    return true;
  }
  if (where_ != Where::kBetweenItems) {  // a new report after a cut one
    Fit start = FitStart(s);
    if ((start == Fit::kWhole && ended) || (start != Fit::kNo && !ended)) {
      Cut("");
      return Feed(s, ended, next);
    }
  }
  // A new report that starts on the line a fault cut: the line ends with
  // its first line, a block separator or the legend's first line. Where
  // the cut line itself ends in dashes, the line after tells which.
  size_t chosen = 0;
  for (size_t d : {kBlockSeparatorLength, kLegendStartLength}) {
    if (s.size() <= d || s.find_first_not_of('-', s.size() - d) != std::string_view::npos) continue;
    if (FitNext(s.substr(0, s.size() - d), false) != Fit::kPrefix) continue;
    bool followed = !ended || next == nullptr ||
                    (d == kBlockSeparatorLength ? FitValueLine(0, *next, false)
                                                : FitLegendLine(1, *next)) != Fit::kNo;
    if (chosen == 0 || followed) chosen = d;
    if (followed) break;
  }
  if (chosen == 0) return false;
  Cut(s.substr(0, s.size() - chosen));
  return Feed(s.substr(s.size() - chosen), ended, next);
}

std::string PrintoutReader::Expected() const {
  switch (where_) {
    case Where::kBetweenItems:
      return "a block separator of " + std::to_string(kBlockSeparatorLength) + " dashes or the legend";
    case Where::kInBlock:
      return std::string("the block line starting \"") + std::string(kReportValueLines[item_.lines - 1][0].label) +
             "\"";
    case Where::kInLegend:
      return "line " + std::to_string(item_.lines + 1) + " of the legend";
  }
  return "";
}

bool PrintoutReader::Process(std::string_view s, bool ended, const std::string_view* next) {
  ++lineNumber_;
  const Where where = where_;
  const int lines = item_.lines;
  if (!Feed(s, ended, next)) {
    // What was expected before the line was read.
    where_ = where;
    item_.lines = lines;
    error_ = "line " + std::to_string(lineNumber_) + " is not a printout line (expected " + Expected() + ")";
    errorLine_ = lineNumber_;
    failed_ = true;
    return false;
  }
  sink_->Line(s, ended);
  return true;
}

bool PrintoutReader::Feed(std::string_view bytes) {
  if (failed_) return false;
  bytes_ += bytes.size();
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      partial_.append(bytes);
      break;
    }
    std::string_view text = bytes.substr(0, lf);
    if (!partial_.empty()) {
      partial_.append(text);
      text = partial_;
    }
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (haveLine_ && !Process(line_, true, &text)) return false;
    line_.assign(text);
    haveLine_ = true;
    partial_.clear();
    bytes.remove_prefix(lf + 1);
  }
  // A whole last line of a legend is read as it is, without the line after
  // it: a reader fed as the file grows hears of a report's end once it has
  // been printed.
  if (haveLine_ && where_ == Where::kInLegend && item_.lines == kLegendLines - 1 &&
      FitNext(line_, false) == Fit::kWhole) {
    haveLine_ = false;
    return Process(line_, true, nullptr);
  }
  return true;
}

bool PrintoutReader::End() {
  if (failed_) return false;
  if (bytes_ == 0) {
    error_ = "the file is empty, not a printout";
    failed_ = true;
    return false;
  }
  const std::string_view last = partial_;
  if (haveLine_ && !Process(line_, true, last.empty() ? nullptr : &last)) return false;
  haveLine_ = false;
  if (!last.empty() && !Process(last, false, nullptr)) return false;
  // The file ends inside a block or a legend, or between blocks.
  if (where_ != Where::kBetweenItems) {
    Cut("");
  } else if (reportOpen_) {
    EndReport(false, false);
  }
  failed_ = true;  // nothing more to read
  return true;
}

// --- notes ---------------------------------------------------------------------

void PrintoutNotes::Add(const PrintoutReportEnd& end) {
  const std::string report = "report " + std::to_string(end.report + 1);
  if (!end.complete) {
    if (++cut > 3) return;
    std::string where;
    if (end.inLegend) {
      where = "in its legend";
    } else if (end.inBlock) {
      where = "inside step block " + std::to_string(end.blocks);
    } else {
      where = "after step block " + std::to_string(end.blocks) + ", before its legend";
    }
    cutPlaces.push_back(report + " ends " + where);
  } else if (end.blocks == 0) {
    if (++empty <= 5) emptyReports.push_back(end.report + 1);
  }
}

std::string CutNote(const PrintoutNotes& notes) {
  if (notes.cut == 0) return "";
  std::string note;
  for (const std::string& place : notes.cutPlaces) note += (note.empty() ? "" : "; ") + place;
  if (notes.cut > notes.cutPlaces.size()) note += "; and " + std::to_string(notes.cut - notes.cutPlaces.size()) + " more";
  return "the printout was cut short (" + note + ")";
}

std::string NoStepsNote(const PrintoutNotes& notes) {
  if (notes.empty == 0) return "";
  const size_t shown = notes.emptyReports.size();
  const size_t more = notes.empty - shown;
  std::string list;
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) list += i + 1 == shown && more == 0 ? " and " : ", ";
    list += std::to_string(notes.emptyReports[i]);
  }
  if (more > 0) list += " and " + std::to_string(more) + " more";
  if (notes.empty == 1) return "report " + list + " has no time steps (its printout is the legend alone)";
  return "reports " + list + " have no time steps (their printouts are the legend alone)";
}

// --- a whole printout -----------------------------------------------------------

namespace {

class Collector : public PrintoutSink {
 public:
  explicit Collector(Printout& printout) : printout_(printout) {}

  void Item(const PrintoutItem& item) override {
    PrintedReport& r = Report(item.report);
    if (item.legend) {
      r.legendLines = item.lines;
      r.legendLanguage = item.language;
      if (!item.Whole()) r.legendCut = item.CutText();
      return;
    }
    PrintedBlock& b = r.blocks.emplace_back();
    b.lines = item.lines;
    if (!item.Whole()) b.cut = item.CutText();
    int i = 0;
    for (int line = 0; line < kBlockValueLines; ++line) {
      for (const ReportValue& v : kReportValueLines[line]) {
        if (i == item.values) return;
        b.values.push_back({ValueName(v.label), std::string(item.ValueText(i)), item.value[i], line});
        ++i;
      }
    }
  }

  void ReportEnd(const PrintoutReportEnd& end) override {
    Report(end.report);
    printout_.notes.Add(end);
  }

 private:
  PrintedReport& Report(size_t i) {
    while (printout_.reports.size() <= i) printout_.reports.emplace_back();
    return printout_.reports[i];
  }
  Printout& printout_;
};

}  // namespace

Printout ParsePrintout(std::string_view bytes) {
  Printout printout;
  Collector collector(printout);
  PrintoutReader reader(collector);
  if (!reader.Feed(bytes) || !reader.End()) {
    printout.error = reader.Error();
    printout.errorLine = reader.ErrorLine();
  }
  return printout;
}

std::vector<std::string_view> BlockLineLabels(int i) {
  std::vector<std::string_view> labels;
  for (const ReportValue& v : kReportValueLines[i]) labels.push_back(v.label);
  return labels;
}

double PrintedBlock::Value(std::string_view label) const {
  for (const PrintedValue& v : values) {
    if (v.label == label) return v.value;
  }
  return 0;
}

bool Printout::Cut() const {
  for (const PrintedReport& r : reports) {
    if (!r.Complete()) return true;
  }
  return false;
}

bool operator==(const PrintedValue& a, const PrintedValue& b) {
  return a.label == b.label && a.text == b.text && a.line == b.line &&
         (a.value == b.value || (a.value != a.value && b.value != b.value));
}
bool operator==(const PrintedBlock& a, const PrintedBlock& b) {
  return a.values == b.values && a.lines == b.lines && a.cut == b.cut;
}
bool operator==(const PrintedReport& a, const PrintedReport& b) {
  return a.blocks == b.blocks && a.legendLines == b.legendLines && a.legendCut == b.legendCut &&
         a.legendLanguage == b.legendLanguage;
}
