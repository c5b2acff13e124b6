#pragma once

// How a bounding box is named in type trees and laid out in streams: m_Center, m_Extent
// ("Vector3f" each).

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/VectorTransfer.h"

VEXEL_VALUE_SERIALIZE_TRAITS(AABB, "AABB", 24)
{
    transfer.Transfer(data.m_Center, "m_Center");
    transfer.Transfer(data.m_Extent, "m_Extent");
}
