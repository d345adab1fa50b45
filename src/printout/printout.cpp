#include "printout/printout.h"

#include <array>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "platform/cp866.h"

namespace {

const std::array<std::vector<std::string_view>, kBlockValueLines> kLabels = {{
    {"t=", " fi1=", " fi2=", " w1=", " w2=", " E2=", " Xm=", " Ym="},
    {"Vmx=", " Vmy=", " Vm=", " Vb=", " Wmx=", " Wmy=", " Wm="},
    {"Wb=", " Wmn=", " Wmt=", " ROm=", " Vcx1=", " Vcy1="},
    {"Src=", " Vrc=", " Wrc=", " Vcx=", " Vcy=", " Vc="},
    {"Wcor=", " Wcx=", " Wcy=", " Wc=", " Wcx1=", " Wcy1="},
}};

// UTF-8, as printed.
const std::array<std::string_view, kLegendLines> kLegend = {
    "-----------------------------------------------------------------------------",
    "Краткая справка: Точка С движется по шатуну АВ; w1 угловая скорость шатуна ОА;",
    "w2-угловая скорость шатуна АВ; E2-Угловое ускорение шатуна АВ;",
    "Src-путь пройденый точкой С за время t, Wcor-ускорение Кориолиса",
    "Vcx1,Vcy1- проекции вектора скорости Ve",
    "------------------------------------------------------------------------------",
};

constexpr size_t kLegendStartLength = 77;

// The legend as the printer file holds it.
const std::array<std::string, kLegendLines>& LegendBytes() {
  static const std::array<std::string, kLegendLines> bytes = [] {
    std::array<std::string, kLegendLines> b;
    for (int i = 0; i < kLegendLines; ++i) b[i] = Cp866(kLegend[i]);
    return b;
  }();
  return bytes;
}

// How a line compares with what may stand there: it is that line, or it is
// what a fault left of it (a proper beginning, or the whole line with the CR
// of its line end but not the LF), or neither.
enum class Fit { kWhole, kPrefix, kNo };

Fit Better(Fit a, Fit b) {
  if (a == Fit::kWhole || b == Fit::kWhole) return Fit::kWhole;
  if (a == Fit::kPrefix || b == Fit::kPrefix) return Fit::kPrefix;
  return Fit::kNo;
}

Fit FitLiteral(std::string_view expected, std::string_view s) {
  if (s == expected) return Fit::kWhole;
  if (s.size() <= expected.size()) return expected.starts_with(s) ? Fit::kPrefix : Fit::kNo;
  return s.size() == expected.size() + 1 && s.starts_with(expected) && s.back() == '\r' ? Fit::kPrefix : Fit::kNo;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Value line i of a block; the values of a whole line go to out.
Fit FitValueLine(int i, std::string_view s, std::vector<PrintedValue>* out) {
  std::vector<PrintedValue> values;
  size_t p = 0;
  for (std::string_view label : kLabels[i]) {
    size_t n = std::min(label.size(), s.size() - p);
    if (s.substr(p, n) != label.substr(0, n)) return Fit::kNo;
    if (n < label.size()) return Fit::kPrefix;
    p += n;
    size_t start = p;
    if (p < s.size() && s[p] == '-') ++p;
    size_t digits = p;
    while (p < s.size() && IsDigit(s[p])) ++p;
    if (p == s.size()) return Fit::kPrefix;
    if (p == digits || s[p] != '.') return Fit::kNo;
    ++p;
    for (int k = 0; k < 2; ++k, ++p) {
      if (p == s.size()) return Fit::kPrefix;
      if (!IsDigit(s[p])) return Fit::kNo;
    }
    PrintedValue v;
    v.label = label.substr(label.front() == ' ' ? 1 : 0, label.size() - (label.front() == ' ' ? 2 : 1));
    v.text = std::string(s.substr(start, p - start));
    v.value = std::strtod(v.text.c_str(), nullptr);  // "C" locale; the web build's library has no from_chars for double
    v.line = i;
    values.push_back(std::move(v));
  }
  if (p == s.size()) {
    if (out != nullptr) out->insert(out->end(), values.begin(), values.end());
    return Fit::kWhole;
  }
  return s.substr(p) == "\r" ? Fit::kPrefix : Fit::kNo;
}

std::string Dashes(size_t n) { return std::string(n, '-'); }

// Where the reading stands: between blocks (or before the first), inside a
// block after `lines` of its lines, or inside a legend after `lines` lines.
enum class Where { kBetweenItems, kInBlock, kInLegend };

struct Reader {
  Printout result;
  Where where = Where::kBetweenItems;
  bool reportOpen = false;  // the last report takes more blocks (it has no legend yet)
  size_t lineNumber = 0;

  PrintedReport& OpenReport() {
    if (!reportOpen) {
      result.reports.emplace_back();
      reportOpen = true;
    }
    return result.reports.back();
  }

  // What may stand on the next line.
  Fit FitNext(std::string_view s, std::vector<PrintedValue>* values) const {
    const PrintedReport* r = result.reports.empty() ? nullptr : &result.reports.back();
    switch (where) {
      case Where::kBetweenItems:
        return Better(FitLiteral(Dashes(kBlockSeparatorLength), s), FitLiteral(LegendBytes()[0], s));
      case Where::kInBlock:
        return FitValueLine(r->blocks.back().lines - 1, s, values);
      case Where::kInLegend:
        return FitLiteral(LegendBytes()[r->legendLines], s);
    }
    return Fit::kNo;
  }

  Fit FitStart(std::string_view s) const {
    return Better(FitLiteral(Dashes(kBlockSeparatorLength), s), FitLiteral(LegendBytes()[0], s));
  }

  // A whole line that fits.
  void Take(std::string_view s, std::vector<PrintedValue>& values) {
    if (where == Where::kBetweenItems) {
      if (s.size() == kBlockSeparatorLength) {
        OpenReport().blocks.push_back(PrintedBlock{{}, 1, {}});
        where = Where::kInBlock;
      } else {
        OpenReport().legendLines = 1;
        where = Where::kInLegend;
      }
      return;
    }
    PrintedReport& r = result.reports.back();
    if (where == Where::kInBlock) {
      PrintedBlock& b = r.blocks.back();
      b.values.insert(b.values.end(), values.begin(), values.end());
      if (++b.lines == 2 && r.blocks.size() >= 2 && b.values[0].value < r.blocks[r.blocks.size() - 2].values[0].value) {
        // Time went back: a new report after one that a fault cut between blocks.
        PrintedBlock moved = std::move(b);
        r.blocks.pop_back();
        result.reports.emplace_back().blocks.push_back(std::move(moved));
      }
      if (result.reports.back().blocks.back().lines == kBlockLines) where = Where::kBetweenItems;
      return;
    }
    if (++r.legendLines == kLegendLines) {
      where = Where::kBetweenItems;
      reportOpen = false;
    }
  }

  // What a fault left of the next line ends the report.
  void Cut(std::string_view s) {
    std::string text(s);
    if (where == Where::kBetweenItems) {
      if (s.size() < kBlockSeparatorLength) {
        OpenReport().blocks.push_back(PrintedBlock{{}, 0, std::move(text)});
      } else {
        OpenReport().legendCut = std::move(text);
      }
    } else if (where == Where::kInBlock) {
      result.reports.back().blocks.back().cut = std::move(text);
    } else {
      result.reports.back().legendCut = std::move(text);
    }
    where = Where::kBetweenItems;
    reportOpen = false;
  }

  // One line without its line end; `ended` when a line end followed it.
  // `next` is the line after it (none at the end), which tells two readings of a cut line apart.
  bool Feed(std::string_view s, bool ended, const std::string_view* next) {
    std::vector<PrintedValue> values;
    Fit fit = FitNext(s, &values);
    if (fit == Fit::kWhole && ended) {
      Take(s, values);
      return true;
    }
    if (fit != Fit::kNo && !ended) {  // the file ends inside this line
      Cut(s);
      return true;
    }
    if (where != Where::kBetweenItems) {  // a new report after a cut one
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
      if (FitNext(s.substr(0, s.size() - d), nullptr) != Fit::kPrefix) continue;
      bool followed = !ended || next == nullptr ||
                      (d == kBlockSeparatorLength ? FitValueLine(0, *next, nullptr) : FitLiteral(LegendBytes()[1], *next)) !=
                          Fit::kNo;
      if (chosen == 0 || followed) chosen = d;
      if (followed) break;
    }
    if (chosen == 0) return false;
    Cut(s.substr(0, s.size() - chosen));
    return Feed(s.substr(s.size() - chosen), ended, next);
  }

  std::string Expected() const {
    const PrintedReport* r = result.reports.empty() ? nullptr : &result.reports.back();
    switch (where) {
      case Where::kBetweenItems:
        return "a block separator of 70 dashes or the legend";
      case Where::kInBlock:
        return std::string("the block line starting \"") + std::string(kLabels[r->blocks.back().lines - 1][0]) + "\"";
      case Where::kInLegend:
        return "line " + std::to_string(r->legendLines + 1) + " of the legend";
    }
    return "";
  }
};

}  // namespace

const std::vector<std::string_view>& BlockLineLabels(int i) { return kLabels[i]; }

std::string_view LegendLine(int i) { return kLegend[i]; }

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

Printout ParsePrintout(std::string_view bytes) {
  Reader reader;
  if (bytes.empty()) {
    reader.result.error = "the file is empty, not a printout";
    return std::move(reader.result);
  }
  // Lines without their line ends (LF, or CR LF); the last may lack one.
  struct Line {
    std::string_view text;
    bool ended;
  };
  auto lineAt = [bytes](size_t pos) {
    size_t lf = bytes.find('\n', pos);
    bool ended = lf != std::string_view::npos;
    std::string_view text = bytes.substr(pos, ended ? lf - pos : std::string_view::npos);
    if (ended && text.ends_with('\r')) text.remove_suffix(1);
    return std::pair<Line, size_t>{{text, ended}, ended ? lf + 1 : bytes.size()};
  };
  auto [line, pos] = lineAt(0);
  while (true) {
    std::string_view next;
    if (pos < bytes.size()) next = lineAt(pos).first.text;
    const std::string_view* after = pos < bytes.size() ? &next : nullptr;
    ++reader.lineNumber;
    std::string expected = reader.Expected();
    if (!reader.Feed(line.text, line.ended, after)) {
      reader.result.error = "line " + std::to_string(reader.lineNumber) + " is not a printout line (expected " +
                            expected + ")";
      reader.result.errorLine = reader.lineNumber;
      return std::move(reader.result);
    }
    if (pos == bytes.size()) break;
    std::tie(line, pos) = lineAt(pos);
  }
  return std::move(reader.result);
}

bool operator==(const PrintedValue& a, const PrintedValue& b) {
  return a.label == b.label && a.text == b.text && a.line == b.line &&
         (a.value == b.value || (a.value != a.value && b.value != b.value));
}
bool operator==(const PrintedBlock& a, const PrintedBlock& b) {
  return a.values == b.values && a.lines == b.lines && a.cut == b.cut;
}
bool operator==(const PrintedReport& a, const PrintedReport& b) {
  return a.blocks == b.blocks && a.legendLines == b.legendLines && a.legendCut == b.legendCut;
}
