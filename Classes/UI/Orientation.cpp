/*
 * Maps orientation numbers to platform masks and exact quarter-turn transforms, and turns views
 * with them. OrientView combines the rotation table with Concat and Invert to find the turn
 * between a view's current transform and its new one, then derives the new size from that turn.
 */
#include "Classes/UI/Orientation.h"

#include <cmath>

bool IsLandscapeOrientation(int32_t orientation)
{
    return orientation == 3 || orientation == 4;
}

int32_t EngineOrientationFromInterface(int32_t interfaceOrientation)
{
    return interfaceOrientation >= 1 && interfaceOrientation <= 4 ? interfaceOrientation
                                                                  : kOrientationPortrait;
}

ViewTransform RotationOfOrientation(int32_t orientation)
{
    // Exact quarter turns: a rotation computed from π would leave 1e-8 residues that the
    // bounds' absolute values carry into the sizes.
    switch (orientation)
    {
    case 2:
        return {-1.0f, 0.0f, 0.0f, -1.0f};
    case 3:
        return {0.0f, 1.0f, -1.0f, 0.0f};
    case 4:
        return {0.0f, -1.0f, 1.0f, 0.0f};
    default:
        return {};
    }
}

ViewTransform Concat(const ViewTransform& first, const ViewTransform& second)
{
    return {first.a * second.a + first.b * second.c, first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c, first.c * second.b + first.d * second.d};
}

ViewTransform Invert(const ViewTransform& t)
{
    const float determinant = t.a * t.d - t.b * t.c;
    // A singular transform has no inverse; the identity is returned instead of dividing by zero.
    if (determinant == 0.0f)
        return {};
    return {t.d / determinant, -t.b / determinant, -t.c / determinant, t.a / determinant};
}

int32_t SupportedInterfaceOrientations(int32_t requestedOrientation, int32_t allowedEngineMask)
{
    if (requestedOrientation == kOrientationAutoRotation)
    {
        int32_t mask = 0;
        for (int32_t orientation = 1; orientation <= 4; ++orientation)
        {
            // Engine bits start at 1 << 0 and interface bits at 1 << 1: an allowed mask of 5
            // (orientations 1 and 3) becomes 2 | 8 = 10, and 0 stays 0.
            if ((allowedEngineMask & (1 << (orientation - 1))) != 0)
                mask |= 1 << orientation;
        }
        return mask;
    }
    if (requestedOrientation >= 1 && requestedOrientation <= 4)
        return 1 << requestedOrientation;
    return 1 << kOrientationPortrait;
}

bool ShouldAutorotate(int32_t requestedOrientation)
{
    return requestedOrientation == kOrientationAutoRotation;
}

void OrientView(int32_t base, int32_t orientation, bool iOS8, OrientedView& view)
{
    const ViewTransform rotation = RotationOfOrientation(orientation);
    // Relative to the base, equal orientations cancel out: base 3 with orientation 3 gives the
    // identity.
    const ViewTransform next = iOS8 ? Concat(Invert(RotationOfOrientation(base)), rotation) : rotation;
    // Only the difference from the current transform resizes the view, so repeating an orientation
    // changes nothing. Going from the identity to orientation 3 turns 320 x 480 into 480 x 320;
    // the absolute values below drop the signs of the turn.
    const ViewTransform m = Concat(Invert(view.transform), next);
    // Copied first, because the height needs the old width after view.width is overwritten.
    const float width = view.width;
    const float height = view.height;
    view.transform = next;
    view.width = std::fabs(width * m.a + height * m.c);
    view.height = std::fabs(width * m.b + height * m.d);
}
