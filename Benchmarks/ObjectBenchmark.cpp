// The object model's hot paths: resolving an instance ID with a scene's worth of live
// objects, and the life of a small object from its factory to its destruction.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
constexpr int32_t kLiveObjects = 65536;

class SmallObject : public Object
{
public:
    explicit SmallObject(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override { return ClassID::TextAsset; }
};

Object* CreateSmallObject(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(SmallObject), label, 16, __FILE__, __LINE__);
    return new (block) SmallObject(label);
}

// Runtime start-up and class registration once for the whole program.
struct ObjectModel
{
    ObjectModel()
    {
        RunInitCallbacks();
        InstallClassImplementation(
            ClassID::TextAsset,
            ClassImplementation{&CreateSmallObject, static_cast<int32_t>(sizeof(SmallObject))});
        RegisterCoreClasses();
        InitializeClassTables();
    }
};

void EnsureObjectModel()
{
    static ObjectModel objectModel;
}

// A scene's worth of live objects, filled once into the fresh map; they stay alive until
// the last benchmark, so the first create-and-delete benchmark runs against a populated
// map.
struct LiveScene
{
    LiveScene()
    {
        EnsureObjectModel();
        size_t buckets = GetInstanceIDMapBucketCount();
        ids.reserve(kLiveObjects);
        for (int32_t i = 0; i < kLiveObjects; ++i)
        {
            ids.push_back(CreateObjectOfClass(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault)
                              ->GetInstanceID());
            if (GetInstanceIDMapBucketCount() != buckets)
            {
                ++rehashes;
                buckets = GetInstanceIDMapBucketCount();
            }
        }
    }

    void Release()
    {
        for (int32_t instanceID : ids)
            DeleteObject(FindObjectInInstanceIDMap(instanceID));
        ids.clear();
    }

    std::vector<int32_t> ids;
    int32_t rehashes = 0;
};

LiveScene& GetLiveScene()
{
    static LiveScene scene;
    return scene;
}

void BM_InstanceIDToObjectHit(benchmark::State& state)
{
    const LiveScene& scene = GetLiveScene();
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(InstanceIDToObject(scene.ids[next]));
        // A stride through the whole scene, so lookups do not stay in one cache line.
        next = (next + 7919) & (kLiveObjects - 1);
    }
    state.counters["live objects"] = static_cast<double>(GetInstanceIDMapSize());
    state.counters["buckets"] = static_cast<double>(GetInstanceIDMapBucketCount());
    state.counters["rehashes while filling"] = scene.rehashes;
}
BENCHMARK(BM_InstanceIDToObjectHit);

void CreateRegisterDeleteSmallObjects(benchmark::State& state)
{
    for (auto _ : state)
    {
        Object* object = CreateObjectOfClass(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
        benchmark::DoNotOptimize(object);
        DeleteObject(object);
    }
    state.counters["live objects"] = static_cast<double>(GetInstanceIDMapSize());
}

void BM_CreateRegisterDeleteSmallObject_LiveScene(benchmark::State& state)
{
    GetLiveScene();
    CreateRegisterDeleteSmallObjects(state);
}
BENCHMARK(BM_CreateRegisterDeleteSmallObject_LiveScene);

void BM_CreateRegisterDeleteSmallObject_EmptyMap(benchmark::State& state)
{
    GetLiveScene().Release();
    CreateRegisterDeleteSmallObjects(state);
}
BENCHMARK(BM_CreateRegisterDeleteSmallObject_EmptyMap);
} // namespace
