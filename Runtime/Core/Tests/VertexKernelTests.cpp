#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Math/VertexTransformKernels.h"
#include "Runtime/Core/Tests/MathTestHelpers.h"

// Every kernel is compared bit for bit with a scalar reference written from the definition of
// its arithmetic, on random input with fixed seeds. Output buffers carry canary words after
// the expected output range.

namespace
{
constexpr uint32_t kCanary = 0xDEADBEEF;
constexpr int kCanaryWords = 8;
const int kVertexCounts[] = {0, 1, 2, 17};

float RandomFloat(std::mt19937& rng)
{
    return std::uniform_real_distribution<float>(-10.0f, 10.0f)(rng);
}

// A destination of `bytes` followed by canary words, all prefilled with the canary.
struct GuardedOutput
{
    explicit GuardedOutput(size_t bytes) : size(bytes), words((bytes + 3) / 4 + kCanaryWords, kCanary) {}
    void* data() { return words.data(); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(words.data()); }
    bool CanariesIntact() const
    {
        for (size_t i = size; i < words.size() * 4; ++i)
            if (bytes()[i] != reinterpret_cast<const uint8_t*>(&kCanary)[i % 4])
                return false;
        return true;
    }
    size_t size;
    std::vector<uint32_t> words;
};

// memcmp must not see the null data of an empty vector, even for zero bytes.
bool SameBytes(const void* a, const void* b, size_t bytes)
{
    return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

// --- matrix kernels ---

TEST(MatrixKernels, ProductsMatchTheScalarSumsAndAllowAliasing)
{
    std::mt19937 rng(100);
    for (int i = 0; i < 50; ++i)
    {
        const Matrix4x4f a = RandomMatrix(rng, 10.0f);
        const Matrix4x4f b = RandomMatrix(rng, 10.0f);
        const Matrix4x4f expected = ReferenceProduct(a, b);
        Matrix4x4f c;
        MultiplyMatrices4x4(a, b, c);
        EXPECT_TRUE(BitwiseEqual(c, expected));
        Matrix4x4f intoA = a;
        MultiplyMatrices4x4(intoA, b, intoA);
        EXPECT_TRUE(BitwiseEqual(intoA, expected));
        Matrix4x4f intoB = b;
        MultiplyMatrices4x4(a, intoB, intoB);
        EXPECT_TRUE(BitwiseEqual(intoB, expected));
    }
}

TEST(MatrixKernels, CopyAndTransposeInPlace)
{
    std::mt19937 rng(101);
    const Matrix4x4f m = RandomMatrix(rng, 10.0f);
    Matrix4x4f copy;
    CopyMatrix4x4(m, copy);
    EXPECT_TRUE(BitwiseEqual(copy, m));
    TransposeMatrix4x4(copy, copy);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(copy.Get(r, c), m.Get(c, r));
}

TEST(MatrixKernels, ArrayProductsWithAndWithoutBase)
{
    std::mt19937 rng(102);
    constexpr int count = 9;
    std::vector<Matrix4x4f> a(count), b(count);
    for (int i = 0; i < count; ++i)
    {
        a[i] = RandomMatrix(rng, 10.0f);
        b[i] = RandomMatrix(rng, 10.0f);
    }
    const Matrix4x4f base = RandomMatrix(rng, 10.0f);
    std::vector<Matrix4x4f> products(count + 1, Matrix4x4f::identity);
    MultiplyMatrixArray4x4(a.data(), b.data(), products.data(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(BitwiseEqual(products[i], ReferenceProduct(a[i], b[i])));
    EXPECT_TRUE(BitwiseEqual(products[count], Matrix4x4f::identity));

    // The destination may be the first array.
    std::vector<Matrix4x4f> withBase = a;
    MultiplyMatrixArrayWithBase4x4(base, withBase.data(), b.data(), withBase.data(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(BitwiseEqual(withBase[i], ReferenceProduct(base, ReferenceProduct(a[i], b[i]))));
}

// --- skinning ---

struct SkinInput
{
    std::vector<Matrix4x4f> bones;
    std::vector<float> vertices;
    std::vector<BoneInfluence4> influences;
};

using SkinKernel = void (*)(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                            const void* influences, float* destination);

struct SkinCase
{
    const char* name;
    int bonesPerVertex;
    int streamFloats;
    SkinKernel kernel;
};

template <typename Influence,
          void (*Kernel)(const Matrix4x4f*, const float*, const float*, const Influence*, float*)>
void CallSkin(const Matrix4x4f* bones, const float* source, const float* sourceEnd, const void* influences,
              float* destination)
{
    Kernel(bones, source, sourceEnd, static_cast<const Influence*>(influences), destination);
}

const SkinCase kSkinCases[] = {
    {"Skin1BonePos", 1, 3, &CallSkin<BoneInfluence1, Skin1BonePos>},
    {"Skin1BonePosNormal", 1, 6, &CallSkin<BoneInfluence1, Skin1BonePosNormal>},
    {"Skin1BonePosNormalTangent", 1, 10, &CallSkin<BoneInfluence1, Skin1BonePosNormalTangent>},
    {"Skin2BonesPos", 2, 3, &CallSkin<BoneInfluence2, Skin2BonesPos>},
    {"Skin2BonesPosNormal", 2, 6, &CallSkin<BoneInfluence2, Skin2BonesPosNormal>},
    {"Skin2BonesPosNormalTangent", 2, 10, &CallSkin<BoneInfluence2, Skin2BonesPosNormalTangent>},
    {"Skin4BonesPos", 4, 3, &CallSkin<BoneInfluence4, Skin4BonesPos>},
    {"Skin4BonesPosNormal", 4, 6, &CallSkin<BoneInfluence4, Skin4BonesPosNormal>},
    {"Skin4BonesPosNormalTangent", 4, 10, &CallSkin<BoneInfluence4, Skin4BonesPosNormalTangent>},
};

// The influence records of the kernel's kind, as raw bytes in a 16-byte aligned buffer.
std::vector<Matrix4x4f> PackInfluences(const std::vector<BoneInfluence4>& influences, int bonesPerVertex)
{
    std::vector<Matrix4x4f> storage(influences.size() * 32 / sizeof(Matrix4x4f) + 1);
    char* out = reinterpret_cast<char*>(storage.data());
    for (const BoneInfluence4& in : influences)
    {
        if (bonesPerVertex == 1)
        {
            const BoneInfluence1 record = {in.boneIndex[0]};
            std::memcpy(out, &record, sizeof(record));
            out += sizeof(record);
        }
        else if (bonesPerVertex == 2)
        {
            const BoneInfluence2 record = {{in.weight[0], in.weight[1]}, {in.boneIndex[0], in.boneIndex[1]}};
            std::memcpy(out, &record, sizeof(record));
            out += sizeof(record);
        }
        else
        {
            std::memcpy(out, &in, sizeof(in));
            out += sizeof(in);
        }
    }
    return storage;
}

std::vector<float> ReferenceSkin(const SkinInput& input, int bonesPerVertex, int streamFloats)
{
    std::vector<float> out(input.vertices.size());
    const size_t count = input.vertices.size() / streamFloats;
    for (size_t v = 0; v < count; ++v)
    {
        const BoneInfluence4& influence = input.influences[v];
        float m[16];
        for (int e = 0; e < 16; ++e)
        {
            const auto term = [&](int k)
            { return influence.weight[k] * input.bones[influence.boneIndex[k]][e]; };
            if (bonesPerVertex == 1)
                m[e] = input.bones[influence.boneIndex[0]][e];
            else if (bonesPerVertex == 2)
                m[e] = term(0) + term(1);
            else
                m[e] = ((term(0) + term(1)) + term(2)) + term(3);
        }
        const float* in = &input.vertices[v * streamFloats];
        float* o = &out[v * streamFloats];
        for (int r = 0; r < 3; ++r)
        {
            o[r] = ((in[0] * m[r] + in[1] * m[4 + r]) + in[2] * m[8 + r]) + m[12 + r];
            if (streamFloats >= 6)
                o[3 + r] = (in[3] * m[r] + in[4] * m[4 + r]) + in[5] * m[8 + r];
            if (streamFloats == 10)
                o[6 + r] = (in[6] * m[r] + in[7] * m[4 + r]) + in[8] * m[8 + r];
        }
        if (streamFloats == 10)
            o[9] = in[9];
    }
    return out;
}

SkinInput RandomSkinInput(std::mt19937& rng, int vertexCount, int streamFloats)
{
    SkinInput input;
    constexpr int boneCount = 8;
    for (int i = 0; i < boneCount; ++i)
        input.bones.push_back(RandomMatrix(rng, 10.0f));
    for (int i = 0; i < vertexCount * streamFloats; ++i)
        input.vertices.push_back(RandomFloat(rng));
    std::uniform_int_distribution<int32_t> bone(0, boneCount - 1);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    for (int i = 0; i < vertexCount; ++i)
    {
        BoneInfluence4 influence;
        for (int k = 0; k < 4; ++k)
        {
            influence.weight[k] = weight(rng);
            influence.boneIndex[k] = bone(rng);
        }
        input.influences.push_back(influence);
    }
    return input;
}

TEST(SkinningKernels, EveryKernelEqualsTheScalarReferenceBitForBit)
{
    std::mt19937 rng(200);
    for (const SkinCase& c : kSkinCases)
    {
        for (const int count : kVertexCounts)
        {
            const SkinInput input = RandomSkinInput(rng, count, c.streamFloats);
            const std::vector<Matrix4x4f> influences = PackInfluences(input.influences, c.bonesPerVertex);
            const size_t bytes = input.vertices.size() * sizeof(float);
            GuardedOutput output(bytes);
            c.kernel(input.bones.data(), input.vertices.data(), input.vertices.data() + input.vertices.size(),
                     influences.data(), static_cast<float*>(output.data()));
            const std::vector<float> expected = ReferenceSkin(input, c.bonesPerVertex, c.streamFloats);
            EXPECT_TRUE(SameBytes(output.data(), expected.data(), bytes)) << c.name << ", " << count;
            EXPECT_TRUE(output.CanariesIntact()) << c.name << ", " << count;
        }
    }
}

TEST(SkinningKernels, WeightsAreNotRenormalised)
{
    std::mt19937 rng(201);
    const SkinInput input = RandomSkinInput(rng, 3, 6);
    std::vector<BoneInfluence1> one;
    std::vector<BoneInfluence2> two;
    for (const BoneInfluence4& influence : input.influences)
    {
        one.push_back({influence.boneIndex[0]});
        two.push_back({{0.25f, 0.25f}, {influence.boneIndex[0], influence.boneIndex[0]}});
    }
    std::vector<float> full(input.vertices.size());
    std::vector<float> half(input.vertices.size());
    const float* end = input.vertices.data() + input.vertices.size();
    Skin1BonePosNormal(input.bones.data(), input.vertices.data(), end, one.data(), full.data());
    Skin2BonesPosNormal(input.bones.data(), input.vertices.data(), end, two.data(), half.data());
    for (size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(half[i], full[i] * 0.5f);
}

TEST(SkinningKernels, TangentSignPassesAndNormalsOfAScaleComeOutScaled)
{
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 3, 4));
    const float source[10] = {1, 1, 1, 1, 1, 1, 1, 0, 0, -1};
    float out[10];
    const BoneInfluence1 influence = {0};
    Skin1BonePosNormalTangent(&scale, source, source + 10, &influence, out);
    const float expected[10] = {2, 3, 4, 2, 3, 4, 2, 0, 0, -1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

// --- table transforms ---

// Source vertex: position at 0, normal at 12, copied block at 24 (up to 20 bytes), tangent at 48.
constexpr size_t kSourceStride = 64;
constexpr size_t kCopyOffset = 24;
constexpr size_t kTangentOffset = 48;

size_t PackedStride(int group, int k)
{
    return 12 + (group >= 1 ? 12 : 0) + 4 * k + (group == 2 ? 16 : 0);
}

std::vector<uint8_t> ReferenceTransform(const std::vector<float>& source, int count, int group, int k,
                                        const Matrix4x4f& m)
{
    std::vector<uint8_t> out;
    auto put = [&out](const void* p, size_t bytes)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + bytes);
    };
    for (int v = 0; v < count; ++v)
    {
        const float* in = &source[v * kSourceStride / 4];
        float position[3];
        float normal[3];
        float tangent[4];
        const float* t = in + kTangentOffset / 4;
        for (int r = 0; r < 3; ++r)
        {
            position[r] = ((m[12 + r] + in[0] * m[r]) + in[1] * m[4 + r]) + in[2] * m[8 + r];
            normal[r] = (in[3] * m[r] + in[4] * m[4 + r]) + in[5] * m[8 + r];
            tangent[r] = (t[0] * m[r] + t[1] * m[4 + r]) + t[2] * m[8 + r];
        }
        tangent[3] = t[3];
        put(position, 12);
        if (group >= 1)
            put(normal, 12);
        put(in + kCopyOffset / 4, 4 * k);
        if (group == 2)
            put(tangent, 16);
    }
    return out;
}

TEST(TransformVerticesTable, OutputStridesOfTheEntries)
{
    const size_t expected[3][6] = {
        {12, 16, 20, 24, 28, 32}, {24, 28, 32, 36, 40, 44}, {40, 44, 48, 52, 56, 60}};
    for (int group = 0; group < 3; ++group)
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(PackedStride(group, k), expected[group][k]);
}

TEST(TransformVerticesTable, EveryEntryEqualsTheScalarReferenceBitForBit)
{
    std::mt19937 rng(300);
    for (int group = 0; group < kTransformVerticesGroupCount; ++group)
    {
        for (int k = 0; k < kTransformVerticesCopyVariants; ++k)
        {
            for (const int count : kVertexCounts)
            {
                // At least one vertex of storage, so that the stream pointers of an empty run are not null.
                std::vector<float> source(std::max(count, 1) * kSourceStride / 4);
                for (float& f : source)
                    f = RandomFloat(rng);
                const Matrix4x4f m = RandomMatrix(rng, 10.0f);
                const size_t bytes = PackedStride(group, k) * count;
                GuardedOutput output(bytes);
                const char* base = reinterpret_cast<const char*>(source.data());
                TransformVerticesTable[group * 6 + k](base, base + count * kSourceStride, base + kCopyOffset,
                                                      m, output.data(), kSourceStride, base + kTangentOffset);
                const std::vector<uint8_t> expected = ReferenceTransform(source, count, group, k, m);
                ASSERT_EQ(expected.size(), bytes);
                EXPECT_TRUE(SameBytes(output.data(), expected.data(), bytes))
                    << group << ", " << k << ", " << count;
                EXPECT_TRUE(output.CanariesIntact()) << group << ", " << k << ", " << count;
            }
        }
    }
}

TEST(TransformVerticesTable, ChannelsOtherThanTheTangentNeedNoTangentSource)
{
    // A position-only stream of packed positions: the stride is the position itself.
    const float positions[6] = {1, 2, 3, 4, 5, 6};
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10, 20, 30));
    GuardedOutput output(24);
    TransformVerticesTable[0](positions, positions + 6, nullptr, m, output.data(), 12, nullptr);
    const float expected[6] = {11, 22, 33, 14, 25, 36};
    EXPECT_TRUE(SameBytes(output.data(), expected, 24));
    EXPECT_TRUE(output.CanariesIntact());
}

// --- sprite transforms ---

TEST(SpriteVertexRoutines, EveryRoutineEqualsTheScalarReferenceBitForBit)
{
    std::mt19937 rng(400);
    const size_t outputStrides[kSpriteVertexFormatCount] = {24, 36, 52};
    const uint32_t color = 0x11223344;
    for (int format = 0; format < kSpriteVertexFormatCount; ++format)
    {
        for (const int count : kVertexCounts)
        {
            std::vector<float> source(count * 5);
            for (float& f : source)
                f = RandomFloat(rng);
            Matrix4x4f m = RandomMatrix(rng, 10.0f);
            m.Get(3, 0) = m.Get(3, 1) = m.Get(3, 2) = 0.0f;
            m.Get(3, 3) = 1.0f;

            std::vector<uint8_t> expected;
            auto put = [&expected](const void* p, size_t bytes)
            {
                const uint8_t* b = static_cast<const uint8_t*>(p);
                expected.insert(expected.end(), b, b + bytes);
            };
            const float normal[3] = {-m[8], -m[9], -m[10]};
            const float tangent[4] = {m[0], m[1], m[2], -1.0f};
            for (int v = 0; v < count; ++v)
            {
                const float* in = &source[v * 5];
                float position[3];
                for (int r = 0; r < 3; ++r)
                    position[r] = (m[12 + r] + in[0] * m[r]) + (in[1] * m[4 + r] + in[2] * m[8 + r]);
                put(position, 12);
                if (format != kSpritePosColorUV)
                    put(normal, 12);
                put(&color, 4);
                put(in + 3, 8);
                if (format == kSpritePosNormalColorUVTangent)
                    put(tangent, 16);
            }
            const size_t bytes = outputStrides[format] * count;
            ASSERT_EQ(expected.size(), bytes);
            GuardedOutput output(bytes);
            TransformSpriteVertexRoutines[format](source.data(), source.data() + source.size(), m,
                                                  output.data(), color);
            EXPECT_TRUE(SameBytes(output.data(), expected.data(), bytes)) << format << ", " << count;
            EXPECT_TRUE(output.CanariesIntact()) << format << ", " << count;
        }
    }
}
} // namespace
