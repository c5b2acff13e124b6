// Running a script class's write commands, built once, over 10,000 instances laid out like
// managed objects (3 ints, a float, a bool, a Vector3, a string, an object reference, an
// array of 8 ints and a nested value type), in instances per second, beside the same
// fields written by hand through the cached writer. "hand_ratio" is the commands' time per
// instance over the hand-written one's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/CacheWriter.h"
#include "Runtime/Serialize/ScriptFieldWriteCommands.h"
#include "Runtime/Serialize/Testing/FakeScriptFields.h"

using namespace fake_script;

namespace
{
// Times turning the same Enemy objects into bytes in two ways, by running commands built from a
// class description and by calling the writer directly in WriteByHand. Scene holds the description
// and the objects, and both ways take them from there. SecondsPerPass sends each pass through a
// new transfer into a FixedBlocksSink, whose memory is overwritten from the start each time.
constexpr int kInstanceCount = 10000;

struct Point
{
    float x;
    float y;
};

struct Enemy
{
    ObjectHeader header;
    int32_t health;
    int32_t armour;
    int32_t level;
    float speed;
    bool alive;
    Vector3f position;
    String* name;
    EngineObject* target;
    Array* path;
    Point home;
};

struct Scene
{
    Scene()
    {
        // Point has no header of its own, yet its field offsets are given as if one stood in
        // front: x at kHeaderSize and y at kHeaderSize + 4. Enemy starts with its header, so there
        // offsetof is enough.
        point.Field("x", kHeaderSize + offsetof(Point, x), kScriptingTypeSingle)
            .Field("y", kHeaderSize + offsetof(Point, y), kScriptingTypeSingle);
        enemy.Field("health", offsetof(Enemy, health), kScriptingTypeInt32)
            .Field("armour", offsetof(Enemy, armour), kScriptingTypeInt32)
            .Field("level", offsetof(Enemy, level), kScriptingTypeInt32)
            .Field("speed", offsetof(Enemy, speed), kScriptingTypeSingle)
            .Field("alive", offsetof(Enemy, alive), kScriptingTypeBoolean)
            .Field("position", offsetof(Enemy, position), kScriptingTypeValueType, &common.vector3)
            .Field("name", offsetof(Enemy, name), kScriptingTypeString)
            .Field("target", offsetof(Enemy, target), kScriptingTypeClass, &common.texture)
            .Field("path", offsetof(Enemy, path), kScriptingTypeInt32, nullptr, kScriptFieldArray)
            .Field("home", offsetof(Enemy, home), kScriptingTypeValueType, &point);
        String* name = heap.NewString("goblin");
        EngineObject* target = heap.NewEngineObject(24);
        instances.resize(kInstanceCount);
        for (int i = 0; i < kInstanceCount; ++i)
        {
            // The values are matched by position, so they must follow the declaration order of
            // Enemy. Swapping two int fields there would compile and silently swap their values.
            instances[i] = Enemy{{},
                                 i,
                                 2 * i,
                                 3,
                                 1.5f,
                                 true,
                                 Vector3f(1, 2, 3),
                                 name,
                                 target,
                                 heap.NewArray<int32_t>({1, 2, 3, 4, 5, 6, 7, 8}),
                                 Point{4, 5}};
        }
    }

    Runtime runtime;
    CommonClasses common;
    Heap heap;
    // The size is 8 bytes, without the header that the field offsets include.
    Class point{"Point", kScriptClassOther, true, sizeof(Point)};
    Class enemy{"Enemy", kScriptClassOther, false};
    std::vector<Enemy> instances;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// Must follow the order of Scene's field list, or the two benchmarks no longer write the same
// fields alike. The name, target and path are followed without a null check, so each instance
// needs all three, as Scene gives them. In the first instance the bool is at byte 16, after four
// 4-byte values, and Align4 moves on to 20 for the position.
void WriteByHand(Enemy& enemy, BinaryWriteTransfer& transfer)
{
    CachedBlockWriter& writer = transfer.GetCachedWriter();
    writer.WriteSInt32(enemy.health);
    writer.WriteSInt32(enemy.armour);
    writer.WriteSInt32(enemy.level);
    writer.WriteFloat(enemy.speed);
    writer.WriteByte(enemy.alive ? 1 : 0);
    writer.Align4();
    writer.Write(&enemy.position, sizeof(Vector3f));
    transfer.TransferString(core::string_view(enemy.name->text.data(), enemy.name->text.size()));
    writer.Align4();
    // The reference is written as the object's instance ID, not as its address.
    int32_t instanceID = enemy.target->instanceID;
    transfer.TransferPPtr(instanceID);
    // The count goes first, then the elements as one block: 4 and 32 bytes for the eight ints.
    writer.WriteSInt32(enemy.path->count);
    writer.Write(enemy.path->bytes.data(), enemy.path->bytes.size());
    writer.WriteFloat(enemy.home.x);
    writer.WriteFloat(enemy.home.y);
}

// Blocks of one buffer allocated once, so that only the writes are measured.
class FixedBlocksSink : public CacheWriterBase
{
public:
    static constexpr size_t kBlockSize = 64 * 1024;
    // 256 blocks of 65,536 bytes make 16,777,216, which leaves about 1,677 bytes for each of the
    // 10,000 instances. A larger instance or a higher count needs more blocks.
    FixedBlocksSink() : m_Bytes(256 * kBlockSize) {}

    bool FinishWriting(size_t totalByteCount) override { return totalByteCount <= m_Bytes.size(); }
    void LockBlock(size_t blockIndex, uint8_t** blockStart, uint8_t** blockEnd) override
    {
        *blockStart = m_Bytes.data() + blockIndex * kBlockSize;
        *blockEnd = *blockStart + kBlockSize;
    }
    // Nothing to do, as LockBlock hands out pointers straight into the buffer: block 3 starts at
    // byte 196,608.
    void UnlockBlock(size_t) override {}
    size_t GetBlockSize() const override { return kBlockSize; }
    core::string GetSourceName() const override { return "benchmark"; }
    size_t GetSourceLength() const override { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};

template <class WriteOne> double SecondsPerPass(benchmark::State* state, WriteOne writeOne, int passes)
{
    // The scene and the sink's buffer are made before the clock starts, so neither is part of the
    // measured time.
    Scene& scene = TheScene();
    FixedBlocksSink sink;
    const auto start = std::chrono::steady_clock::now();
    auto pass = [&]
    {
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        for (Enemy& enemy : scene.instances)
            writeOne(enemy, transfer);
        if (!transfer.GetCachedWriter().CompleteWriting())
            state->SkipWithError("the benchmark's buffer is too small");
    };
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

void BM_RunWriteCommands(benchmark::State& state)
{
    Scene& scene = TheScene();
    WriteCommandList commands(scene.runtime);
    BuildScriptTransferCommands(scene.enemy, commands);
    // Measured again in each call of this benchmark, next to the commands' own passes, so that
    // both times come from the same conditions.
    const double handSeconds = SecondsPerPass(nullptr, WriteByHand, 20);
    const double seconds = SecondsPerPass(
        &state,
        [&](Enemy& enemy, BinaryWriteTransfer& transfer)
        { RunScriptTransferCommands(commands, &enemy, transfer); },
        0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInstanceCount);
    // Commands at 3 milliseconds a pass against 2 by hand give 1.5. Both passes cover the same
    // instances, so the ratio per pass is also the ratio per instance.
    state.counters["hand_ratio"] = seconds / handSeconds;
}
BENCHMARK(BM_RunWriteCommands);

void BM_WriteFieldsByHand(benchmark::State& state)
{
    SecondsPerPass(&state, WriteByHand, 0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInstanceCount);
}
BENCHMARK(BM_WriteFieldsByHand);
} // namespace
