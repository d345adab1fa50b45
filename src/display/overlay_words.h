// The words of the overlay's key, in the screen's languages (UTF-8; the key
// shows them in code page 866). Russian is the screen's language.
#pragma once

namespace overlay {

struct KeyWord {
  const char* ru;
  const char* en;
};

inline constexpr KeyWord kWordVelocity{"скорость", "velocity"};
inline constexpr KeyWord kWordAcceleration{"ускорение", "acceleration"};
inline constexpr KeyWord kWordNotToScale{"не в масштабе", "not to scale"};
inline constexpr KeyWord kWordCut{"обрезан краем", "cut at the edge"};
inline constexpr KeyWord kWordParallelogram{"параллелограмм", "parallelogram"};
inline constexpr KeyWord kWordRates{"угловые", "angular"};
inline constexpr KeyWord kWordCentre{"мгн. центр скоростей", "instantaneous centre"};
inline constexpr KeyWord kWordPaths{"траектории M, C", "paths of M, C"};
inline constexpr KeyWord kWordCurvature{"центр кривизны M", "M's centre of curvature"};

// The word in the screen's language.
inline const char* Word(const KeyWord& w) { return w.ru; }

}  // namespace overlay
