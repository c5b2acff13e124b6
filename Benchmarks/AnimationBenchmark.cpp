// Reading animation curves from a stream (goal: at least half the speed of a memcpy of the
// same bytes), bump allocation from the chained blob allocator (goal: at least 5x faster than
// malloc and free of the same sizes), and expanding a compressed rotation curve (goal: at most
// twice the time of unpacking its three bit vectors alone). Legacy sampling: one state's
// sample at most 1.5x the plain evaluation of its curves, and a frame of 50 components at
// most 1.2x fifty single samples. Events: a forward update with 100 events not crossed at
// most 1.1x the same update without events. Generic binding: binding one of 500 fields of an
// engine class, once its field table is built, at most 3x a lower bound over the same sorted
// hashes (the "ratio" counter). The controller binding set of 20 clips x 300 bindings at most
// 2x sorting them and dropping repeats. Animator write-back: the evaluated positions,
// rotations and scales of 500 transforms at most 1.5x storing the same floats into a plain
// array of TRS records, and 1,000 float fields on 50 objects at most 1.5x the plain stores
// and one virtual call per object (both "ratio" counters).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingRegistry.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Animation/kinetra/ValueArray.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
constexpr int kKeys = 1000000;

template <class Curve> dynamic_array<uint8_t> StoredCurve()
{
    Curve curve;
    curve.GetKeys().resize_initialized(kKeys);
    for (int i = 0; i < kKeys; ++i)
        curve.GetKeys()[i].time = float(i);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(curve, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

struct StoredCurves
{
    dynamic_array<uint8_t> floats = StoredCurve<AnimationCurve>();
    dynamic_array<uint8_t> vectors = StoredCurve<AnimationCurveVector3>();
    dynamic_array<uint8_t> rotations = StoredCurve<AnimationCurveQuaternion>();
    size_t Bytes() const { return floats.size() + vectors.size() + rotations.size(); }
};

const StoredCurves& Curves()
{
    static const StoredCurves curves;
    return curves;
}

template <class Curve> void ReadCurve(const dynamic_array<uint8_t>& bytes, Curve& curve)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    transfer.Transfer(curve, "Base");
    transfer.GetCachedReader().End();
}

void BM_ReadCurves(benchmark::State& state)
{
    const StoredCurves& stored = Curves();
    AnimationCurve floats;
    AnimationCurveVector3 vectors;
    AnimationCurveQuaternion rotations;
    // The peer copies into buffers made before timing: so do the curves, by one untimed read
    // (otherwise a one-iteration run times the first touch of fresh pages).
    ReadCurve(stored.floats, floats);
    ReadCurve(stored.vectors, vectors);
    ReadCurve(stored.rotations, rotations);
    for (auto _ : state)
    {
        ReadCurve(stored.floats, floats);
        ReadCurve(stored.vectors, vectors);
        ReadCurve(stored.rotations, rotations);
        benchmark::DoNotOptimize(rotations.GetKeys().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.Bytes()));
}
BENCHMARK(BM_ReadCurves)->Unit(benchmark::kMillisecond);

// The peer: the same bytes copied into buffers of the curves' sizes.
void BM_ReadCurvesMemcpyPeer(benchmark::State& state)
{
    const StoredCurves& stored = Curves();
    std::vector<uint8_t> a(stored.floats.size()), b(stored.vectors.size()), c(stored.rotations.size());
    for (auto _ : state)
    {
        std::memcpy(a.data(), stored.floats.data(), a.size());
        std::memcpy(b.data(), stored.vectors.data(), b.size());
        std::memcpy(c.data(), stored.rotations.data(), c.size());
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.Bytes()));
}
BENCHMARK(BM_ReadCurvesMemcpyPeer)->Unit(benchmark::kMillisecond);

constexpr int kAllocations = 1000;

void BM_ChainedAlloc(benchmark::State& state)
{
    zarvik::memory::ChainedAllocator allocator(262144);
    for (auto _ : state)
    {
        for (int i = 0; i < kAllocations; ++i)
            benchmark::DoNotOptimize(allocator.Allocate(16, 16));
        allocator.Reset();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAllocations);
}
BENCHMARK(BM_ChainedAlloc);

void BM_ChainedAllocMallocPeer(benchmark::State& state)
{
    std::vector<void*> blocks(kAllocations);
    for (auto _ : state)
    {
        for (int i = 0; i < kAllocations; ++i)
        {
            blocks[i] = std::malloc(16);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (int i = 0; i < kAllocations; ++i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAllocations);
}
BENCHMARK(BM_ChainedAllocMallocPeer);

constexpr int kCompressedKeys = 1000;

const CompressedAnimationCurve& CompressedCurve()
{
    static const CompressedAnimationCurve record = []
    {
        QuaternionCurve source;
        for (int i = 0; i < kCompressedKeys; ++i)
        {
            KeyframeTpl<Quaternionf> key;
            const float angle = 0.01f * float(i);
            key.time = float(i) / 30.0f;
            key.value = Quaternionf(0.0f, std::sin(angle), 0.0f, std::cos(angle));
            key.inSlope = Quaternionf(0.0f, std::cos(angle), 0.0f, -std::sin(angle));
            key.outSlope = key.inSlope;
            source.curve.GetKeys().push_back(key);
        }
        CompressedAnimationCurve packed;
        packed.CompressQuaternionCurve(source);
        return packed;
    }();
    return record;
}

void BM_DecompressQuatCurve(benchmark::State& state)
{
    const CompressedAnimationCurve& record = CompressedCurve();
    QuaternionCurve target;
    for (auto _ : state)
    {
        record.DecompressQuaternionCurve(target);
        benchmark::DoNotOptimize(target.curve.GetKeys().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCompressedKeys);
}
BENCHMARK(BM_DecompressQuatCurve);

// The peer: the same three vectors unpacked by the bit vectors' reader into flat arrays.
void BM_UnpackQuatBits(benchmark::State& state)
{
    const CompressedAnimationCurve& record = CompressedCurve();
    std::vector<uint32_t> times(record.m_Times.m_NumItems);
    std::vector<float> values(size_t(record.m_Values.m_NumItems) * 4);
    std::vector<float> slopes(record.m_Slopes.m_NumItems);
    for (auto _ : state)
    {
        PackedBitVector::UnpackInts(record.m_Times, times.data());
        PackedBitVector::UnpackQuaternions(record.m_Values, values.data());
        PackedBitVector::UnpackFloats(record.m_Slopes, slopes.data(), 1, sizeof(float));
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(slopes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCompressedKeys);
}
BENCHMARK(BM_UnpackQuatBits);
} // namespace

namespace
{
constexpr int kBoundFields = 500;

// The field names "f0" to "f499".
const std::vector<std::string>& FieldNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> made;
        for (int i = 0; i < kBoundFields; ++i)
        {
            char name[8];
            std::snprintf(name, sizeof(name), "f%d", i);
            made.emplace_back(name);
        }
        return made;
    }();
    return names;
}

// An engine component of 500 animatable float fields.
class ManyFields : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Projector;
    explicit ManyFields(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(ManyFields)
    int32_t GetClassID() const override { return kClassID; }
    // Animated fields need no follow-up here; the write-back's per-object call stays a bare
    // virtual call, as its peer's.
    void PostLoad(int32_t) override {}

    float values[kBoundFields] = {};
};

template <class TransferFunction> void ManyFields::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    for (int i = 0; i < kBoundFields; ++i)
        transfer.Transfer(values[i], FieldNames()[size_t(i)].c_str());
}

IMPLEMENT_OBJECT_SERIALIZE(ManyFields)

void InstallBenchmarkClasses()
{
    InstallClassImplementation(ManyFields::kClassID, LabelConstructedClass<ManyFields>());
}

// The scene runtime with the animation classes and a time manager, started once.
void StartAnimationRuntime()
{
    static const bool started = []
    {
        static constexpr const EngineSubsystem* kRows[] = {&kAnimationSubsystem};
        StartSceneRuntime(kRows, &InstallBenchmarkClasses);
        Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        SetManagerPtrInContext(kTimeManagerIndex, time);
        return true;
    }();
    (void)started;
}

// 2,000 curve identities over a tree of 584 transforms below the root: position, rotation
// and scale of each, and the x position field of the first 248, hashed once as the clips
// cache them.
struct RebindFixture
{
    GameObject* root = nullptr;
    std::vector<std::string> paths;
    std::vector<CurveID> ids;
};

void CollectPaths(Transform& transform, const std::string& prefix, std::vector<std::string>& out)
{
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = *transform.GetChild(i);
        const std::string path =
            prefix.empty() ? std::string(child.GetName()) : prefix + "/" + child.GetName();
        out.push_back(path);
        CollectPaths(child, path, out);
    }
}

const RebindFixture& Rebind()
{
    static RebindFixture* fixture = []
    {
        StartAnimationRuntime();
        auto* scene = new SceneBuilder;
        auto* made = new RebindFixture;
        made->root = &scene->CreateTree("Root", 8, 4);
        CollectPaths(*made->root->GetTransform(), "", made->paths);
        const char* const attributes[] = {"m_LocalPosition", "m_LocalRotation", "m_LocalScale"};
        for (const std::string& path : made->paths)
            for (const char* attribute : attributes)
                made->ids.emplace_back(path.c_str(), ClassID::Transform, attribute, nullptr, 0);
        for (size_t i = 0; made->ids.size() < 2000; ++i)
            made->ids.emplace_back(made->paths[i].c_str(), ClassID::Transform, "m_LocalPosition.x", nullptr,
                                   0);
        for (CurveID& id : made->ids)
            id.ComputeHash();
        return made;
    }();
    return *fixture;
}

void InsertAll(CurveIDLookup& table, const std::vector<CurveID>& ids)
{
    InitCurveIDTable(table);
    for (const CurveID& id : ids)
        InsertCurveID(table, id);
}
} // namespace

static void BM_Rebind_2000Curves(benchmark::State& state)
{
    const RebindFixture& fixture = Rebind();
    BoundCurves bound(kMemAnimation);
    BoundTransforms transforms;
    for (auto _ : state)
    {
        CurveIDLookup table;
        InsertAll(table, fixture.ids);
        GetCurveBinder().BindCurves(table, *fixture.root->GetTransform(), bound, transforms);
        benchmark::DoNotOptimize(bound.data());
    }
}
BENCHMARK(BM_Rebind_2000Curves)->Unit(benchmark::kMicrosecond);

// The peer: the identity table alone over the same identities.
static void BM_CurveTable_2000Inserts(benchmark::State& state)
{
    const RebindFixture& fixture = Rebind();
    for (auto _ : state)
    {
        CurveIDLookup table;
        InsertAll(table, fixture.ids);
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(BM_CurveTable_2000Inserts)->Unit(benchmark::kMicrosecond);

namespace
{
constexpr int kSampledTransforms = 30;
constexpr int kSampledKeys = 60;
constexpr int kSampledCurves = 3 * kSampledTransforms;

// A clip moving, turning and scaling 30 children of a root: 90 curves of 60 keys.
AnimationClip& SampledClip()
{
    static AnimationClip* clip = []
    {
        StartAnimationRuntime();
        auto* made = static_cast<AnimationClip*>(
            CreateObjectOfClass(ClassID::AnimationClip, 0, kMemAnimation, kCreateObjectDefault));
        made->SetName("move");
        for (int t = 0; t < kSampledTransforms; ++t)
        {
            std::string path("T");
            path += std::to_string(t);
            Vector3Curve position, scale;
            QuaternionCurve rotation;
            position.path = scale.path = rotation.path = path.c_str();
            for (int k = 0; k < kSampledKeys; ++k)
            {
                const float time = float(k) / float(kSampledKeys - 1);
                KeyframeTpl<Vector3f> v;
                v.time = time;
                v.value = Vector3f(std::sin(time * 6.0f + t), time, float(t));
                position.curve.AddKey(v);
                v.value = Vector3f(1.0f + time, 1.0f, 1.0f + 0.5f * time);
                scale.curve.AddKey(v);
                KeyframeTpl<Quaternionf> q;
                q.time = time;
                q.value = Quaternionf(0.0f, std::sin(time), 0.0f, std::cos(time));
                rotation.curve.AddKey(q);
            }
            made->GetPositionCurves().push_back(position);
            made->GetScaleCurves().push_back(scale);
            made->GetRotationCurves().push_back(rotation);
        }
        made->ClipWasModified(false);
        return made;
    }();
    return *clip;
}

Animation& SampledComponent(SceneBuilder& scene, const char* name)
{
    GameObject& root = scene.CreateGameObject(name);
    for (int t = 0; t < kSampledTransforms; ++t)
    {
        std::string child("T");
        child += std::to_string(t);
        scene.CreateGameObject(child.c_str(), root);
    }
    Animation& animation = scene.AddComponent<Animation>(root, ClassID::Animation);
    PPtr<AnimationClip> entry;
    entry.SetInstanceID(SampledClip().GetInstanceID());
    animation.GetClips().push_back(entry);
    animation.GetState("move")->SetWrapMode(kWrapLoop);
    animation.Play("move", 0);
    animation.Sample();
    return animation;
}

float SampleTime(int64_t i)
{
    return float(i % 997) / 997.0f;
}
} // namespace

// Peer: the same 90 curves evaluated into a scratch array.
static void BM_EvaluateCurves_1State(benchmark::State& state)
{
    AnimationClip& clip = SampledClip();
    std::vector<float> scratch(4 * kSampledCurves);
    int64_t i = 0;
    for (auto _ : state)
    {
        const float time = SampleTime(i++);
        size_t at = 0;
        for (Vector3Curve& curve : clip.GetPositionCurves())
        {
            const Vector3f v = curve.curve.EvaluateClamp(time);
            scratch[at++] = v.x;
        }
        for (Vector3Curve& curve : clip.GetScaleCurves())
        {
            const Vector3f v = curve.curve.EvaluateClamp(time);
            scratch[at++] = v.y;
        }
        for (QuaternionCurve& curve : clip.GetRotationCurves())
        {
            const Quaternionf q = curve.curve.EvaluateClamp(time);
            scratch[at++] = q.w;
        }
        benchmark::DoNotOptimize(scratch.data());
    }
    state.SetItemsProcessed(state.iterations() * kSampledCurves);
}
BENCHMARK(BM_EvaluateCurves_1State);

static void BM_Sample_1State(benchmark::State& state)
{
    SampledClip();
    static SceneBuilder* scene = new SceneBuilder;
    Animation& animation = SampledComponent(*scene, "One");
    AnimationState& playing = *animation.GetState("move");
    int64_t i = 0;
    for (auto _ : state)
    {
        playing.SetTime(SampleTime(i++));
        animation.Sample();
    }
    state.SetItemsProcessed(state.iterations() * kSampledCurves);
}
BENCHMARK(BM_Sample_1State);

// The manager walk, update and sampling of 50 components.
static void BM_Frame_50Components(benchmark::State& state)
{
    SampledClip();
    static SceneBuilder* scene = new SceneBuilder;
    static bool made = false;
    if (!made)
    {
        for (int c = 0; c < 50; ++c)
            SampledComponent(*scene, "Many");
        made = true;
    }
    TimeManager& time = GetTimeManager();
    double now = time.GetCurTime();
    for (auto _ : state)
    {
        now += 0.0131;
        time.SetTime(now);
        Animation::UpdateManager();
    }
    state.SetItemsProcessed(state.iterations() * 50 * kSampledCurves);
}
BENCHMARK(BM_Frame_50Components);

namespace
{
constexpr int kEvents = 100;
// Far beyond any time a run reaches: forward play never crosses the events.
constexpr float kEventClipLength = 1000000.0f;

// One component playing a clip that moves one child over the whole length, with 100 events
// at its end, or none.
Animation& EventComponent(SceneBuilder& scene, const char* name, bool withEvents)
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(ClassID::AnimationClip, 0, kMemAnimation, kCreateObjectDefault));
    clip->SetName(name);
    Vector3Curve position;
    position.path = "T0";
    KeyframeTpl<Vector3f> key;
    position.curve.AddKey(key);
    key.time = kEventClipLength;
    key.value = Vector3f(1.0f, 2.0f, 3.0f);
    position.curve.AddKey(key);
    clip->GetPositionCurves().push_back(position);
    clip->ClipWasModified(false);
    for (int e = 0; withEvents && e < kEvents; ++e)
    {
        AnimationEvent event;
        event.time = kEventClipLength - float(kEvents - e);
        event.functionName = "OnStep";
        clip->AddRuntimeEvent(event);
    }
    GameObject& root = scene.CreateGameObject(name);
    scene.CreateGameObject("T0", root);
    Animation& animation = scene.AddComponent<Animation>(root, ClassID::Animation);
    PPtr<AnimationClip> entry;
    entry.SetInstanceID(clip->GetInstanceID());
    animation.GetClips().push_back(entry);
    animation.Play(name, 0);
    return animation;
}

// Forward updates of one component, a sixtieth of a second each, from the time it started.
void RunForwardUpdates(benchmark::State& state, bool withEvents)
{
    StartAnimationRuntime();
    static SceneBuilder* scene = new SceneBuilder;
    Animation& animation = EventComponent(*scene, withEvents ? "events" : "plain", withEvents);
    double now = GetTimeManager().GetCurTime();
    for (auto _ : state)
    {
        now += 1.0 / 60.0;
        animation.UpdateAnimation(now);
    }
    benchmark::DoNotOptimize(now);
}
} // namespace

// 100 events ahead of the played time: their cost is the update's check that none was crossed.
static void BM_FireEvents(benchmark::State& state)
{
    RunForwardUpdates(state, true);
}
BENCHMARK(BM_FireEvents);

// The peer: the same update of a clip without events.
static void BM_UpdateWithoutEvents(benchmark::State& state)
{
    RunForwardUpdates(state, false);
}
BENCHMARK(BM_UpdateWithoutEvents);

namespace
{
// A game object "A" below the root with the field component, and its fields' bindings in a
// scattered order.
struct FieldBindingFixture
{
    GameObject* target = nullptr;
    std::vector<GenericBinding> bindings;
    std::vector<uint32_t> sortedHashes;
};

const FieldBindingFixture& FieldBindings()
{
    static FieldBindingFixture* fixture = []
    {
        StartAnimationRuntime();
        auto* scene = new SceneBuilder;
        auto* made = new FieldBindingFixture;
        GameObject& root = scene->CreateGameObject("Root");
        made->target = &scene->CreateGameObject("A", root);
        scene->AddComponent(*made->target, ManyFields::kClassID);
        for (const std::string& name : FieldNames())
        {
            GenericBinding binding;
            binding.path = FinishCRC32(ComputeCRC32(kCRC32Start, "A", 1));
            binding.classID = ManyFields::kClassID;
            binding.attribute = FinishCRC32(ComputeCRC32(kCRC32Start, name.data(), name.size()));
            made->bindings.push_back(binding);
            made->sortedHashes.push_back(binding.attribute);
        }
        std::sort(made->sortedHashes.begin(), made->sortedHashes.end());
        // The first bind builds the class's table; the timed ones find it.
        BoundValue bound;
        GetAnimationBindingRegistry().BindGeneric(made->bindings[0], *made->target->GetTransform(), bound);
        return made;
    }();
    return *fixture;
}
} // namespace

// Alternating batches of both sides, so that both see the same machine state.
static void BM_BindGeneric_Field(benchmark::State& state)
{
    const FieldBindingFixture& fixture = FieldBindings();
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    Transform& transform = *fixture.target->GetTransform();
    using Clock = std::chrono::steady_clock;
    Clock::duration binds{}, searches{};
    uintptr_t sink = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (const GenericBinding& binding : fixture.bindings)
        {
            BoundValue bound;
            registry.BindGeneric(binding, transform, bound);
            sink += bound.targetPtr;
        }
        const Clock::time_point middle = Clock::now();
        for (const GenericBinding& binding : fixture.bindings)
            sink += uintptr_t(std::lower_bound(fixture.sortedHashes.begin(), fixture.sortedHashes.end(),
                                               binding.attribute) -
                              fixture.sortedHashes.begin());
        benchmark::DoNotOptimize(sink);
        binds += middle - start;
        searches += Clock::now() - middle;
    }
    state.SetItemsProcessed(state.iterations() * kBoundFields);
    state.counters["ratio"] = double(binds.count()) / double(searches.count());
}
BENCHMARK(BM_BindGeneric_Field);

// Controller binding set: merging 20 clips of 300 bindings each (drawn from 400 distinct
// bindings, in each clip's own order) at most 2x sorting the 6,000 bindings with the same
// order and dropping repeats (the "ratio" counter).
namespace
{
constexpr int kSetClips = 20;
constexpr int kClipBindings = 300;

struct BindingSetFixture
{
    ControllerConstant constant;
    RuntimeAnimatorController::ClipList clips;
    std::vector<GenericBinding> allBindings;
};

const BindingSetFixture& BindingSetClips()
{
    static BindingSetFixture* fixture = []
    {
        StartAnimationRuntime();
        auto* made = new BindingSetFixture;
        std::vector<GenericBinding> pool;
        for (uint32_t path = 0; path < 100; ++path)
            for (uint32_t kind = 1; kind <= 3; ++kind)
                pool.push_back({0x1000u + path * 7919u, kind, PPtr<Object>(), ClassID::Transform, 0, 0});
        for (uint32_t attribute = 0; attribute < 100; ++attribute)
            pool.push_back({0x77u, 0x9000u + attribute * 104729u, PPtr<Object>(), 23, 0, 0});
        srand(7);
        for (int c = 0; c < kSetClips; ++c)
        {
            auto* clip = static_cast<AnimationClip*>(
                CreateObjectOfClass(ClassID::AnimationClip, 0, kMemDefault, kCreateObjectDefault));
            clip->SetAnimationType(2);
            ClipMuscleConstant* muscle = clip->EnsureMuscleClip();
            clip->SetMuscleClipSize(1);
            std::vector<GenericBinding> bindings = pool;
            for (size_t i = bindings.size() - 1; i > 0; --i)
                std::swap(bindings[i], bindings[size_t(rand()) % (i + 1)]);
            bindings.resize(kClipBindings);
            uint32_t curves = 0;
            for (const GenericBinding& binding : bindings)
                curves += binding.classID == ClassID::Transform ? (binding.attribute == 2 ? 4 : 3) : 1;
            zarvik::memory::Allocator& allocator = clip->GetBlobAllocator();
            auto* curveSet = new (allocator.Allocate(sizeof(Clip), alignof(Clip))) Clip();
            muscle->m_Clip.Set(curveSet);
            // The first half sampled, the rest constant (all zero: the same in every clip).
            curveSet->m_StreamedClip.curveCount = curves / 2;
            const uint32_t constants = curves - curves / 2;
            auto* values = static_cast<float*>(allocator.Allocate(constants * sizeof(float), 4));
            std::fill(values, values + constants, 0.0f);
            curveSet->m_ConstantClip.dataSize = constants;
            curveSet->m_ConstantClip.data.Set(values);
            clip->GetClipBindingConstant().genericBindings.assign(bindings.begin(), bindings.end());
            made->allBindings.insert(made->allBindings.end(), bindings.begin(), bindings.end());
            made->clips.push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
        }
        return made;
    }();
    return *fixture;
}

size_t SortUnique(const std::vector<GenericBinding>& bindings, std::vector<GenericBinding>& scratch)
{
    scratch = bindings;
    const ControllerBindingOrder less;
    std::sort(scratch.begin(), scratch.end(), less);
    return size_t(std::unique(scratch.begin(), scratch.end(),
                              [&](const GenericBinding& a, const GenericBinding& b)
                              { return !less(a, b) && !less(b, a); }) -
                  scratch.begin());
}
} // namespace

static void BM_SortUnique(benchmark::State& state)
{
    const BindingSetFixture& fixture = BindingSetClips();
    std::vector<GenericBinding> scratch;
    for (auto _ : state)
        benchmark::DoNotOptimize(SortUnique(fixture.allBindings, scratch));
}
BENCHMARK(BM_SortUnique)->Unit(benchmark::kMicrosecond);

// Alternating batches of both sides, so that both see the same machine state.
static void BM_CreateControllerBindingSet(benchmark::State& state)
{
    const BindingSetFixture& fixture = BindingSetClips();
    zarvik::memory::ChainedAllocator allocator(64 * 1024);
    std::vector<GenericBinding> scratch;
    using Clock = std::chrono::steady_clock;
    Clock::duration sets{}, sorts{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        ControllerBindingSet* set = CreateControllerBindingSet(&fixture.constant, fixture.clips, allocator);
        benchmark::DoNotOptimize(set);
        allocator.Reset();
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(SortUnique(fixture.allBindings, scratch));
        sets += middle - start;
        sorts += Clock::now() - middle;
    }
    state.counters["ratio"] = double(sets.count()) / double(sorts.count());
}
BENCHMARK(BM_CreateControllerBindingSet)->Unit(benchmark::kMicrosecond);

// Animator write-back (the "ratio" counters): 500 transforms x 3 kinds of normalised values
// against the same floats stored into plain TRS records, and 1,000 float fields on 50
// objects against plain stores and one virtual call per object.
namespace
{
constexpr uint32_t kWrittenTransforms = 500;
constexpr uint32_t kFieldObjects = 50;
constexpr uint32_t kFieldsPerObject = 20;

struct PlainTRS
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

struct WriteBackFixture
{
    zarvik::memory::ZarvikAllocator allocator{kMemAnimation};
    AnimatorGenericBindings bindings;
    ValueArray* values = nullptr;
    std::vector<BoundValue> transformBindings, floatBindings;
    std::vector<Object*> fieldObjects;
};

// Values of every kind, rotations normalised, as the evaluation leaves them.
ValueArray* MakeValues(zarvik::memory::Allocator& allocator, uint32_t transforms, uint32_t floats)
{
    std::vector<uint32_t> types(floats, ValueTypeFloat);
    for (uint32_t type : {ValueTypePosition, ValueTypeQuaternion, ValueTypeScale})
        types.insert(types.end(), transforms, type);
    ValueArrayConstant* constant =
        CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), allocator);
    ValueArray* values = CreateValueArray(*constant, allocator);
    for (uint32_t i = 0; i < transforms; ++i)
    {
        const float angle = 0.001f * float(i);
        values->m_PositionValues[i] = {float(i), 1.0f, 2.0f, 0.0f};
        values->m_QuaternionValues[i] = {std::sin(angle), 0.0f, 0.0f, std::cos(angle)};
        values->m_ScaleValues[i] = {1.0f, 1.0f + angle, 1.0f, 0.0f};
    }
    for (uint32_t i = 0; i < floats; ++i)
        values->m_FloatValues[i] = 0.5f * float(i);
    return values;
}

const WriteBackFixture& WriteBack()
{
    static WriteBackFixture* fixture = []
    {
        StartAnimationRuntime();
        auto* made = new WriteBackFixture;
        auto* scene = new SceneBuilder;
        GameObject& root = scene->CreateGameObject("Root");
        std::vector<Transform*> transforms;
        for (uint32_t i = 0; i < kWrittenTransforms; ++i)
            transforms.push_back(
                scene->CreateGameObject(("T" + std::to_string(i)).c_str(), root).GetTransform());
        // The set's order: every position, then every rotation, then every scale.
        for (int32_t kind : {kTransformPosition, kTransformRotation, kTransformScale})
            for (Transform* transform : transforms)
                made->transformBindings.push_back(
                    BoundValue{0, kind, nullptr, transform, transform->GetInstanceID()});
        for (uint32_t o = 0; o < kFieldObjects; ++o)
        {
            GameObject& holder = scene->CreateGameObject(("F" + std::to_string(o)).c_str(), root);
            auto& fields = scene->AddComponent<ManyFields>(holder, ManyFields::kClassID);
            made->fieldObjects.push_back(&fields);
            for (uint32_t f = 0; f < kFieldsPerObject; ++f)
                made->floatBindings.push_back(BoundValue{reinterpret_cast<uintptr_t>(&fields.values[f]),
                                                         kBoundValueFloat, nullptr, &fields,
                                                         fields.GetInstanceID()});
        }
        made->bindings.transformCount = uint32_t(made->transformBindings.size());
        made->bindings.transformBindings = made->transformBindings.data();
        made->bindings.floatCount = uint32_t(made->floatBindings.size());
        made->bindings.floatBindings = made->floatBindings.data();
        made->values = MakeValues(made->allocator, kWrittenTransforms, kFieldObjects * kFieldsPerObject);
        return made;
    }();
    return *fixture;
}

void StorePlainTRS(const ValueArray& values, PlainTRS* records)
{
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
    {
        const math::float4& p = values.m_PositionValues[i];
        records[i].position = Vector3f(p.x, p.y, p.z);
    }
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
    {
        const math::float4& q = values.m_QuaternionValues[i];
        records[i].rotation = Quaternionf(q.x, q.y, q.z, q.w);
    }
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
    {
        const math::float4& s = values.m_ScaleValues[i];
        records[i].scale = Vector3f(s.x, s.y, s.z);
    }
}

void StorePlainFloats(const ValueArray& values, float* fields, Object* const* objects)
{
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
        fields[i] = values.m_FloatValues[i];
    for (uint32_t o = 0; o < kFieldObjects; ++o)
        objects[o]->PostLoad(kPostLoadAnimatedFields);
}
} // namespace

static void BM_RawTRSStore(benchmark::State& state)
{
    const WriteBackFixture& fixture = WriteBack();
    std::vector<PlainTRS> records(kWrittenTransforms);
    for (auto _ : state)
    {
        StorePlainTRS(*fixture.values, records.data());
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWrittenTransforms * 3);
}
BENCHMARK(BM_RawTRSStore);

// Alternating batches of both sides, so that both see the same machine state.
static void BM_ApplyTRS(benchmark::State& state)
{
    const WriteBackFixture& fixture = WriteBack();
    std::vector<PlainTRS> records(kWrittenTransforms);
    using Clock = std::chrono::steady_clock;
    Clock::duration applies{}, stores{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        ApplyBoundTransformTRS(fixture.bindings, *fixture.values, nullptr);
        benchmark::ClobberMemory();
        const Clock::time_point middle = Clock::now();
        StorePlainTRS(*fixture.values, records.data());
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
        applies += middle - start;
        stores += Clock::now() - middle;
    }
    state.SetItemsProcessed(state.iterations() * kWrittenTransforms * 3);
    state.counters["ratio"] = double(applies.count()) / double(stores.count());
}
BENCHMARK(BM_ApplyTRS);

static void BM_ApplyFloat(benchmark::State& state)
{
    const WriteBackFixture& fixture = WriteBack();
    std::vector<float> fields(kFieldObjects * kFieldsPerObject);
    using Clock = std::chrono::steady_clock;
    Clock::duration applies{}, stores{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        ApplyBoundFloatValues(fixture.bindings, *fixture.values);
        benchmark::ClobberMemory();
        const Clock::time_point middle = Clock::now();
        StorePlainFloats(*fixture.values, fields.data(), fixture.fieldObjects.data());
        benchmark::DoNotOptimize(fields.data());
        benchmark::ClobberMemory();
        applies += middle - start;
        stores += Clock::now() - middle;
    }
    state.SetItemsProcessed(state.iterations() * kFieldObjects * kFieldsPerObject);
    state.counters["ratio"] = double(applies.count()) / double(stores.count());
}
BENCHMARK(BM_ApplyFloat);
