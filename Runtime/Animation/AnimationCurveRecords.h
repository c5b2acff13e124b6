#pragma once

// The path-keyed curve records an animation clip stores. Each names what it animates by
// the transform path relative to the animated object; float and reference curves also by
// the attribute, the component's class and, for script components, the script.
//
//   FloatCurve       curve ("AnimationCurve"), attribute, path, classID, script
//   Vector3Curve     curve ("AnimationCurve" of Vector3f keys), path
//   QuaternionCurve  curve ("AnimationCurve" of Quaternionf keys), path
//   PPtrCurve        curve ("vector" of "PPtrKeyframe": time, value), attribute, path,
//                    classID, script
//
// Strings are a 32-bit length, the bytes and padding to 4; a reference is (file ID, path
// ID). The reference remapper sees FloatCurve's script, every PPtrKeyframe's value and
// PPtrCurve's script. The first three carry the legacy binding's cached identity hash: 0
// until computed, copied with the record, never stored.

#include <cstdint>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class MonoScript;

// The script class lies above this subsystem; the reference names it itself.
template <> struct PPtrClassName<MonoScript>
{
    static const char* Get() { return "MonoScript"; }
};

struct FloatCurve
{
    DECLARE_SERIALIZE(FloatCurve)

    AnimationCurve curve{kMemAnimation};
    core::string attribute;
    core::string path;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    uint32_t hash = 0;
};

struct Vector3Curve
{
    DECLARE_SERIALIZE(Vector3Curve)

    AnimationCurveVector3 curve{kMemAnimation};
    core::string path;
    uint32_t hash = 0;
};

struct QuaternionCurve
{
    DECLARE_SERIALIZE(QuaternionCurve)

    AnimationCurveQuaternion curve{kMemAnimation};
    core::string path;
    uint32_t hash = 0;
};

// From time on, the property holds value.
struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;
};

VEXEL_VALUE_SERIALIZE_TRAITS(PPtrKeyframe, "PPtrKeyframe", 12)
{
    transfer.Transfer(data.time, "time");
    transfer.Transfer(data.value, "value");
}

struct PPtrCurve
{
    DECLARE_SERIALIZE(PPtrCurve)

    dynamic_array<PPtrKeyframe> curve{kMemAnimation};
    core::string attribute;
    core::string path;
    int32_t classID = 0;
    PPtr<MonoScript> script;
};

// The records' fewest stream bytes (an empty curve is 12, a string 4, a reference 8), so
// that a stored record count is checked against the bytes left.
#define VEXEL_CURVE_RECORD_TRAITS(Type, byteSize)                                                            \
    template <> struct SerializeTraits<Type>                                                                 \
    {                                                                                                        \
        static const char* GetTypeString() { return Type::GetTypeString(); }                                 \
        static constexpr size_t kMinimumByteSize = byteSize;                                                 \
        template <class TransferFunction> static void Transfer(Type& data, TransferFunction& transfer)       \
        {                                                                                                    \
            data.Transfer(transfer);                                                                         \
        }                                                                                                    \
    };

VEXEL_CURVE_RECORD_TRAITS(FloatCurve, 32)
VEXEL_CURVE_RECORD_TRAITS(Vector3Curve, 16)
VEXEL_CURVE_RECORD_TRAITS(QuaternionCurve, 16)
VEXEL_CURVE_RECORD_TRAITS(PPtrCurve, 24)
#undef VEXEL_CURVE_RECORD_TRAITS

template <class TransferFunction> void FloatCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(attribute, "attribute");
    transfer.Transfer(path, "path");
    transfer.Transfer(classID, "classID");
    transfer.Transfer(script, "script");
}

template <class TransferFunction> void Vector3Curve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(path, "path");
}

template <class TransferFunction> void QuaternionCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(path, "path");
}

template <class TransferFunction> void PPtrCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(attribute, "attribute");
    transfer.Transfer(path, "path");
    transfer.Transfer(classID, "classID");
    transfer.Transfer(script, "script");
}
