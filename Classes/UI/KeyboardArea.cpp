/*
 * Scales a keyboard rectangle from view points to target pixels, with a separate factor for each
 * axis.
 */
#include "Classes/UI/KeyboardArea.h"

Rectf KeyboardAreaInRenderPixels(const Rectf* keyboardArea, float targetWidth, float targetHeight,
                                 float viewWidth, float viewHeight)
{
    // Written as negated comparisons so that NaN sizes are rejected too.
    if (keyboardArea == nullptr || !(viewWidth > 0.0f) || !(viewHeight > 0.0f))
        return Rectf();
    const float xScale = targetWidth / viewWidth;
    const float yScale = targetHeight / viewHeight;
    return {0.0f, keyboardArea->y * yScale, keyboardArea->width * xScale, keyboardArea->height * yScale};
}
