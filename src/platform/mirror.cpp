#include "platform/mirror.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/backends/backend.h"
#include "platform/cp866.h"
#include "platform/graph_state.h"
#include "platform/screen.h"
#include "platform/settings.h"

namespace {

// The cells of a text row written since the program last waited.
struct RowMarks {
  bool written = false;  // to be said
  bool typed = false;    // written by a line read: said once it has ended
  int from = kTextCols, to = -1;
};

// A text drawn on a graphics page; longer texts than a screen line are cut.
struct PageText {
  int left, top, size;
  bool fresh;  // drawn on the page on screen, not yet said
  int length;
  char cp866[kTextCols];
};
// A page's texts in reading order: by their tops, then left to right. More
// than a page can show legibly are not kept.
struct PageTexts {
  int count = 0;
  std::array<PageText, 64> text;
};

// Which texts of a page make the lines.
enum class Texts { kFresh, kLarge, kFreshLarge, kBottom };

struct MirrorState {
  bool on = false;  // the display mirrors text
  std::array<RowMarks, kTextRows> rows{};
  bool typing = false;  // some row has cells typed by a line read
  std::array<PageTexts, 2> pages{};
  bool firstPage = false;  // the next page shown is the surface's first
  bool headings = false;   // the large texts of the page on screen wait to be said
  bool pageShown = false;  // a page was shown since the program last waited
  std::string current;     // the current line, as the display has it
};

MirrorState gMirror;

std::string_view LanguageCode() { return kLanguageCodes[static_cast<size_t>(gSettings.language)]; }

// Appends a line, its blanks trimmed and runs of them made one, to lines
// kept one to a row of `out`.
void AddLine(std::string& out, std::string_view cp866) {
  std::string line;
  for (char c : cp866) {
    if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  if (line.empty()) return;
  if (!out.empty()) out += '\n';
  out += line;
}

std::string RowText(int row, int from = 0, int to = kTextCols - 1) {
  std::string s;
  for (int col = from; col <= to; ++col) s += static_cast<char>(gScreen.cells[row][col].ch);
  return s;
}

PageTexts* PageOnScreen() { return gScreen.graphics && gGraph.open ? &gMirror.pages[gGraph.visual] : nullptr; }

// The lines of the chosen texts of the page on screen, one to a row: those
// that start at one height make one line.
std::string Lines(Texts which) {
  std::string lines, line;
  const PageTexts* page = PageOnScreen();
  if (page == nullptr || page->count == 0) return lines;
  const int bottom = page->text[page->count - 1].top;
  int top = -1, end = 0;
  for (int i = 0; i < page->count; ++i) {
    const PageText& t = page->text[i];
    const bool large = t.size > 1;
    if (which == Texts::kFresh ? !t.fresh : which == Texts::kLarge ? !large
        : which == Texts::kFreshLarge ? !(t.fresh && large) : t.top != bottom)
      continue;
    if (t.top != top) {
      AddLine(lines, line);
      line.clear();
    } else if (t.left > end) {
      line += ' ';
    }
    top = t.top;
    line.append(t.cp866, static_cast<size_t>(t.length));
    end = t.left + 8 * t.size * t.length;
  }
  AddLine(lines, line);
  return lines;
}

// Says each line of `lines`. (The helpers that call the display are named
// Mirror..., as web/asyncify_remove_program.txt knows them.)
void MirrorSay(const std::string& lines) {
  for (size_t at = 0; at < lines.size();) {
    size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    Display().SayLine(Cp866ToUtf8(std::string_view(lines).substr(at, end - at)), LanguageCode());
    at = end + 1;
  }
}

// The last line of `lines`, or all of them as one.
std::string LastLine(const std::string& lines) { return lines.substr(lines.rfind('\n') + 1); }
std::string OneLine(std::string lines) {
  std::replace(lines.begin(), lines.end(), '\n', ' ');
  return lines;
}

void MirrorShowCurrent(const std::string& cp866) {
  std::string line = Cp866ToUtf8(cp866);
  if (line == gMirror.current) return;
  gMirror.current = line;
  Display().ShowCurrentLine(line, LanguageCode());
}

// A line read has ended: its rows are said with the next lines, from the
// start of the row in text mode (the prompt with what was typed).
void EndTyping() {
  if (!gMirror.typing || gScreen.lineInput) return;
  gMirror.typing = false;
  for (RowMarks& m : gMirror.rows) {
    if (!m.typed) continue;
    m.typed = false;
    m.written = true;
    if (!gScreen.graphics) m.from = 0;
  }
}

}  // namespace

void MirrorStart() {
  gMirror.on = Display().MirrorsText();
  MirrorCleared();
  MirrorSurface(false);
  gMirror.current.clear();
}

void MirrorCellWritten(int col, int row) {
  if (!gMirror.on) return;
  EndTyping();
  RowMarks& m = gMirror.rows[row];
  (gScreen.lineInput ? m.typed : m.written) = true;
  gMirror.typing = gMirror.typing || gScreen.lineInput;
  m.from = std::min(m.from, col);
  m.to = std::max(m.to, col);
}

void MirrorScrolled() {
  std::rotate(gMirror.rows.begin(), gMirror.rows.begin() + 1, gMirror.rows.end());
  gMirror.rows.back() = RowMarks{};
}

void MirrorCleared() {
  for (RowMarks& m : gMirror.rows) m = RowMarks{};
  gMirror.typing = false;
}

void MirrorText(int page, int left, int top, int size, std::string_view cp866) {
  if (!gMirror.on) return;
  PageTexts& p = gMirror.pages[page];
  int at = 0;
  while (at < p.count && (p.text[at].top < top || (p.text[at].top == top && p.text[at].left < left))) ++at;
  const bool over = at < p.count && p.text[at].top == top && p.text[at].left == left;  // drawn over
  if (!over) {
    if (p.count == static_cast<int>(p.text.size())) return;
    std::memmove(&p.text[at + 1], &p.text[at], sizeof(PageText) * static_cast<size_t>(p.count - at));
    ++p.count;
  }
  PageText& t = p.text[at];
  t = {left, top, size, page == gGraph.visual, static_cast<int>(std::min<size_t>(cp866.size(), kTextCols)), {}};
  std::memcpy(t.cp866, cp866.data(), static_cast<size_t>(t.length));
}

void MirrorPageCleared(int page) { gMirror.pages[page].count = 0; }

void MirrorSurface(bool open) {
  for (PageTexts& p : gMirror.pages) p.count = 0;
  gMirror.firstPage = open;
  gMirror.headings = false;
}

void MirrorPageShown() {
  gMirror.pageShown = true;
  gMirror.headings = gMirror.headings || gMirror.firstPage;
  gMirror.firstPage = false;
}

void MirrorWaiting() {
  if (!gMirror.on) return;
  EndTyping();
  std::string rows;
  for (int row = 0; row < kTextRows; ++row) {
    RowMarks& m = gMirror.rows[row];
    if (!m.written) continue;
    // On the graphics screen the row's other cells are not shown.
    AddLine(rows, gScreen.graphics ? RowText(row, m.from, m.to) : RowText(row));
    m = RowMarks{.typed = m.typed};
  }
  const std::string headings = gMirror.headings ? Lines(Texts::kLarge) : "";
  gMirror.headings = false;
  const std::string drawn = Lines(Texts::kFresh), drawnLarge = Lines(Texts::kFreshLarge);
  if (PageTexts* page = PageOnScreen())
    for (int i = 0; i < page->count; ++i) page->text[i].fresh = false;
  MirrorSay(rows);
  MirrorSay(headings);
  MirrorSay(drawn);

  // The current line: a line read's row in text mode; else what was said
  // now (of texts drawn, the large ones when there are any); else, while
  // pages are shown, the page's bottom line.
  if (gScreen.lineInput && !gScreen.graphics) {
    std::string row;
    AddLine(row, RowText(gScreen.cursorRow));
    MirrorShowCurrent(row);
  } else if (!headings.empty() || !drawn.empty()) {
    MirrorShowCurrent(OneLine(!headings.empty() ? headings : !drawnLarge.empty() ? drawnLarge : drawn));
  } else if (!rows.empty()) {
    MirrorShowCurrent(LastLine(rows));
  } else if (gMirror.pageShown) {
    MirrorShowCurrent(OneLine(Lines(Texts::kBottom)));
  }
  gMirror.pageShown = false;
}

void MirrorReadValues() {
  if (!gMirror.on) return;
  if (PageOnScreen() != nullptr) {
    MirrorSay(OneLine(Lines(Texts::kBottom)));
  } else if (!gMirror.current.empty()) {
    Display().SayLine(gMirror.current, LanguageCode());
  }
}
