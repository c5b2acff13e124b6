// Running a script class's read commands, built once, over 10,000 stored instances of a
// 20-field mixed class laid out like managed objects, in microseconds per instance
// ("us_per_instance"), beside a native class with the same fields read from the same bytes
// by its own transfer ("native_ratio" is the commands' time over the native one's). Then a
// 10^6-element int and Vector3 array read into a field that holds none, so each pass makes
// one array and reads one block, beside a memcpy of the same bytes ("memcpy_ratio").

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/QuaternionTransfer.h"
#include "Runtime/Serialize/ScriptFieldReadCommands.h"
#include "Runtime/Serialize/ScriptFieldWriteCommands.h"
#include "Runtime/Serialize/Testing/FakeScriptFields.h"
#include "Runtime/Serialize/VectorTransfer.h"

using namespace fake_script;

namespace
{
// Writes one set of Enemy objects into a byte buffer, then times reading that buffer back in two
// ways. Scene holds the class description, the objects and the bytes, and TheScene makes it on
// first use. SecondsPerPass reads the whole buffer once per pass, with either the script commands
// or NativeEnemy's transfer as the reader. The large array benchmarks do not use Scene: they have
// their own runtime and bytes, and compare against a plain memory copy.
constexpr int kInstanceCount = 10000;

// Twenty fields: eight 32-bit values, three bools, a byte, a double, two vectors, a
// quaternion, a colour, a string, an object reference and an int array.
struct Enemy
{
    // The header comes first, so the offsetof values given to Scene's field list already include
    // it.
    ObjectHeader header;
    int32_t health, armour, level, gold, team, kills;
    float speed, range;
    bool alive, flying, boss;
    uint8_t tier;
    double spawned;
    Vector3f position, velocity;
    Quaternionf rotation;
    ColorRGBAf tint;
    String* name;
    EngineObject* target;
    Array* path;
};

// The same fields as a native class, read by its own transfer.
struct NativeEnemy
{
    int32_t health, armour, level, gold, team, kills;
    float speed, range;
    bool alive, flying, boss;
    uint8_t tier;
    double spawned;
    Vector3f position, velocity;
    Quaternionf rotation;
    ColorRGBAf tint;
    core::string name;
    int32_t target;
    dynamic_array<int32_t> path;

    // The order and the alignments must match what Scene's write commands produce, since the bytes
    // are read purely by position. Each bool or byte is padded to four: in the first instance the
    // eight 32-bit values end at 32, so alive is at 32, flying at 36, boss at 40, tier at 44 and
    // spawned at 48. A field added to Enemy belongs here at the same place.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TRANSFER(health);
        TRANSFER(armour);
        TRANSFER(level);
        TRANSFER(gold);
        TRANSFER(team);
        TRANSFER(kills);
        TRANSFER(speed);
        TRANSFER(range);
        TRANSFER(alive);
        transfer.Align();
        TRANSFER(flying);
        transfer.Align();
        TRANSFER(boss);
        transfer.Align();
        TRANSFER(tier);
        transfer.Align();
        TRANSFER(spawned);
        TRANSFER(position);
        TRANSFER(velocity);
        TRANSFER(rotation);
        TRANSFER(tint);
        TRANSFER(name);
        transfer.TransferPPtr(target);
        TRANSFER(path);
    }
};

// Keeps what reading makes from piling up across passes: strings are rewritten in place
// and every reference names one object.
class ReusingRuntime : public Runtime
{
public:
    ReusingRuntime() : m_Strings(kInstanceCount) {}
    void* NewString(const char* utf8, size_t byteCount) override
    {
        // The slots form a ring: call 10,001 gets slot 0 again and overwrites its text. An
        // instance has one string field, so a slot is reused only by a later pass.
        String& string = m_Strings[m_Next];
        m_Next = (m_Next + 1) % kInstanceCount;
        string.text.assign(utf8, byteCount);
        return &string;
    }
    // The instance ID is ignored, so the figure leaves out the cost of finding an object by its
    // ID.
    void* GetManagedObject(int32_t, bool) override { return &m_Object; }

private:
    std::vector<String> m_Strings;
    size_t m_Next = 0;
    EngineObject m_Object;
};

struct Scene
{
    Scene()
    {
// Takes the name and the offset from one word: VEXEL_FIELD(health, kScriptingTypeInt32) becomes
// Field("health", offsetof(Enemy, health), kScriptingTypeInt32). The ## drops the comma when no
// further arguments follow.
#define VEXEL_FIELD(name, type, ...) Field(#name, offsetof(Enemy, name), type, ##__VA_ARGS__)
        enemy.VEXEL_FIELD(health, kScriptingTypeInt32)
            .VEXEL_FIELD(armour, kScriptingTypeInt32)
            .VEXEL_FIELD(level, kScriptingTypeInt32)
            .VEXEL_FIELD(gold, kScriptingTypeInt32)
            .VEXEL_FIELD(team, kScriptingTypeInt32)
            .VEXEL_FIELD(kills, kScriptingTypeInt32)
            .VEXEL_FIELD(speed, kScriptingTypeSingle)
            .VEXEL_FIELD(range, kScriptingTypeSingle)
            .VEXEL_FIELD(alive, kScriptingTypeBoolean)
            .VEXEL_FIELD(flying, kScriptingTypeBoolean)
            .VEXEL_FIELD(boss, kScriptingTypeBoolean)
            .VEXEL_FIELD(tier, kScriptingTypeUInt8)
            .VEXEL_FIELD(spawned, kScriptingTypeDouble)
            .VEXEL_FIELD(position, kScriptingTypeValueType, &common.vector3)
            .VEXEL_FIELD(velocity, kScriptingTypeValueType, &common.vector3)
            .VEXEL_FIELD(rotation, kScriptingTypeValueType, &common.quaternion)
            .VEXEL_FIELD(tint, kScriptingTypeValueType, &common.color)
            .VEXEL_FIELD(name, kScriptingTypeString)
            .VEXEL_FIELD(target, kScriptingTypeClass, &common.texture)
            .VEXEL_FIELD(path, kScriptingTypeInt32, nullptr, kScriptFieldArray);
#undef VEXEL_FIELD
        String* name = heap.NewString("goblin");
        EngineObject* target = heap.NewEngineObject(24);
        instances.resize(kInstanceCount);
        for (int i = 0; i < kInstanceCount; ++i)
        {
            Enemy& e = instances[i];
            e = Enemy{};
            e.health = i;
            e.armour = 2 * i;
            e.speed = 1.5f;
            e.alive = true;
            e.spawned = 0.25 * i;
            e.position = Vector3f(1, 2, 3);
            e.rotation = Quaternionf(0, 0, 0, 1);
            e.name = name;
            e.target = target;
            e.path = heap.NewArray<int32_t>({1, 2, 3, 4, 5, 6, 7, 8});
        }
        // These commands come from the same class description as the read commands built later, so
        // both agree on the layout. The instances follow one another with no count in front, so a
        // reader has to know that there are kInstanceCount of them.
        WriteCommandList commands(runtime);
        BuildScriptTransferCommands(enemy, commands);
        MemoryCacheWriter sink(stored);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        for (Enemy& e : instances)
            RunScriptTransferCommands(commands, &e, transfer);
        // Has to come before stored is used, as SecondsPerPass takes stored.size() for the length
        // of the stream.
        transfer.GetCachedWriter().CompleteWriting();
    }

    ReusingRuntime runtime;
    // The fields of enemy are given addresses inside common, so common is declared first and
    // destroyed later.
    CommonClasses common;
    Heap heap;
    Class enemy{"Enemy", kScriptClassOther, false};
    std::vector<Enemy> instances;
    dynamic_array<uint8_t> stored;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// Seconds per pass over all stored instances.
template <class ReadAll> double SecondsPerPass(benchmark::State* state, ReadAll readAll, int passes)
{
    // On first use this builds the scene, which must happen before the clock starts.
    const dynamic_array<uint8_t>& stored = TheScene().stored;
    MemoryCacheReader source(stored);
    auto pass = [&]
    {
        // A new transfer starts at offset 0, so each pass reads the same bytes, and readAll must
        // take the instances in stored order.
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, stored.size());
        readAll(transfer);
        transfer.GetCachedReader().End();
    };
    const auto start = std::chrono::steady_clock::now();
    // With a state the benchmark library sets the number of passes and the passes argument is
    // ignored. Without one, exactly that many run, outside the library's timing.
    if (state != nullptr)
    {
        for (auto _ : *state)
            pass();
    }
    else
    {
        for (int i = 0; i < passes; ++i)
            pass();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds / (state != nullptr ? static_cast<double>(state->iterations()) : passes);
}

std::vector<NativeEnemy>& NativeInstances()
{
    static std::vector<NativeEnemy> natives(kInstanceCount);
    return natives;
}

void ReadNative(BinaryReadTransfer& transfer)
{
    for (NativeEnemy& native : NativeInstances())
        transfer.Transfer(native, "Base");
}

void BM_RunReadCommands(benchmark::State& state)
{
    Scene& scene = TheScene();
    ReadCommandList commands(scene.runtime);
    BuildScriptTransferCommands(scene.enemy, commands);
    std::vector<Enemy> read(kInstanceCount);
    auto readAll = [&](BinaryReadTransfer& transfer)
    {
        for (Enemy& e : read)
            RunScriptTransferCommands(commands, &e, transfer);
    };
    // The first pass makes the arrays; the measured ones refill them.
    SecondsPerPass(nullptr, readAll, 1);
    // The native time is taken in the same call as the commands' time, so the ratio compares two
    // figures from one run.
    const double nativeSeconds = SecondsPerPass(nullptr, ReadNative, 20);
    const double seconds = SecondsPerPass(&state, readAll, 0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInstanceCount);
    // A pass of 0.005 seconds is 5,000 microseconds, or 0.5 for each of the 10,000 instances. A
    // native_ratio above 1 means that the commands are slower than the native transfer.
    state.counters["us_per_instance"] = seconds * 1e6 / kInstanceCount;
    state.counters["native_ratio"] = seconds / nativeSeconds;
}
BENCHMARK(BM_RunReadCommands)->Unit(benchmark::kMillisecond);

void BM_ReadNativeTransfer(benchmark::State& state)
{
    const double seconds = SecondsPerPass(&state, ReadNative, 0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInstanceCount);
    state.counters["us_per_instance"] = seconds * 1e6 / kInstanceCount;
}
BENCHMARK(BM_ReadNativeTransfer)->Unit(benchmark::kMillisecond);

// Makes each new array in fresh storage, dropping the last one's, so that passes do not pile
// arrays up.
class OneArrayRuntime : public Runtime
{
public:
    // The returned address is the same on each call and the previous array's bytes are gone, so
    // only the latest array may be in use. The vector fills its new storage with zeros, so a pass
    // also pays for an allocation and for clearing, 4,000,000 bytes with the ints.
    void* NewArray(const ScriptFieldInfo&, size_t elementStride, int32_t count) override
    {
        m_Array.count = count;
        m_Array.bytes = std::vector<uint8_t>(static_cast<size_t>(count) * elementStride);
        return &m_Array;
    }

private:
    Array m_Array;
};

// One array field of 10^6 elements of the element class.
struct ArrayHolder
{
    ObjectHeader header;
    Array* values;
};

// elementBytes must be the size of one element in the stream, as it sets the length of the buffer
// and of the compared copy.
void ReadLargeArray(benchmark::State& state, ScriptingElementType type, const IScriptFieldClass* elementClass,
                    size_t elementBytes)
{
    constexpr int32_t kCount = 1000000;
    OneArrayRuntime runtime;
    Class holderClass{"Holder", kScriptClassOther, false};
    holderClass.Field("values", offsetof(ArrayHolder, values), type, elementClass, kScriptFieldArray);
    dynamic_array<uint8_t> stored;
    // A 4-byte count and then the elements: 4,000,004 bytes for the ints. The count overwrites the
    // first four bytes of the fill.
    stored.resize_initialized(static_cast<uint32_t>(4 + kCount * elementBytes), 1);
    std::memcpy(stored.data(), &kCount, 4);
    ReadCommandList commands(runtime);
    BuildScriptTransferCommands(holderClass, commands);
    MemoryCacheReader source(stored);
    std::vector<uint8_t> copy(kCount * elementBytes);

    const auto memcpyStart = std::chrono::steady_clock::now();
    constexpr int kCopies = 20;
    for (int i = 0; i < kCopies; ++i)
    {
        // Starts after the count, so just the elements are copied. The vector zeroed its storage
        // when made, so the first timed copy does not meet untouched memory.
        std::memcpy(copy.data(), stored.data() + 4, copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    const double memcpySeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - memcpyStart).count() / kCopies;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // A field without an array: one new array, one block read.
        ArrayHolder holder{};
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, stored.size());
        RunScriptTransferCommands(commands, &holder, transfer);
        transfer.GetCachedReader().End();
        benchmark::DoNotOptimize(holder.values);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    // The cast comes first to keep the product in 64 bits: 1,000 passes over the Vector3 array are
    // 12,000,000,000 bytes, too many for 32.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kCount *
                            static_cast<int64_t>(elementBytes));
    state.counters["memcpy_ratio"] = seconds / memcpySeconds;
}

void BM_ReadIntArray(benchmark::State& state)
{
    ReadLargeArray(state, kScriptingTypeInt32, nullptr, 4);
}
BENCHMARK(BM_ReadIntArray)->Unit(benchmark::kMillisecond);

void BM_ReadVector3Array(benchmark::State& state)
{
    // Static, so that repeated calls by the library share one description. Using TheScene's would
    // build all its instances just for this class.
    static CommonClasses common;
    ReadLargeArray(state, kScriptingTypeValueType, &common.vector3, 12);
}
BENCHMARK(BM_ReadVector3Array)->Unit(benchmark::kMillisecond);
} // namespace
