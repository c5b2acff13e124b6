/*
 * Pure arithmetic that picks a banner size and turns a position number into a frame plus resize
 * flags. It keeps no state, so the controller can call it again with a new container size and
 * simply replace the old placement.
 */
#include "Classes/AdBanner/AdBannerLayout.h"

Vector2f DetermineAdSize(bool tablet)
{
    return tablet ? Vector2f(468.0f, 60.0f) : Vector2f(320.0f, 50.0f);
}

AdBannerPlacement LayoutAdBanner(int32_t position, float containerWidth, float containerHeight, Vector2f size)
{
    // For a 468 x 60 banner in a 1024 x 768 container, centre is 278, right is 556 and bottom is
    // 708. A container smaller than the banner gives negative offsets: 0 wide with a 320 banner
    // gives a centre of -160.
    const float centre = (containerWidth - size.x) * 0.5f;
    const float right = containerWidth - size.x;
    const float bottom = containerHeight - size.y;
    AdBannerPlacement p;
    p.frame = Rectf{0.0f, 0.0f, size.x, size.y};
    switch (position)
    {
    case 0:
        p.frame.x = centre;
        // The flexible margins are the ones away from the anchored edge; both sides are flexible
        // when centred, which keeps the banner in the middle. Here the flags are 1 + 4 + 32 = 37.
        p.autoresizing = kAdFlexibleLeftMargin | kAdFlexibleRightMargin | kAdFlexibleBottomMargin;
        break;
    case 1:
        p.frame.x = centre;
        p.frame.y = bottom;
        p.autoresizing = kAdFlexibleLeftMargin | kAdFlexibleRightMargin | kAdFlexibleTopMargin;
        break;
    case 2:
        p.autoresizing = kAdFlexibleRightMargin | kAdFlexibleBottomMargin;
        break;
    case 3:
        p.frame.x = right;
        p.autoresizing = kAdFlexibleLeftMargin | kAdFlexibleBottomMargin;
        break;
    case 4:
        p.frame.y = bottom;
        p.autoresizing = kAdFlexibleRightMargin | kAdFlexibleTopMargin;
        break;
    case 5:
        p.frame.x = right;
        p.frame.y = bottom;
        p.autoresizing = kAdFlexibleLeftMargin | kAdFlexibleTopMargin;
        break;
    default:
        break;
    }
    return p;
}
