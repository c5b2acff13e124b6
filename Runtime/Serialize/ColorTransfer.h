#pragma once

// How the colours are named in type trees and laid out in streams. Both are "ColorRGBA":
// the float colour as r, g, b, a (4-byte floats; the node itself is marked
// kMetaCompactStyle), the 32-bit colour as rgba ("unsigned int").

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

VEXEL_VALUE_SERIALIZE_TRAITS(ColorRGBAf, "ColorRGBA", 16)
{
    transfer.AddMetaFlag(kMetaCompactStyle);
    transfer.Transfer(data.r, "r");
    transfer.Transfer(data.g, "g");
    transfer.Transfer(data.b, "b");
    transfer.Transfer(data.a, "a");
}

VEXEL_VALUE_SERIALIZE_TRAITS(ColorRGBA32, "ColorRGBA", 4)
{
    transfer.Transfer(data.rgba, "rgba");
}
