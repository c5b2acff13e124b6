// Reads arbitrary bytes as stored light probes, then asks for the lighting at every probe,
// between probes and far outside, from every hint cell. Whatever the cells' indices,
// neighbours, matrices and the arrays' lengths say, every input must load (or lose its cells
// with an error) and answer without reading outside the probe data.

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
int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Setup
{
    Setup()
    {
        StartSceneRuntime(&InstallSceneLightingClasses);
        SetLogPrintHook(&Quiet);
    }
};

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
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);
    auto* probes = static_cast<LightProbes*>(
        CreateObjectOfClass(ClassID::LightProbes, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromMemory(*probes, bytes, 0);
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
