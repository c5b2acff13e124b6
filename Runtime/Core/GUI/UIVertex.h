#pragma once

// One vertex of UI geometry, as the canvas renderers carry it and the script text generator
// hands it to scripts: 24 bytes, position, colour bytes, texture coordinate. The managed
// vertex has the same layout.

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

struct UIVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(UIVertex) == 24, "the managed vertex is 24 bytes");
