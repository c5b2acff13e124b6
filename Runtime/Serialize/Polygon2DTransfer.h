#pragma once

// How Polygon2D is named in type trees and laid out in streams: "m_Paths", a "vector" of
// paths, each a "vector" of "Vector2f" (a 32-bit path count, then per path a 32-bit point
// count followed by its points).

#include "Runtime/Core/Geometry/Polygon2D.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/VectorTransfer.h"

template <> struct SerializeTraits<Polygon2D>
{
    static const char* GetTypeString() { return "Polygon2D"; }
    static constexpr size_t kMinimumByteSize = 4;
    template <class TransferFunction> static void Transfer(Polygon2D& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.GetPaths(), "m_Paths");
    }
};
