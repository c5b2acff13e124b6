// Reads a curve property and a colour property from the input as stored data, then
// evaluates them everywhere a system would: any key count, key times, slopes (NaN and the
// infinities included), mode and gradient counts must read, evaluate, bake and give ranges
// without reading past what is there.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Particles/MinMaxTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"

namespace
{
template <class T> void Read(T& value, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    transfer.Transfer(value, "Base");
    transfer.GetCachedReader().End();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);

    MinMaxCurve curve;
    Read(curve, bytes);
    volatile float sink = 0.0f;
    for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f})
        sink = sink + curve.Evaluate(t, 0.5f);
    sink = sink + curve.GetRange().first;
    if (curve.IsIntegrable())
    {
        sink = sink + curve.GetIntegralRange().second;
        sink = sink + curve.GetDoubleIntegralRange().second;
    }

    MinMaxGradient gradient;
    Read(gradient, bytes);
    BakedMinMaxGradient tables;
    gradient.Bake(tables);
    for (float t : {0.0f, 0.3f, 1.0f})
        sink =
            sink + float(gradient.Evaluate(t, 128).rgba + MinMaxGradient::EvaluateBaked(tables, t, 7).rgba);
    return 0;
}
