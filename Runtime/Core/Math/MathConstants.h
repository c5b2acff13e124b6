#pragma once

// Constants shared by the math types and their functions, single precision.
inline constexpr float kPI = 3.14159265358979323846f;
