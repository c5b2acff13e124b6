#pragma once

// The on-screen keyboard's area as the engine measures it: in pixels of the main surface's
// target size, from the keyboard's area in points of the main view.

#include "Runtime/Core/Math/Rect.h"

// x = 0; y and height scaled by target height / view height, width by target width / view
// width. Zero without a keyboard (null area) and for a view without width or height, where
// the scale would be infinite.
Rectf KeyboardAreaInRenderPixels(const Rectf* keyboardArea, float targetWidth, float targetHeight,
                                 float viewWidth, float viewHeight);
