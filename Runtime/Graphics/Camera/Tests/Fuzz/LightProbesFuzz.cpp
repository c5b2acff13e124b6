// Makes a light-probe set from arbitrary bytes, then asks for the lighting at every probe,
// between probes and far outside, from every hint cell. An input whose first byte is even is
// read as the stored form; an odd one is decoded into a small set directly (counts, then
// indices and neighbours around the valid range, then matrix and position values), so most
// inputs reach the check and the walk. Whatever the cells' indices, neighbours, matrices and
// the arrays' lengths say, every set must load (or lose its cells with an error) and answer
// without reading outside the probe data.

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
constexpr const EngineSubsystem* kLightProbesFuzzRows[] = {&kSceneLightingSubsystem};

int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Setup
{
    Setup()
    {
        StartSceneRuntime(kLightProbesFuzzRows);
        SetLogPrintHook(&Quiet);
    }
};

// Takes bytes from the front of the input; 0 once it is used up.
class ByteReader
{
public:
    ByteReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Next() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    int32_t Index() { return static_cast<int32_t>(Next() % 12) - 2; }
    float Value() { return static_cast<float>(static_cast<int8_t>(Next())) / 16.0f; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

void DecodeSet(LightProbes& probes, const uint8_t* data, size_t size)
{
    ByteReader bytes(data, size);
    const size_t probeCount = bytes.Next() % 9;
    const size_t cellCount = bytes.Next() % 9;
    // Usually as many coefficient sets and rays as probes, sometimes one more or one less.
    const auto nearProbeCount = [&bytes, probeCount]
    {
        const uint8_t pick = bytes.Next() % 4;
        return pick == 0 ? std::max<size_t>(probeCount, 1) - 1 : pick == 3 ? probeCount + 1 : probeCount;
    };
    const size_t coefficientCount = nearProbeCount();
    const size_t rayCount = nearProbeCount();
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<Vector3f> rays(kMemTempAlloc);
    dynamic_array<LightProbeCoefficients> coefficients(coefficientCount, kMemTempAlloc);
    dynamic_array<Tetrahedron> cells(cellCount, kMemTempAlloc);
    for (Tetrahedron& cell : cells)
    {
        for (int i = 0; i < 4; ++i)
            cell.indices[i] = bytes.Index();
        for (int i = 0; i < 4; ++i)
            cell.neighbors[i] = bytes.Index();
        for (float& value : cell.matrix.values)
            value = bytes.Value();
    }
    for (size_t i = 0; i < probeCount; ++i)
        positions.push_back(Vector3f(bytes.Value(), bytes.Value(), bytes.Value()));
    for (size_t i = 0; i < rayCount; ++i)
        rays.push_back(Vector3f(bytes.Value(), bytes.Value(), bytes.Value()));
    probes.SetBakedData(positions, coefficients, cells, rays);
}

void Query(const LightProbes& probes, const Vector3f& position, int32_t hint)
{
    float coefficients[LightProbeCoefficients::kCount];
    Vector4f weights;
    float t = 0.0f;
    int32_t cell = hint;
    probes.GetInterpolatedLightProbe(position, nullptr, coefficients, cell, weights, t);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    auto* probes = static_cast<LightProbes*>(
        CreateObjectOfClass(ClassID::LightProbes, 0, kMemBaseObject, kCreateObjectDefault));
    if (size > 0 && (data[0] & 1) != 0)
    {
        DecodeSet(*probes, data + 1, size - 1);
    }
    else
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(data, data + size);
        ReadObjectFromMemory(*probes, bytes, 0);
    }
    const auto cells = static_cast<int32_t>(probes->GetTetrahedra().size());
    const dynamic_array<Vector3f>& positions = probes->GetPositions();
    for (size_t i = 0; i < positions.size() && i < 16; ++i)
    {
        const Vector3f next = positions[(i + 1) % positions.size()];
        for (int32_t hint = -1; hint <= cells && hint < 16; ++hint)
        {
            Query(*probes, positions[i], hint);
            Query(*probes, (positions[i] + next) * 0.5f, hint);
        }
    }
    Query(*probes, Vector3f(1e6f, -1e6f, 1e6f), 0);
    DeleteObject(probes);
    return 0;
}
