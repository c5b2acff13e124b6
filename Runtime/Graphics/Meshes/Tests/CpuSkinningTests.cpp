// Skinning passes on the job scheduler, with no workers and with three: every mesh is skinned
// into its own mapped stream, a buffer that cannot be mapped releases its record without a
// job, the end unmaps in order after the wait, and large records are split into vertex
// ranges that cover each vertex once.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/Graphics/Meshes/CpuSkinning.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"

namespace
{
constexpr int kVertices = 64;

// Atomic because skinning functions may run on several workers at once.
std::atomic<int> g_JobsRun{0};
// Main thread only.
std::vector<std::string> g_Events;

// Adds the bone count to every float of the source.
void FakeSkin(SkinRecord& info)
{
    const float* in = static_cast<const float*>(info.inVertices);
    float* out = static_cast<float*>(info.outVertices);
    // Treats the buffers as one float per vertex and ignores strides. With a bone count of 1, a
    // source value of 3 becomes 4.
    for (int i = 0; i < info.vertexCount; ++i)
        out[i] = in[i] + static_cast<float>(info.boneCount);
    g_JobsRun.fetch_add(1);
}

void FakeRelease(SkinRecord& info)
{
    // The bone count serves as the record's label in the log, so tests that compare events give
    // each record its own count.
    g_Events.push_back("release " + std::to_string(info.boneCount));
}

// Counted apart from g_JobsRun, so that a test can tell split records from whole ones.
std::atomic<int> g_RangesRun{0};

// FakeSkin on vertices [first, first + count), added to the destination: a vertex skinned
// twice, or never, ends with the wrong value.
void FakeSkinRange(const SkinRecord& info, int32_t first, int32_t count)
{
    const float* in = static_cast<const float*>(info.inVertices);
    float* out = static_cast<float*>(info.outVertices);
    // Adding works as a check only if the destination starts at zero. For a source value of 5 and
    // 4 bones, one visit gives 9, two give 18 and none leaves 0.
    for (int i = first; i < first + count; ++i)
        out[i] += in[i] + static_cast<float>(info.boneCount);
    g_RangesRun.fetch_add(1);
}

// A buffer of one float per vertex in a kept stream; logs its unmaps.
class SkinTarget : public BufferedVBO
{
public:
    explicit SkinTarget(int id, bool mappable) : m_ID(id)
    {
        VertexUploadRecord record;
        record.channels[0] = {0, 0, 0, 1};
        record.streams[0] = {0x1, 0, 0, 4, 0};
        record.vertexCount = kVertices;
        // The static mode yields a stream the pass cannot map, which is how a test makes Add
        // refuse a target.
        SetVertexStreamMode(0, mappable ? kStreamModeKeepCopy : kStreamModeStatic);
        CopyVertexDataToBuffer(record);
    }
    // Uploads and draws are stubs, since the tests use only the kept copy in the base class and
    // its mapping.
    void UpdateVertexData(const VertexUploadRecord&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelMap&, uint32_t, uint32_t, int32_t, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const VertexChannelMap&, const uint16_t*, uint32_t, int32_t, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    bool IsVertexBufferLost() const override { return false; }
    void UnmapVertexStream(int stream) override
    {
        // Logs first, then lets the base class do the real unmapping; without that call the stream
        // would still count as mapped after the pass.
        g_Events.push_back("unmap " + std::to_string(m_ID));
        BufferedVBO::UnmapVertexStream(stream);
    }
    // Meaningful once End has returned, when no job writes to the buffer any more.
    const float* Output() const { return reinterpret_cast<const float*>(GetVertexData()); }

private:
    int m_ID;
};

// Whole records only: without a range entry no record is split.
constexpr SkinningJobFunctions kFakeSkinning{FakeSkin, FakeRelease};
constexpr SkinningJobFunctions kFakeRangeSkinning{FakeSkin, FakeRelease, FakeSkinRange};

// The parameter is the number of workers. The counter and the log are globals that outlive a
// fixture, so the constructor resets them for each test.
struct SkinningPass : testing::TestWithParam<int>
{
    std::vector<float> source = std::vector<float>(kVertices);
    SkinningPass()
    {
        g_JobsRun = 0;
        g_Events.clear();
        for (int i = 0; i < kVertices; ++i)
            source[i] = static_cast<float>(i);
    }
    // Leaves outVertices unset: a target supplies its mapped stream, while a caller that passes no
    // target has to set the output itself. The record points into source, so the fixture has to
    // outlive the pass.
    SkinRecord Info(int bones) const
    {
        SkinRecord info;
        info.inVertices = source.data();
        info.vertexCount = kVertices;
        info.boneCount = bones;
        return info;
    }
};
} // namespace

TEST_P(SkinningPass, SkinsEveryMeshAndUnmapsInOrder)
{
    JobScheduler scheduler(GetParam(), 4, -1);
    constexpr int kMeshes = 12;
    std::vector<std::unique_ptr<SkinTarget>> targets;
    // Mesh 5 alone gets a stream that cannot be mapped, with good ones before and after it.
    for (int i = 0; i < kMeshes; ++i)
        targets.push_back(std::make_unique<SkinTarget>(i, i != 5));

    CpuSkinningJobs pass(kFakeSkinning);
    pass.Begin(&scheduler, kMeshes);
    for (int i = 0; i < kMeshes; ++i)
        EXPECT_EQ(pass.Add(Info(i), targets[i].get()), i != 5) << i;
    // Looked at before End: the refused record is released inside Add, while the accepted ones are
    // neither unmapped nor released yet, even if their jobs have finished.
    ASSERT_EQ(g_Events, std::vector<std::string>{"release 5"});
    g_Events.clear();
    pass.End();

    EXPECT_EQ(g_JobsRun.load(), kMeshes - 1);
    std::vector<std::string> expected;
    for (int i = 0; i < kMeshes; ++i)
    {
        if (i == 5)
            continue;
        // The expected log follows the order of the Add calls, not the order in which jobs finish:
        // unmap 0, release 0, unmap 1, release 1 and so on, without 5.
        expected.push_back("unmap " + std::to_string(i));
        expected.push_back("release " + std::to_string(i));
        // Vertex v of mesh i holds v + i, so vertex 10 of mesh 3 must be 13. Output that landed in
        // another mesh's stream would be off.
        for (int v = 0; v < kVertices; ++v)
            ASSERT_EQ(targets[i]->Output()[v], static_cast<float>(v + i)) << i;
        EXPECT_FALSE(targets[i]->IsVertexStreamMapped(0));
    }
    EXPECT_EQ(g_Events, expected);
    EXPECT_EQ(pass.GetPendingCount(), 0);
}

TEST_P(SkinningPass, RefusesMoreMeshesThanExpected)
{
    JobScheduler scheduler(GetParam(), 4, -1);
    std::vector<float> out(kVertices);
    CpuSkinningJobs pass(kFakeSkinning);
    // Room for a single mesh, so the second Add below is one too many.
    pass.Begin(&scheduler, 1);
    SkinRecord first = Info(1);
    // Without a target the record writes to plain memory and there is nothing to unmap, so the log
    // holds releases only.
    first.outVertices = out.data();
    EXPECT_TRUE(pass.Add(first, nullptr));
    LogCapture capture;
    EXPECT_FALSE(pass.Add(Info(2), nullptr));
    EXPECT_TRUE(capture.Has("More skinned meshes than the skinning pass expected; the mesh is not skinned"));
    pass.End();
    EXPECT_EQ(g_JobsRun.load(), 1);
    EXPECT_EQ(out[3], 4.0f);
    // The refused record is released at once, the accepted one not before End, which puts 2 ahead
    // of 1.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"release 2", "release 1"}));
}

INSTANTIATE_TEST_SUITE_P(Workers, SkinningPass, testing::Values(0, 3));

TEST(EngineSchedulerSkinning, RunsOnTheCallerWithoutAScheduler)
{
    g_JobsRun = 0;
    g_Events.clear();
    // A precondition: the test is about a null scheduler being handed to Begin.
    ASSERT_EQ(GetJobScheduler(), nullptr);
    std::vector<float> source(kVertices, 1.0f);
    SkinTarget target(7, true);
    SkinRecord info;
    info.inVertices = source.data();
    info.vertexCount = kVertices;
    info.boneCount = 2;
    CpuSkinningJobs pass(kFakeSkinning);
    pass.Begin(GetJobScheduler(), 1);
    EXPECT_TRUE(pass.Add(info, &target));
    // Checked before End: without a scheduler, Add has already skinned the record on the calling
    // thread. Unmapping and release still follow in End.
    EXPECT_EQ(g_JobsRun.load(), 1);
    pass.End();
    EXPECT_EQ(target.Output()[10], 3.0f);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"unmap 7", "release 2"}));
}

// A large record with bones becomes ranges, at most one per thread, that together cover each
// vertex once; a small one, one without bones or with blend shapes, and any record on a
// scheduler without workers stays one job.
TEST(SkinningRanges, CoverEveryVertexOnce)
{
    const float weight = 1.0f;
    // Only compared with null: the fakes never read blend shapes.
    const auto* blendShapes = static_cast<const BlendShapeData*>(static_cast<const void*>(&weight));
    // Among records that have bones, workers and no blend shapes, the smallest one split has 1500
    // vertices and the one kept whole has 1000. A change to the splitting limit has to be checked
    // against these rows.
    const struct
    {
        int32_t workers;
        int32_t vertices;
        int32_t bones;
        bool withBlendShapes;
        bool split;
    } cases[] = {{3, 10000, 4, false, true}, {8, 10007, 2, false, true}, {1, 2049, 1, false, true},
                 {8, 1500, 4, false, true},  {3, 1000, 4, false, false}, {3, 10000, 0, false, false},
                 {3, 10000, 4, true, false}, {0, 10000, 4, false, false}};
    constexpr int kMeshes = 3;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.vertices << " vertices, " << c.bones
                                        << " bones" << (c.withBlendShapes ? ", blend shapes" : ""));
        JobScheduler scheduler(c.workers, 4, -1);
        std::vector<float> source(c.vertices);
        // Values stay whole and small, at most 999 + 12, so float sums are exact and can be
        // compared with ASSERT_EQ.
        for (int i = 0; i < c.vertices; ++i)
            source[i] = static_cast<float>(i % 1000);
        std::vector<std::vector<float>> outputs(kMeshes, std::vector<float>(c.vertices, 0.0f));
        g_JobsRun = 0;
        g_RangesRun = 0;
        g_Events.clear();
        LogCapture capture;

        CpuSkinningJobs pass(kFakeRangeSkinning);
        pass.Begin(&scheduler, kMeshes);
        for (int m = 0; m < kMeshes; ++m)
        {
            SkinRecord info;
            info.inVertices = source.data();
            info.outVertices = outputs[m].data();
            info.vertexCount = c.vertices;
            // Gives the records of a pass different results, for example 4, 8 and 12 bones, so
            // that mixed-up outputs are noticed. With zero bones all three stay at 0.
            info.boneCount = c.bones * (m + 1);
            if (c.withBlendShapes)
            {
                info.blendShapeData = blendShapes;
                info.blendShapeWeights = &weight;
                info.blendShapeCount = 1;
            }
            ASSERT_TRUE(pass.Add(info, nullptr));
        }
        pass.End();

        EXPECT_TRUE(capture.Empty());
        if (c.split)
        {
            EXPECT_EQ(g_JobsRun.load(), 0);
            // A split record has at least two ranges and at most one per worker plus one for the
            // calling thread. Three workers and three records allow 6 to 12 ranges; with one
            // worker both bounds are 6.
            EXPECT_GE(g_RangesRun.load(), 2 * kMeshes);
            EXPECT_LE(g_RangesRun.load(), (c.workers + 1) * kMeshes);
        }
        else
        {
            EXPECT_EQ(g_JobsRun.load(), kMeshes);
            EXPECT_EQ(g_RangesRun.load(), 0);
        }
        for (int m = 0; m < kMeshes; ++m)
            for (int i = 0; i < c.vertices; ++i)
                ASSERT_EQ(outputs[m][i], source[i] + static_cast<float>(c.bones * (m + 1))) << m << " " << i;
        // One release per record, however many ranges it was split into.
        EXPECT_EQ(g_Events.size(), static_cast<size_t>(kMeshes));
    }
}

// The meshes' own kernels over records of every influence layout, each with normals and
// tangents and a few thousand vertices (large enough to be split into ranges): one pass on
// the caller alone, on one worker and on eight gives the same bytes.
TEST(SkinningPassOutput, IsTheSameOnAnyWorkerCount)
{
    constexpr int32_t kBoneCount = 6;
    constexpr int32_t kVertexCount = 3001;
    // In bytes: the position at 0, the normal at 12 and a four-float tangent at 24 add up to 40,
    // or 10 floats per vertex.
    constexpr int32_t kStride = 40;
    // The fixed seed gives the same input on every run, so a failure can be repeated.
    std::mt19937 rng(91);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::uniform_int_distribution<int32_t> bone(0, kBoneCount - 1);
    std::vector<Matrix4x4f> bones(kBoneCount);
    for (Matrix4x4f& m : bones)
        for (float& e : m.m_Data)
            e = value(rng);
    struct Source
    {
        int32_t bonesPerVertex;
        std::vector<float> vertices;
        std::vector<int32_t> influences;
    };
    std::vector<Source> sources;
    for (int32_t bonesPerVertex : {1, 2, 4, 4, 2})
    {
        Source source{bonesPerVertex, std::vector<float>(size_t(kVertexCount) * kStride / 4), {}};
        for (float& f : source.vertices)
            f = value(rng);
        for (int32_t v = 0; v < kVertexCount; ++v)
        {
            if (bonesPerVertex == 1)
            {
                // With one bone per vertex the influence is a bare bone index without a weight.
                source.influences.push_back(bone(rng));
                continue;
            }
            const size_t at = source.influences.size();
            // The weights come first, then the bone indices. Two bones take four slots: weight,
            // weight, index, index.
            source.influences.resize(at + 2 * size_t(bonesPerVertex));
            for (int32_t k = 0; k < bonesPerVertex; ++k)
            {
                const float w = std::uniform_real_distribution<float>(0.0f, 0.5f)(rng);
                // The array holds integers, so the weight's bits are copied; an assignment would
                // convert 0.3 to 0. The weights need not add up to 1, because only equality
                // between runs is tested.
                std::memcpy(&source.influences[at + size_t(k)], &w, sizeof(w));
                source.influences[at + size_t(bonesPerVertex + k)] = bone(rng);
            }
        }
        sources.push_back(std::move(source));
    }
    const auto run = [&](JobScheduler* scheduler)
    {
        std::vector<std::vector<float>> outputs;
        // Jobs write through raw pointers into these buffers, so they have to stay alive until End
        // returns.
        for (const Source& source : sources)
            outputs.emplace_back(source.vertices.size(), -7.0f);
        CpuSkinningJobs pass(kMeshSkinningJobs);
        pass.Begin(scheduler, int32_t(sources.size()));
        for (size_t m = 0; m < sources.size(); ++m)
        {
            SkinRecord record;
            record.inVertices = sources[m].vertices.data();
            record.outVertices = outputs[m].data();
            record.inStride = record.outStride = kStride;
            record.normalOffset = 12;
            record.tangentOffset = 24;
            record.vertexCount = kVertexCount;
            record.bones = bones.data();
            record.boneCount = kBoneCount;
            record.influences = sources[m].influences.data();
            record.bonesPerVertex = sources[m].bonesPerVertex;
            record.skinNormals = record.skinTangents = true;
            EXPECT_TRUE(pass.Add(record, nullptr));
        }
        pass.End();
        return outputs;
    };
    JobScheduler one(1, 4, -1);
    const std::vector<std::vector<float>> reference = run(&one);
    // Shows that the reference was really written. If the kernels wrote nothing, every run would
    // return the same fill value and the comparisons below would pass.
    for (float f : reference[0])
        ASSERT_NE(f, -7.0f);
    JobScheduler eight(8, 4, -1);
    for (JobScheduler* scheduler : {static_cast<JobScheduler*>(nullptr), &eight})
    {
        const std::vector<std::vector<float>> outputs = run(scheduler);
        // Compares bytes, not float values, so even a difference between 0 and -0 counts. Where a
        // record is cut into ranges must not affect any bit of the result.
        for (size_t m = 0; m < outputs.size(); ++m)
            EXPECT_EQ(0,
                      std::memcmp(outputs[m].data(), reference[m].data(), outputs[m].size() * sizeof(float)))
                << "record " << m << (scheduler == nullptr ? " on the caller" : " on eight workers");
    }
}
