#pragma once

// How a rectangle is named in type trees and laid out in streams: version 2; x, y, width,
// height, each a 4-byte float.

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Serialize/SerializeTraits.h"

VEXEL_VALUE_SERIALIZE_TRAITS(Rectf, "Rectf", 16)
{
    transfer.SetVersion(2);
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.width, "width");
    transfer.Transfer(data.height, "height");
}
