/*
 * Asks the ten questions from one table, whose row number also indexes the typed texts and
 * DialogField. An attempt that breaks a rule or is refused with Esc is dropped whole, and
 * ReadParameters starts again from the first question.
 */
#include "flow/dialog.h"

#include <string>

#include "platform/console.h"
#include "texts/texts.h"

namespace {

struct Prompt {
  TextId description;
  TextId label;
  Real MechanismParams::*field;
};

// The order matters: OA stands before AB and AB before AM, so each rule compares two values typed
// in the same attempt.
constexpr Prompt kPrompts[] = {
    {"length-oa", "label-oa", &MechanismParams::OA},
    {"length-ab", "label-ab", &MechanismParams::AB},
    {"radius-r", "label-r", &MechanismParams::R},
    {"angle-fi1o", "label-fi1o", &MechanismParams::fi1o},
    {"angle-fi2", "label-fi2", &MechanismParams::fi2o},
    {"length-am", "label-am", &MechanismParams::AM},
    {"coefficient-g", "label-g", &MechanismParams::G},
    {"acceleration-e", "label-e", &MechanismParams::E},
    {"final-time", "label-t", &MechanismParams::tEnd},
    {"time-step", "label-dt", &MechanismParams::dt},
};

std::array<std::string, 10> gConfirmed;

// One attempt; false when a rule is broken or the values are refused.
bool TryReadParameters(MechanismParams& p) {
  std::array<std::string, 10> texts;
  // The pause comes before the screen is cleared, so the rule message of a failed attempt can
  // still be read.
  Delay(2000);
  ClrScr();
  Beep();
  TextColor(13);
  GotoXY(7, 1);
  WriteLn(Text("dialog-heading"));
  WriteLn();
  TextColor(12);
  WriteLn(Text("type-the-values"));
  WriteLn();
  for (const Prompt& prompt : kPrompts) {
    TextColor(10);
    Write(Text(prompt.description));
    TextColor(13);
    Write(Text(prompt.label));
    TextColor(14);
    p.*prompt.field = ReadReal();
    // The pointer difference is the row number: 0 for OA, 1 for AB, up to 9 for dt.
    texts[static_cast<size_t>(&prompt - kPrompts)] = LastRealText();
    if (prompt.field == &MechanismParams::AB && !CrankShorterThanRod(p)) {
      WriteLn(Text("rule-oa-below-ab"));
      return false;
    }
    if (prompt.field == &MechanismParams::AM && !PointMOnRod(p)) {
      WriteLn(Text("rule-am-not-above-ab"));
      return false;
    }
  }
  TextColor(13);
  WriteLn();
  WriteLn(Text("all-correct"));
  if (ReadKey() == 27) return false;
  // Stored only once confirmed, so a refused attempt leaves the previous confirmed texts in place.
  gConfirmed = texts;
  return true;
}

}  // namespace

Real MechanismParams::*DialogField(int i) { return kPrompts[i].field; }

// Compared on the values as read, at full precision; equal lengths break
// the first rule.
bool CrankShorterThanRod(const MechanismParams& p) { return p.AB > p.OA; }
bool PointMOnRod(const MechanismParams& p) { return p.AM <= p.AB; }

const std::array<std::string, 10>& ConfirmedTexts() { return gConfirmed; }

MechanismParams ReadParameters() {
  MechanismParams p;
  while (!TryReadParameters(p)) {
  }
  TextColor(15);
  return p;
}
