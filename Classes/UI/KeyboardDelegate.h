#pragma once

// The on-screen keyboard's controller, one per process, as the view layer reaches it: a
// rotation hides the keyboard's own views first and lays the keyboard out again after, and
// the engine asks for the keyboard's area. The keyboard itself is not part of this shell
// yet: no controller exists, so the rotation steps do nothing and there is no area. Main
// thread.

#include "Runtime/Core/Math/Rect.h"

namespace KeyboardDelegate
{
// Before a rotation, when a controller exists and is active.
void StartReorientation();
// After a rotation, when a controller exists and is active.
void FinishReorientation();
// The keyboard's area in points of the main view; null without a controller.
const Rectf* QueryArea();
} // namespace KeyboardDelegate
