// Reads arbitrary bytes as the stored form of the physics settings (first byte even) or of a
// physic material (odd), as a data file would deliver them, over the Bullet kit's scenes,
// then applies them to the kit. Every input must read without reading outside its bytes and
// leave the kit usable.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Runtime
{
    Runtime()
    {
        RunInitCallbacks();
        SetLogPrintHook(&Quiet);
        InitializePhysics();
    }
};

void ApplySettings(const dynamic_array<uint8_t>& bytes)
{
    PhysicsManager manager(kMemBaseObject);
    ReadObjectFromMemory(manager, bytes, kTransferFileReferences);
    manager.PostLoad(kPostLoadLoadedOnDemand);
    for (int32_t layer = 0; layer < PhysicsManager::kLayerCount; ++layer)
        manager.GetIgnoreLayerCollision(layer, 31 - layer);
    manager.GetSleepVelocity();
    GetMainScene()->simulate(0.02f);
}

void ApplyMaterial(const dynamic_array<uint8_t>& bytes)
{
    PhysicMaterial material(kMemBaseObject);
    ReadObjectFromMemory(material, bytes, kTransferFileReferences);
    material.PostLoad(kPostLoadLoadedOnDemand);
    material.SetFrictionCombine(material.GetFrictionCombine());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Runtime runtime;
    if (size == 0)
        return 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    if ((data[0] & 1) == 0)
        ApplySettings(bytes);
    else
        ApplyMaterial(bytes);
    return 0;
}
