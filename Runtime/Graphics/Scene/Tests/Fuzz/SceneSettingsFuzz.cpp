// Reads arbitrary bytes as a stored scene settings, then binds the renderer scene to what
// was read. The occlusion kit here takes the data block's bytes as its object and gate user
// IDs (a byte of counts, then one byte per ID), so the tables' counts, the user IDs and the
// references all come from the input. Every input must load or be refused, and the binding
// must keep every node's handle right, without reading outside the bytes.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Scene/OcclusionKit.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Scene/SceneSettings.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

struct OcclusionData
{
    std::vector<uint32_t> objects;
    std::vector<uint32_t> gates;
};

struct OcclusionQuery
{
};

namespace
{
constexpr const EngineSubsystem* kSceneSettingsFuzzRows[] = {&kGraphicsSceneSubsystem};

int Quiet(int, const char*, va_list)
{
    return 0;
}

class ByteKit final : public IOcclusionKit
{
public:
    OcclusionData* LoadData(const uint8_t* bytes, size_t size) override
    {
        if (size < 1)
            return nullptr;
        const size_t objects = bytes[0] & 15;
        const size_t gates = bytes[0] >> 4;
        if (size < 1 + objects + gates)
            return nullptr;
        auto* data = new OcclusionData;
        data->objects.assign(bytes + 1, bytes + 1 + objects);
        data->gates.assign(bytes + 1 + objects, bytes + 1 + objects + gates);
        return data;
    }
    int32_t GetStatus(const OcclusionData&) const override { return 0; }
    size_t GetByteSize(const OcclusionData& data) const override
    {
        return 1 + data.objects.size() + data.gates.size();
    }
    void GetBytes(const OcclusionData& data, uint8_t* destination) const override
    {
        *destination++ = static_cast<uint8_t>(data.objects.size() | data.gates.size() << 4);
        for (const uint32_t id : data.objects)
            *destination++ = static_cast<uint8_t>(id);
        for (const uint32_t id : data.gates)
            *destination++ = static_cast<uint8_t>(id);
    }
    void ReleaseData(OcclusionData* data) override { delete data; }
    int32_t GetObjectCount(const OcclusionData& data) const override { return int32_t(data.objects.size()); }
    uint32_t GetObjectUserID(const OcclusionData& data, int32_t i) const override { return data.objects[i]; }
    int32_t GetGateCount(const OcclusionData& data) const override { return int32_t(data.gates.size()); }
    uint32_t GetGateUserID(const OcclusionData& data, int32_t i) const override { return data.gates[i]; }
    size_t GetGateStateSize(const OcclusionData& data) const override
    {
        return (data.gates.size() + 31) / 32 * 4;
    }
    OcclusionQuery* CreateQuery(const OcclusionData&, void* block, size_t) override
    {
        return new (block) OcclusionQuery;
    }
    void DestroyQuery(OcclusionQuery*) override {}
    void SetGateStates(OcclusionQuery&, const uint32_t*) override {}
};

struct Setup
{
    Setup()
    {
        StartSceneRuntime(kSceneSettingsFuzzRows);
        SetLogPrintHook(&Quiet);
        SetOcclusionKit(&kit);
    }
    ByteKit kit;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);
    auto* settings = static_cast<SceneSettings*>(
        CreateObjectOfClass(ClassID::SceneSettings, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromMemory(*settings, bytes, 0);
    SetManagerPtrInContext(kSceneSettingsIndex, settings);
    settings->PostLoad(kPostLoadLoadedOnDemand);
    RendererScene& scene = *GetRendererScene();
    scene.RebuildOcclusionIfRequested();
    for (int32_t gate = -1; gate <= 16; ++gate)
        scene.SetGateOpen(gate, true);
    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteObjectToMemory(*settings, written, 0);
    DeleteObject(settings);
    scene.RebuildOcclusionIfRequested();
    return 0;
}
