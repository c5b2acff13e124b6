#pragma once

// How a quaternion is named in type trees and laid out in streams: x, y, z, w, each a
// 4-byte float.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Serialize/SerializeTraits.h"

VEXEL_VALUE_SERIALIZE_TRAITS(Quaternionf, "Quaternionf", 16)
{
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.z, "z");
    transfer.Transfer(data.w, "w");
}
