#pragma once

// The settings every object the terrain makes for itself shares: hidden, never saved
// (hide flags 13), clamped textures, and the post-load bit of a loading-thread read.

#include <cstdint>

inline constexpr uint32_t kTerrainGeneratedHideFlags = 13;
inline constexpr int32_t kTerrainWrapClamp = 1;
// PostLoad mode bit: the object was read on the loading thread, whose hook has run.
inline constexpr int32_t kTerrainLoadedOnLoadingThread = 2;
