// The printed report's layout, in one place for the program that prints it
// and for the converter that reads it back: the block separator, the labels
// of the five value lines with the state field under each, and the legend in
// every language, all as code page 866 bytes without line ends.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "kinematics/kinematic_state.h"
#include "platform/cp866.h"
#include "platform/language.h"
#include "texts/texts.h"

namespace report_layout_detail {

template <size_t N>
consteval Cp866Text<N + 1> DashLine() {
  Cp866Text<N + 1> line;
  for (size_t i = 0; i < N; ++i) line.bytes[i] = '-';
  line.size = N;
  return line;
}

}  // namespace report_layout_detail

// A labelled value: the label as printed, with the blank that separates it
// from the pair before it, and the field printed after it (none for t, which
// is the march's time and not part of the state).
struct ReportValue {
  std::string_view label;
  Real KinematicState::*field;
};

// Line 1 of a block.
inline constexpr auto kBlockSeparator = report_layout_detail::DashLine<70>();

// Lines 2 to 6 of a block.
inline constexpr int kBlockValueLines = 5;
inline constexpr ReportValue kReportLine2[] = {
    {"t=", nullptr},
    {" fi1=", &KinematicState::fi1},
    {" fi2=", &KinematicState::fi2},
    {" w1=", &KinematicState::w1},
    {" w2=", &KinematicState::w2},
    {" E2=", &KinematicState::E2},
    {" Xm=", &KinematicState::Xm},
    {" Ym=", &KinematicState::Ym},
};
inline constexpr ReportValue kReportLine3[] = {
    {"Vmx=", &KinematicState::Vmx}, {" Vmy=", &KinematicState::Vmy}, {" Vm=", &KinematicState::Vm},
    {" Vb=", &KinematicState::Vb},  {" Wmx=", &KinematicState::Wmx}, {" Wmy=", &KinematicState::Wmy},
    {" Wm=", &KinematicState::Wm},
};
inline constexpr ReportValue kReportLine4[] = {
    {"Wb=", &KinematicState::Wb},    {" Wmn=", &KinematicState::Wmn},   {" Wmt=", &KinematicState::Wmt},
    {" ROm=", &KinematicState::ROm}, {" Vcx1=", &KinematicState::Vcx1}, {" Vcy1=", &KinematicState::Vcy1},
};
inline constexpr ReportValue kReportLine5[] = {
    {"Src=", &KinematicState::Src}, {" Vrc=", &KinematicState::Vrc}, {" Wrc=", &KinematicState::Wrc},
    {" Vcx=", &KinematicState::Vcx}, {" Vcy=", &KinematicState::Vcy}, {" Vc=", &KinematicState::Vc},
};
inline constexpr ReportValue kReportLine6[] = {
    {"Wcor=", &KinematicState::Wcor}, {" Wcx=", &KinematicState::Wcx},   {" Wcy=", &KinematicState::Wcy},
    {" Wc=", &KinematicState::Wc},    {" Wcx1=", &KinematicState::Wcx1}, {" Wcy1=", &KinematicState::Wcy1},
};
inline constexpr std::span<const ReportValue> kReportValueLines[kBlockValueLines] = {
    kReportLine2, kReportLine3, kReportLine4, kReportLine5, kReportLine6};

// Line 2 goes out in two print statements: up to E2, then from " Xm=" on.
inline constexpr size_t kReportLine2Split = 6;

// Every value of a block, t included.
inline constexpr int kBlockValues = [] {
  size_t n = 0;
  for (auto line : kReportValueLines) n += line.size();
  return static_cast<int>(n);
}();

// The legend after the last block: a dashed line, four lines of words from
// the texts table in the report's language, and a longer dashed line.
inline constexpr auto kLegendTop = report_layout_detail::DashLine<77>();
inline constexpr auto kLegendBottom = report_layout_detail::DashLine<78>();
inline constexpr int kLegendLines = 6;
inline constexpr TextId kLegendWords[kLegendLines - 2] = {"legend-point-c", "legend-w2-e2", "legend-src-wcor",
                                                          "legend-ve"};
// Line 0 to kLegendLines - 1 of the legend.
constexpr std::string_view LegendLine(int line, Language language) {
  if (line == 0) return kLegendTop;
  if (line == kLegendLines - 1) return kLegendBottom;
  return TextIn(kLegendWords[line - 1], language);
}

// The line end of every printed line.
inline constexpr std::string_view kReportLineEnd = "\r\n";
