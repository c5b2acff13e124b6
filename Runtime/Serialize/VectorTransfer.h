#pragma once

// How the vectors are named in type trees and laid out in streams: x, y (, z (, w)), each a
// 4-byte float.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Serialize/SerializeTraits.h"

VEXEL_VALUE_SERIALIZE_TRAITS(Vector2f, "Vector2f", 8)
{
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
}

VEXEL_VALUE_SERIALIZE_TRAITS(Vector3f, "Vector3f", 12)
{
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.z, "z");
}

VEXEL_VALUE_SERIALIZE_TRAITS(Vector4f, "Vector4f", 16)
{
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.z, "z");
    transfer.Transfer(data.w, "w");
}
