// The values of the window, pace, overlay and language settings.
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Settings, ScaleIsAWholeFactorFrom1To16) {
  struct Case {
    const char* value;
    bool ok;
    int scale;
  };
  // A leading zero is accepted, but a sign, a blank, a fraction or an exponent is not. The 0 in
  // the rejected rows is only a filler and is not compared.
  const std::vector<Case> cases = {
      {"1", true, 1},   {"2", true, 2},    {"16", true, 16},  {"03", true, 3},   {"0", false, 0},
      {"17", false, 0}, {"-1", false, 0},  {"+2", false, 0},  {"2.0", false, 0}, {"2x", false, 0},
      {" 2", false, 0}, {"", false, 0},    {"100", false, 0}, {"1e1", false, 0},
  };
  for (const Case& c : cases) {
    // A value outside 1 to 16, so any write by a rejected parse shows.
    int scale = -7;
    const char* why = nullptr;
    EXPECT_EQ(ParseScale(c.value, scale, why), c.ok) << c.value;
    EXPECT_EQ(scale, c.ok ? c.scale : -7) << c.value;
    // The parser has to set the reason on success too, since this check runs for each row.
    EXPECT_NE(why, nullptr);
  }
}

TEST(Settings, FullscreenIsOneOrZero) {
  struct Case {
    const char* value;
    bool ok;
    bool fullscreen;
  };
  const std::vector<Case> cases = {
      {"1", true, true}, {"0", true, false}, {"yes", false, false}, {"2", false, false}, {"1 ", false, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so an accepted parse has to write it. For
    // rejected rows only the return value is checked.
    bool fullscreen = !c.fullscreen;
    const char* why = nullptr;
    EXPECT_EQ(ParseFullscreen(c.value, fullscreen, why), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(fullscreen, c.fullscreen) << c.value;
    }
  }
}

// The rate has a ceiling of 1000 and a floor set by the length of a frame: 1 / 0.0000116 is about
// 86207 seconds, just under the 86400 of a day, while 1 / 0.00001 is 100000 and is refused.
TEST(Settings, PaceIsRefreshRealtimeOrFramesPerSecond) {
  struct Case {
    const char* value;
    bool ok;
    PaceKind kind;
    double fps;
  };
  const std::vector<Case> cases = {
      {"refresh", true, PaceKind::Refresh, 0},
      {"realtime", true, PaceKind::Realtime, 0},
      {"25", true, PaceKind::Fps, 25},
      {"12.5", true, PaceKind::Fps, 12.5},
      {"0.5", true, PaceKind::Fps, 0.5},
      {".5", true, PaceKind::Fps, 0.5},
      {"1000", true, PaceKind::Fps, 1000},
      {"0.0000116", true, PaceKind::Fps, 0.0000116},  // a frame a little less than a day
      {"0.00001", false, PaceKind::Refresh, 0},       // more than a day
      {"0.00000000000000000001", false, PaceKind::Refresh, 0},
      {"0", false, PaceKind::Refresh, 0},
      {"0.0", false, PaceKind::Refresh, 0},
      {"1001", false, PaceKind::Refresh, 0},
      {"-25", false, PaceKind::Refresh, 0},
      {"+25", false, PaceKind::Refresh, 0},
      {"0,5", false, PaceKind::Refresh, 0},
      {"1e2", false, PaceKind::Refresh, 0},
      {"0x10", false, PaceKind::Refresh, 0},
      {"25 ", false, PaceKind::Refresh, 0},
      {".", false, PaceKind::Refresh, 0},
      {"1.2.3", false, PaceKind::Refresh, 0},
      {"Realtime", false, PaceKind::Refresh, 0},
      {"inf", false, PaceKind::Refresh, 0},
      {"nan", false, PaceKind::Refresh, 0},
  };
  for (const Case& c : cases) {
    PaceSetting pace;
    // No row expects 99, so the value shows whether the parser wrote the rate. A rejected text
    // must leave both kind and rate as set here.
    pace.kind = PaceKind::Fps;
    pace.fps = 99;
    const char* why = nullptr;
    EXPECT_EQ(ParsePace(c.value, pace, why), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(pace.kind, c.kind) << c.value;
      // Becomes true for each accepted text, "refresh" included, and stays false after a rejected
      // one; a new PaceSetting therefore has to start with false.
      EXPECT_TRUE(pace.explicit_) << c.value;
      if (c.kind == PaceKind::Fps) {
        EXPECT_DOUBLE_EQ(pace.fps, c.fps) << c.value;
      }
    } else {
      EXPECT_EQ(pace.kind, PaceKind::Fps) << "a malformed value changes nothing: " << c.value;
      EXPECT_EQ(pace.fps, 99) << c.value;
      EXPECT_FALSE(pace.explicit_) << c.value;
    }
  }
}

TEST(Settings, VectorsAndPathsAreNamedValues) {
  struct Case {
    const char* value;
    bool ok;
    VectorsKind vectors;
    // The default lets the rows without the suffix leave this column out.
    bool centre = false;
  };
  // The suffix ",centre" may follow a kind once, without a blank, but not "off", and it cannot
  // stand alone. Names must match in case and in full.
  const std::vector<Case> vectors = {
      {"off", true, VectorsKind::Off},
      {"velocities", true, VectorsKind::Velocities},
      {"accelerations", true, VectorsKind::Accelerations},
      {"both", true, VectorsKind::Both},
      {"velocities,centre", true, VectorsKind::Velocities, true},
      {"accelerations,centre", true, VectorsKind::Accelerations, true},
      {"both,centre", true, VectorsKind::Both, true},
      {"on", false, VectorsKind::Off},
      {"Both", false, VectorsKind::Off},
      {"velocity", false, VectorsKind::Off},
      {"both ", false, VectorsKind::Off},
      {"velocities,accelerations", false, VectorsKind::Off},
      {"1", false, VectorsKind::Off},
      {"off,centre", false, VectorsKind::Off},
      {",centre", false, VectorsKind::Off},
      {"centre", false, VectorsKind::Off},
      {"both,centre,centre", false, VectorsKind::Off},
      {"both, centre", false, VectorsKind::Off},
  };
  for (const Case& c : vectors) {
    // Starting from another value, so that a parse must set it.
    const VectorsSetting before{c.vectors == VectorsKind::Both ? VectorsKind::Velocities : VectorsKind::Both,
                                !c.centre};
    // In a rejected row the start is Both with centre set, so a parser that fell back to Off
    // before failing would be caught.
    VectorsSetting setting = before;
    const char* why = nullptr;
    EXPECT_EQ(ParseVectors(c.value, setting, why), c.ok) << c.value;
    EXPECT_EQ(setting.kind, c.ok ? c.vectors : before.kind) << "a malformed value changes nothing: " << c.value;
    EXPECT_EQ(setting.centre, c.ok ? c.centre : before.centre) << c.value;
    EXPECT_NE(why, nullptr);
  }
  struct PathsCase {
    const char* value;
    bool ok;
    bool paths;
  };
  for (const PathsCase& c : {PathsCase{"on", true, true}, PathsCase{"off", true, false}, PathsCase{"1", false, false},
                             PathsCase{"yes", false, false}, PathsCase{"ON", false, false}, PathsCase{"on ", false, false}}) {
    // Both starting values are tried because a bool has no third value to act as a marker: a
    // rejected text that wrote false would go unnoticed from a start of false.
    for (bool before : {false, true}) {
      bool paths = before;
      const char* why = nullptr;
      EXPECT_EQ(ParsePaths(c.value, paths, why), c.ok) << c.value;
      EXPECT_EQ(paths, c.ok ? c.paths : before) << c.value;
      EXPECT_NE(why, nullptr);
    }
  }
}

TEST(Settings, LanguageIsOneOfTheCodesOfTheTexts) {
  // The index serves for both the code and the enumerator, so kLanguageCodes has to keep the order
  // of Language.
  for (size_t l = 0; l < kLanguages; ++l) {
    Language language = Language::Russian;
    const char* why = nullptr;
    // The temporary string supplies a terminated C string and lives until the end of the
    // statement, long enough for the call.
    EXPECT_TRUE(ParseLanguage(std::string(kLanguageCodes[l]).c_str(), language, why));
    EXPECT_EQ(language, static_cast<Language>(l));
  }
  // Upper case, full names, an unknown code, a trailing blank and a mere prefix are all refused.
  for (const char* bad : {"EN", "english", "de", "ru ", "r"}) {
    Language language = Language::English;
    const char* why = nullptr;
    EXPECT_FALSE(ParseLanguage(bad, language, why)) << bad;
    EXPECT_EQ(language, Language::English) << bad;
    // The exact wording is compared, so a new language code means changing this text as well.
    EXPECT_STREQ(why, "expected \"ru\" or \"en\"");
  }
}

}  // namespace
