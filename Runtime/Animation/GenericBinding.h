#pragma once

// The name of one animated value in a compiled clip, resolved against a hierarchy by the
// binding registry (AnimationBindingRegistry.h).

#include <cstdint>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

// What one curve of the muscle clip animates (resolved by the curve binding): the transform
// path's hash, the property's code or hash, the script, the component class, a custom type
// and whether the curve holds object references (an index into pptrCurveMapping).
struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    PPtr<Object> script;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;
};

// 20 bytes, no alignment step.
VEXEL_VALUE_SERIALIZE_TRAITS(GenericBinding, "GenericBinding", 20)
{
    transfer.Transfer(data.path, "path");
    transfer.Transfer(data.attribute, "attribute");
    transfer.Transfer(data.script, "script");
    transfer.Transfer(data.classID, "classID");
    transfer.Transfer(data.customType, "customType");
    transfer.Transfer(data.isPPtrCurve, "isPPtrCurve");
}
