#include "platform/mirror.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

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

struct PageText {
  int left, top, size;
  bool fresh;  // drawn on the page on screen, not yet said
  std::string cp866;
};

// Which texts of a page make the lines.
enum class Texts { kFresh, kLarge, kFreshLarge, kBottom };

struct MirrorState {
  bool on = false;  // the display mirrors text
  std::array<RowMarks, kTextRows> rows{};
  bool typing = false;  // some row has cells typed by a line read
  // Each page's texts in reading order: by their tops, then left to right.
  std::array<std::vector<PageText>, 2> texts{};
  bool firstPage = false;  // the next page shown is the surface's first
  bool headings = false;   // the large texts of the page on screen wait to be said
  bool pageShown = false;  // a page was shown since the program last waited
  std::string current;     // the current line, as the display has it
};

MirrorState gMirror;

std::string_view LanguageCode() { return kLanguageCodes[static_cast<size_t>(gSettings.language)]; }

// UTF-8 with blanks trimmed and runs of them made one.
std::string Tidy(std::string_view cp866) {
  std::string out;
  for (char c : cp866) {
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return Cp866ToUtf8(out);
}

std::string RowText(int row, int from = 0, int to = kTextCols - 1) {
  std::string s;
  for (int col = from; col <= to; ++col) s += static_cast<char>(gScreen.cells[row][col].ch);
  return Tidy(s);
}

std::vector<PageText>* PageOnScreen() { return gScreen.graphics && gGraph.open ? &gMirror.texts[gGraph.visual] : nullptr; }

// The lines of the chosen texts of the page on screen: those that start at
// one height make one line.
std::vector<std::string> Lines(Texts which) {
  std::vector<std::string> lines;
  const std::vector<PageText>* page = PageOnScreen();
  if (page == nullptr || page->empty()) return lines;
  const int bottom = page->back().top;
  std::string line;
  int top = -1, end = 0;
  for (const PageText& t : *page) {
    const bool large = t.size > 1;
    if (which == Texts::kFresh ? !t.fresh : which == Texts::kLarge ? !large
        : which == Texts::kFreshLarge ? !(t.fresh && large) : t.top != bottom)
      continue;
    if (t.top != top && !line.empty()) lines.push_back(Tidy(line)), line.clear();
    if (t.top == top && t.left > end) line += ' ';
    top = t.top;
    line += t.cp866;
    end = t.left + 8 * t.size * static_cast<int>(t.cp866.size());
  }
  if (!line.empty()) lines.push_back(Tidy(line));
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : " ") + l;
  return out;
}

void Say(const std::vector<std::string>& lines) {
  for (const std::string& l : lines)
    if (!l.empty()) Display().SayLine(l, LanguageCode());
}

void ShowCurrent(const std::string& line) {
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
  gMirror.rows.fill(RowMarks{});
  gMirror.typing = false;
}

void MirrorText(int page, int left, int top, int size, std::string_view cp866) {
  if (!gMirror.on) return;
  std::vector<PageText>& texts = gMirror.texts[page];
  auto at = texts.begin();
  while (at != texts.end() && (at->top < top || (at->top == top && at->left < left))) ++at;
  if (at != texts.end() && at->top == top && at->left == left) at = texts.erase(at);  // drawn over
  texts.insert(at, PageText{left, top, size, page == gGraph.visual, std::string(cp866)});
}

void MirrorPageCleared(int page) { gMirror.texts[page].clear(); }

void MirrorSurface(bool open) {
  for (auto& texts : gMirror.texts) texts.clear();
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
  std::vector<std::string> rows;
  for (int row = 0; row < kTextRows; ++row) {
    RowMarks& m = gMirror.rows[row];
    if (!m.written) continue;
    // On the graphics screen the row's other cells are not shown.
    rows.push_back(gScreen.graphics ? RowText(row, m.from, m.to) : RowText(row));
    m = RowMarks{.typed = m.typed};
  }
  Say(rows);
  std::vector<std::string> headings, drawn, drawnLarge;
  if (gMirror.headings) headings = Lines(Texts::kLarge);
  gMirror.headings = false;
  drawn = Lines(Texts::kFresh);
  drawnLarge = Lines(Texts::kFreshLarge);
  if (std::vector<PageText>* page = PageOnScreen())
    for (PageText& t : *page) t.fresh = false;
  Say(headings);
  Say(drawn);

  // The current line: a line read's row in text mode; else what was said
  // now (of texts drawn, the large ones when there are any); else, while
  // pages are shown, the page's bottom line.
  std::string lastRow;
  for (const std::string& r : rows)
    if (!r.empty()) lastRow = r;
  if (gScreen.lineInput && !gScreen.graphics) {
    ShowCurrent(RowText(gScreen.cursorRow));
  } else if (!headings.empty() || !drawn.empty()) {
    ShowCurrent(Joined(!headings.empty() ? headings : !drawnLarge.empty() ? drawnLarge : drawn));
  } else if (!lastRow.empty()) {
    ShowCurrent(lastRow);
  } else if (gMirror.pageShown) {
    ShowCurrent(Joined(Lines(Texts::kBottom)));
  }
  gMirror.pageShown = false;
}

void MirrorReadValues() {
  if (!gMirror.on) return;
  const std::string line = PageOnScreen() != nullptr ? Joined(Lines(Texts::kBottom)) : gMirror.current;
  if (!line.empty()) Display().SayLine(line, LanguageCode());
}
