#pragma once

// The argument records the managed Graphics class fills and passes by reference, each
// cleared before it is filled: a queued mesh draw at a position and rotation (44 bytes), one
// with a matrix (80 bytes), and a screen-space texture draw (72 bytes with 8-byte
// references). The shadow flags are 1 or 0.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingTypes.h"

struct DrawMeshTRRecord
{
    int32_t layer;
    int32_t submeshIndex;
    Quaternionf rotation;
    Vector3f position;
    int32_t castShadows;
    int32_t receiveShadows;
};

struct DrawMeshMatrixRecord
{
    int32_t layer;
    int32_t submeshIndex;
    float matrix[16];
    int32_t castShadows;
    int32_t receiveShadows;
};

struct DrawTextureRecord
{
    Rectf screenRect;
    ScriptingObjectPtr texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    ScriptingObjectPtr material;
};
