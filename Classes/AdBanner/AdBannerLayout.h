#pragma once

// Where the ad banner sits: its size for the device (320 x 50 points on a phone, the
// 468 x 60 full banner on a tablet) and its frame and autoresizing flags inside the
// transparent container at one of six positions (0 top centre, 1 bottom centre, 2 top left,
// 3 top right, 4 bottom left, 5 bottom right). Points throughout.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

// Autoresizing bits: flexible left, right, top and bottom margins.
constexpr int32_t kAdFlexibleLeftMargin = 1;
constexpr int32_t kAdFlexibleRightMargin = 4;
constexpr int32_t kAdFlexibleTopMargin = 8;
constexpr int32_t kAdFlexibleBottomMargin = 32;

// From the device's idiom: the phone's standard banner, the tablet's full banner.
Vector2f DetermineAdSize(bool tablet);

struct AdBannerPlacement
{
    Rectf frame;
    int32_t autoresizing = 0;
};

// The banner of the size in a container of the width and height. A position outside 0-5
// gets no flags and stays at the top left.
AdBannerPlacement LayoutAdBanner(int32_t position, float containerWidth, float containerHeight,
                                 Vector2f size);
