// The scene's scale, shared by the scene and the overlay drawn over it.
#pragma once

// Pixels per unit of length.
inline constexpr int kPixelsPerUnit = 100;
