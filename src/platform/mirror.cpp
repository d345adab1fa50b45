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
  std::string cp866;
  bool fresh;  // drawn on the page on screen, not yet said
};

struct MirrorState {
  std::array<RowMarks, kTextRows> rows{};
  std::array<std::vector<PageText>, 2> texts{};
  bool firstPage = false;  // the next page shown is the surface's first
  bool headings = false;   // the headings of the page on screen wait to be said
  bool pageShown = false;  // a page was shown since the program last waited
  bool typing = false;     // some row has cells typed by a line read
  std::string current;     // the current line, as the display has it
};

MirrorState gMirror;

bool On() { return Display().MirrorsText(); }

std::string_view LanguageCode() { return kLanguageCodes[static_cast<size_t>(gSettings.language)]; }

// UTF-8 with blanks trimmed and runs of them made one.
std::string Tidy(std::string_view cp866) {
  std::string out;
  for (char c : cp866) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return Cp866ToUtf8(out);
}

std::string RowText(int row, int from = 0, int to = kTextCols - 1) {
  std::string s;
  for (int col = std::max(from, 0); col <= std::min(to, kTextCols - 1); ++col)
    s += static_cast<char>(gScreen.cells[static_cast<size_t>(row)][static_cast<size_t>(col)].ch);
  return Tidy(s);
}

// The texts of a page that `take` chooses, as lines: those that start at
// one height, left to right, top to bottom.
template <typename Take>
std::vector<std::string> Lines(std::vector<PageText>& texts, Take take) {
  std::vector<const PageText*> chosen;
  for (PageText& t : texts)
    if (take(t)) chosen.push_back(&t);
  std::stable_sort(chosen.begin(), chosen.end(), [](const PageText* a, const PageText* b) {
    return a->top != b->top ? a->top < b->top : a->left < b->left;
  });
  std::vector<std::string> lines;
  for (size_t i = 0; i < chosen.size();) {
    std::string line;
    int end = chosen[i]->left;
    const int top = chosen[i]->top;
    for (; i < chosen.size() && chosen[i]->top == top; ++i) {
      if (chosen[i]->left > end) line += ' ';
      line += chosen[i]->cp866;
      end = chosen[i]->left + 8 * chosen[i]->size * static_cast<int>(chosen[i]->cp866.size());
    }
    if (std::string text = Tidy(line); !text.empty()) lines.push_back(std::move(text));
  }
  return lines;
}

std::vector<PageText>* PageOnScreen() {
  return gScreen.graphics && gGraph.open ? &gMirror.texts[static_cast<size_t>(gGraph.visual)] : nullptr;
}

// The bottom line of text of the page on screen ("" when it has none).
std::string BottomLine() {
  std::vector<PageText>* page = PageOnScreen();
  if (page == nullptr || page->empty()) return "";
  int bottom = page->front().top;
  for (const PageText& t : *page) bottom = std::max(bottom, t.top);
  std::vector<std::string> lines = Lines(*page, [bottom](const PageText& t) { return t.top == bottom; });
  return lines.empty() ? "" : lines.front();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : " ") + l;
  return out;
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

void ShowCurrent(const std::string& line) {
  if (line == gMirror.current) return;
  gMirror.current = line;
  Display().ShowCurrentLine(line, LanguageCode());
}

}  // namespace

void MirrorCellWritten(int col, int row) {
  if (!On()) return;
  EndTyping();
  RowMarks& m = gMirror.rows[static_cast<size_t>(row)];
  (gScreen.lineInput ? m.typed : m.written) = true;
  gMirror.typing = gMirror.typing || gScreen.lineInput;
  m.from = std::min(m.from, col);
  m.to = std::max(m.to, col);
}

void MirrorScrolled() {
  if (!On()) return;
  std::rotate(gMirror.rows.begin(), gMirror.rows.begin() + 1, gMirror.rows.end());
  gMirror.rows.back() = RowMarks{};
}

void MirrorCleared() {
  gMirror.rows.fill(RowMarks{});
  gMirror.typing = false;
}

void MirrorText(int page, int left, int top, int size, std::string_view cp866) {
  if (!On()) return;
  std::vector<PageText>& texts = gMirror.texts[static_cast<size_t>(page)];
  std::erase_if(texts, [&](const PageText& t) { return t.left == left && t.top == top; });  // drawn over
  texts.push_back({left, top, size, std::string(cp866), page == gGraph.visual});
}

void MirrorPageCleared(int page) { gMirror.texts[static_cast<size_t>(page)].clear(); }

void MirrorSurface(bool open) {
  for (auto& texts : gMirror.texts) texts.clear();
  gMirror.firstPage = open;
  gMirror.headings = false;
}

void MirrorPageShown() {
  gMirror.pageShown = true;
  if (!gMirror.firstPage) return;
  gMirror.firstPage = false;
  gMirror.headings = true;
}

void MirrorWaiting() {
  if (!On()) return;
  EndTyping();
  std::vector<std::string> said;
  std::string lastRow;
  for (int row = 0; row < kTextRows; ++row) {
    RowMarks& m = gMirror.rows[static_cast<size_t>(row)];
    if (!m.written) continue;
    // On the graphics screen the row's other cells are not shown.
    std::string text = gScreen.graphics ? RowText(row, m.from, m.to) : RowText(row);
    m = RowMarks{.typed = m.typed, .from = m.typed ? m.from : kTextCols, .to = m.typed ? m.to : -1};
    if (text.empty()) continue;
    said.push_back(text);
    lastRow = text;
  }
  std::vector<std::string> drawn, headings, drawnLarge;
  if (std::vector<PageText>* page = PageOnScreen()) {
    if (gMirror.headings) {
      gMirror.headings = false;
      headings = Lines(*page, [](const PageText& t) { return t.size > 1; });
    }
    drawn = Lines(*page, [](const PageText& t) { return t.fresh; });
    drawnLarge = Lines(*page, [](const PageText& t) { return t.fresh && t.size > 1; });
    for (PageText& t : *page) t.fresh = false;
  }
  said.insert(said.end(), headings.begin(), headings.end());
  said.insert(said.end(), drawn.begin(), drawn.end());
  for (const std::string& line : said) Display().SayLine(line, LanguageCode());

  // The current line: a line read's row in text mode; else what was said
  // now (of texts drawn, the large ones when there are any); else, while
  // pages are shown, the page's bottom line.
  if (gScreen.lineInput && !gScreen.graphics) {
    ShowCurrent(RowText(gScreen.cursorRow));
  } else if (!headings.empty() || !drawn.empty()) {
    ShowCurrent(Joined(!headings.empty() ? headings : !drawnLarge.empty() ? drawnLarge : drawn));
  } else if (!lastRow.empty()) {
    ShowCurrent(lastRow);
  } else if (gMirror.pageShown) {
    ShowCurrent(BottomLine());
  }
  gMirror.pageShown = false;
}

void MirrorReadValues() {
  if (!On()) return;
  const std::string line = PageOnScreen() != nullptr ? BottomLine() : gMirror.current;
  if (!line.empty()) Display().SayLine(line, LanguageCode());
}
