#pragma once

// The orientation rules of the view layer. Engine orientations: 1 portrait, 2 portrait upside
// down, 3 landscape left, 4 landscape right, 5 automatic rotation; the interface orientations
// 1-4 are the same numbers. The interface-orientation mask bit of orientation n is 1 << n;
// the engine's allowed-orientation mask has 1, 2, 4, 8 for 1-4.

#include <cstdint>

constexpr int32_t kOrientationPortrait = 1;
constexpr int32_t kOrientationAutoRotation = 5;

// A 2x2 affine transform without translation, as (a, b, c, d): x' = a·x + c·y, y' = b·x + d·y.
struct ViewTransform
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
};

// 3 and 4.
bool IsLandscapeOrientation(int32_t orientation);
// 1-4 stay, anything else is portrait.
int32_t EngineOrientationFromInterface(int32_t interfaceOrientation);
// 1 identity, 2 a half turn, 3 a quarter turn (π/2), 4 the other quarter turn (-π/2); other
// values as portrait.
ViewTransform RotationOfOrientation(int32_t orientation);
// First `first`, then `second`.
ViewTransform Concat(const ViewTransform& first, const ViewTransform& second);
ViewTransform Invert(const ViewTransform& transform);

// What the root controller lets the platform rotate to, from the requested orientation and
// the engine's allowed mask: with 5 the interface bits of the allowed ones, with 1-4 that
// orientation's bit, otherwise portrait's.
int32_t SupportedInterfaceOrientations(int32_t requestedOrientation, int32_t allowedEngineMask);
// Only automatic rotation lets the platform rotate.
bool ShouldAutorotate(int32_t requestedOrientation);

// A view's bounds and transform as the orientation code turns them.
struct OrientedView
{
    float width = 0.0f;
    float height = 0.0f;
    ViewTransform transform;
};

// Gives the view the rotation of `orientation` (on iOS8 relative to the controller's own
// interface orientation `base`) and bounds that swap width and height on a quarter turn.
void OrientView(int32_t base, int32_t orientation, bool iOS8, OrientedView& view);
