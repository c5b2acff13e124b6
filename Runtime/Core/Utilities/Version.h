#pragma once

// The engine's identity as its data and its network requests carry it. Serialized files
// store the version string and are accepted only when it matches (or is a "<text>\n1"
// marker); HTTP requests send it in their version header. The build target is this
// platform's code in serialized files and asset bundles.

#include <cstdint>

inline constexpr char kVexelVersion[] = "1.0.0f1";

inline constexpr int32_t kVexelBuildTarget = 9;
