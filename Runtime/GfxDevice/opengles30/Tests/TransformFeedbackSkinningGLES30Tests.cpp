// Transform-feedback skinning on the OpenGL ES 3.0 device: padding and the choice of way by the
// capabilities, program and vertex array rebuilt on a new bone count, the captured outputs, the
// texture way's rotation and heights, the queue of a frame, failed programs, and skinned
// vertices read back from the destination buffer against the CPU kernels.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/opengles30/GLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/SkinningMethodsGLES30.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/GfxDevice/opengles30/TransformFeedbackSkinningGLES30.h"

namespace
{
constexpr uint32_t kPositions = GPUSkinningInfo::kChannelPosition;
constexpr uint32_t kAllChannels =
    GPUSkinningInfo::kChannelPosition | GPUSkinningInfo::kChannelNormal | GPUSkinningInfo::kChannelTangent;

// Bytes per vertex of the tightly interleaved layout: 12 for positions alone, 12 + 12 + 16 = 40
// for all channels. The position is counted whatever the mask says.
uint32_t StrideOf(uint32_t mask)
{
    return 12 + ((mask & GPUSkinningInfo::kChannelNormal) ? 12 : 0) +
           ((mask & GPUSkinningInfo::kChannelTangent) ? 16 : 0);
}

// The matrix is column-major, so elements 12 to 14 are its translation column.
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// A rotation about z by `angle` then a translation: rigid, so skinned normals stay unit length.
Matrix4x4f Rigid(float angle, float x, float y, float z)
{
    // Elements 0, 1 and 4, 5 are the first two columns of the rotation. The translation column
    // stays untouched, so a point is turned first and moved afterwards.
    Matrix4x4f m = Translation(x, y, z);
    m[0] = std::cos(angle);
    m[1] = std::sin(angle);
    m[4] = -std::sin(angle);
    m[5] = std::cos(angle);
    return m;
}

// Bone 0 is the identity and the others all differ, for example bone 2 turns by 0.2 and moves by
// (2, 1, -0.5), so that a wrong bone index shows in the result.
std::vector<Matrix4x4f> Bones(int count)
{
    std::vector<Matrix4x4f> bones;
    for (int b = 0; b < count; ++b)
        bones.push_back(Rigid(0.1f * float(b), float(b), 0.5f * float(b), -0.25f * float(b)));
    return bones;
}

// The order has to stay that of TFMethodKind: tests cast a Way to it, and a loop index to both.
enum Way
{
    kForceUniforms,
    kForceUniformBuffer,
    kForceTexture,
};

// The capabilities that lead the choice to one way.
void ForceWay(Way way)
{
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // Nothing is changed for uniforms, and limits set by an earlier call are not undone. So
    // uniforms come first in a loop over the ways, or the capabilities are restored before the
    // call.
    if (way == kForceUniforms)
        return;
    // With no uniform components no bone count fits the uniform way, which leaves the choice
    // between buffer and texture to the flag below.
    gles.maxVertexUniformComponents = 0;
    gles.allowUniformBufferSkinning = way == kForceUniformBuffer;
}

// Fixture that owns the infos and their destination buffers and can read skinned vertices back
// from GL.
class TransformFeedbackSkinning : public GLES30DeviceTest
{
protected:
    void TearDown() override
    {
        // Infos go before the buffers, because each one still points at its destination.
        for (GPUSkinningInfo* info : m_Infos)
            Device().DeleteGPUSkinningInfo(info);
        for (VBO* vbo : m_VBOs)
            Device().DeleteVBO(vbo);
        GLES30DeviceTest::TearDown();
    }

    // An info of that many vertices writing into a buffer of its own.
    TransformFeedbackSkinningInfo* MakeInfo(uint32_t vertexCount, uint32_t mask, int bonesPerVertex)
    {
        // The cast relies on the ES 3.0 device making infos of the transform-feedback kind.
        auto* info = static_cast<TransformFeedbackSkinningInfo*>(Device().CreateGPUSkinningInfo());
        auto* vbo = static_cast<GLES3VBO*>(Device().CreateVBO());
        // The record describes the layout the skin writes: one interleaved stream, position at 0,
        // normal at 12, tangent at 24. The tangent's offset counts on a normal in front of it, as
        // in kAllChannels.
        VertexUploadRecord record;
        record.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        if (mask & GPUSkinningInfo::kChannelNormal)
            record.channels[kShaderChannelNormal] = ChannelInfo{0, 12, 0, 3};
        if (mask & GPUSkinningInfo::kChannelTangent)
            record.channels[kShaderChannelTangent] = ChannelInfo{0, 24, 0, 4};
        record.streams[0] = StreamInfo{mask, 0, 0, static_cast<uint8_t>(StrideOf(mask)), 0};
        record.vertexCount = vertexCount;
        vbo->UpdateVertexData(record);
        // Set before the tests call UpdateSourceData, which is given bare pointers and has to take
        // the sizes from these values.
        info->SetVertexCount(vertexCount);
        info->SetChannelMask(mask);
        info->SetStride(StrideOf(mask));
        info->SetDestinationVBO(vbo);
        info->SetBonesPerVertex(bonesPerVertex);
        // Both lists take ownership; tests don't delete what they get from here, except through
        // Forget.
        m_Infos.push_back(info);
        m_VBOs.push_back(vbo);
        return info;
    }

    void Forget(GPUSkinningInfo* info)
    {
        // Dropped from the list first, so that TearDown doesn't delete the info a second time. Its
        // buffer stays until then.
        std::erase(m_Infos, info);
        Device().DeleteGPUSkinningInfo(info);
    }

    // The destination's skinned floats.
    static std::vector<float> ReadBack(const TransformFeedbackSkinningInfo& info)
    {
        const GLFunctions& gl = GL();
        const DataBufferGLES30* buffer =
            static_cast<GLES3VBO*>(info.GetDestinationVBO())->GetCurrentStreamBuffer(0);
        // Vertex count times stride in floats: 1000 positions give 1000 * 12 / 4 = 3000. The
        // vector starts at zero and stays so if the mapping fails.
        std::vector<float> floats(size_t(info.GetVertexCount()) * info.GetStride() / 4);
        const auto bytes = static_cast<GLsizeiptr>(floats.size() * 4);
        gl.glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, buffer->GetBuffer());
        // Without the unsynchronized flag, mapping for reading waits until GL has finished the
        // skins written so far.
        const void* mapped = gl.ext.mapBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, 0, bytes, GL_MAP_READ_BIT);
        if (mapped != nullptr)
            std::memcpy(floats.data(), mapped, size_t(bytes));
        gl.ext.unmapBuffer(GL_TRANSFORM_FEEDBACK_BUFFER);
        // The binding is cleared so that the buffer can be captured into or drawn from again
        // without this read in the way.
        gl.glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, 0);
        return floats;
    }

    // Separate lists, since an info may be forgotten while its buffer lives on.
    std::vector<GPUSkinningInfo*> m_Infos;
    std::vector<VBO*> m_VBOs;
};

// Source vertices (position, unit normal, unit tangent with w = -1) and influences of
// `bonesPerVertex` bones among `boneCount`, weights summing to 1.
struct SkinSource
{
    // Floats interleaved in the order position, normal, tangent, with the channels that the mask
    // leaves out missing altogether.
    std::vector<float> vertices;
    // The raw bytes of BoneInfluence1, 2 or 4 structures, one per vertex; whoever reads them must
    // know the number of bones per vertex.
    std::vector<uint8_t> influences;
};

// The values depend on the vertex index alone, so the same arguments give the same source for the
// GL skin and for the CPU one.
SkinSource MakeSource(uint32_t count, uint32_t mask, int bonesPerVertex, int boneCount)
{
    SkinSource source;
    for (uint32_t v = 0; v < count; ++v)
    {
        const float t = float(v) * 0.01f;
        source.vertices.insert(source.vertices.end(), {std::sin(t) * 3.0f, std::cos(t) * 2.0f, t});
        if (mask & GPUSkinningInfo::kChannelNormal)
            source.vertices.insert(source.vertices.end(), {0.0f, 0.6f, 0.8f});
        if (mask & GPUSkinningInfo::kChannelTangent)
            source.vertices.insert(source.vertices.end(), {1.0f, 0.0f, 0.0f, -1.0f});
        // Spreads the influences over the bones: vertex 1 of a set of 12 takes bones 7, 10, 1 and
        // 4. The modulo keeps them below `boneCount`.
        const auto bone = [&](int k) { return int32_t((v * 7 + uint32_t(k) * 3) % uint32_t(boneCount)); };
        if (bonesPerVertex == 1)
        {
            BoneInfluence1 in{bone(0)};
            source.influences.insert(source.influences.end(), reinterpret_cast<uint8_t*>(&in),
                                     reinterpret_cast<uint8_t*>(&in + 1));
        }
        else if (bonesPerVertex == 2)
        {
            // Weights in tenths: vertex 3 has 0.7 and 0.3. Every tenth vertex gives its second
            // bone no weight at all.
            const float w = float(v % 10) / 10.0f;
            BoneInfluence2 in{{1.0f - w, w}, {bone(0), bone(1)}};
            source.influences.insert(source.influences.end(), reinterpret_cast<uint8_t*>(&in),
                                     reinterpret_cast<uint8_t*>(&in + 1));
        }
        else
        {
            // w reaches at most 4 / 20 = 0.2, so the first weight, 1 - 3 * w, never falls below
            // 0.4.
            const float w = float(v % 5) / 20.0f;
            BoneInfluence4 in{{1.0f - 3 * w, w, w, w}, {bone(0), bone(1), bone(2), bone(3)}};
            source.influences.insert(source.influences.end(), reinterpret_cast<uint8_t*>(&in),
                                     reinterpret_cast<uint8_t*>(&in + 1));
        }
    }
    return source;
}

// Runs the CPU kernel that belongs to the number of bones per vertex; the result is laid out as
// the source is, so it can be compared float by float with ReadBack.
std::vector<float> SkinOnCPU(const SkinSource& source, uint32_t mask, int bonesPerVertex,
                             const std::vector<Matrix4x4f>& bones)
{
    std::vector<float> out(source.vertices.size());
    const float* begin = source.vertices.data();
    const float* end = begin + source.vertices.size();
    const void* in = source.influences.data();
    // Only two layouts are told apart, so a mask has to be either kPositions or kAllChannels;
    // anything else would be read as bare positions.
    const bool full = mask == kAllChannels;
    if (bonesPerVertex == 1)
        (full ? Skin1BonePosNormalTangent : Skin1BonePos)(bones.data(), begin, end,
                                                          static_cast<const BoneInfluence1*>(in), out.data());
    else if (bonesPerVertex == 2)
        (full ? Skin2BonesPosNormalTangent
              : Skin2BonesPos)(bones.data(), begin, end, static_cast<const BoneInfluence2*>(in), out.data());
    else
        (full ? Skin4BonesPosNormalTangent
              : Skin4BonesPos)(bones.data(), begin, end, static_cast<const BoneInfluence4*>(in), out.data());
    return out;
}

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance)
{
    // The ASSERT returns from this helper alone; the test that called it goes on.
    ASSERT_EQ(actual.size(), expected.size());
    int mismatches = 0;
    // Stops after five reports, so a wholly wrong buffer doesn't flood the output. The comparison
    // is written as a negated <= because a NaN fails it and thus counts as a mismatch.
    for (size_t i = 0; i < actual.size() && mismatches < 5; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
        {
            ADD_FAILURE() << "float " << i << ": " << actual[i] << " vs " << expected[i];
            ++mismatches;
        }
}

std::string ShaderText(GLuint shader)
{
    GLint length = 0;
    GL().glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    // GL's length includes the terminating zero and is 0 without a source; one character at least
    // keeps the buffer usable. The resize below cuts the text at its terminator.
    std::string text(size_t(std::max(length, 1)), '\0');
    GL().glGetShaderSource(shader, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}
} // namespace

TEST(TransformFeedbackSkinningRules, BoneCountsArePaddedToEightsWithAtLeastOneGroup)
{
    // 9 bones go up to 16, while 0 and -3 still get one group of 8, so a shader's bone array never
    // has size zero.
    const int cases[][2] = {{0, 8}, {1, 8}, {8, 8}, {9, 16}, {-3, 8}, {64, 64}};
    for (const auto& c : cases)
        EXPECT_EQ(PadSkinningBoneCount(c[0]), c[1]) << c[0];
}

TEST_F(TransformFeedbackSkinning, TheWayFollowsTheUniformComponentsAndTheBlockSize)
{
    struct Case
    {
        int padded;
        bool allowBuffer;
        int blockSize;
        TFMethodKind kind;
    };
    // A bone takes 48 bytes, or 12 uniform components. Of 1024 components 80 bones use 960, but 88
    // would need 1056 and go on to the buffer. That needs 88 * 48 = 4224 bytes; one byte less, or
    // the flag off, leads to the texture. The last row shows that the block size doesn't matter
    // while uniforms suffice.
    const Case cases[] = {
        {80, true, 88 * 48, kTFMethodUniform},
        {88, true, 88 * 48, kTFMethodUniformBuffer},
        {88, true, 88 * 48 - 1, kTFMethodTexture},
        {88, false, 1 << 16, kTFMethodTexture},
        {8, true, 0, kTFMethodUniform},
    };
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    gles.maxVertexUniformComponents = 1024;
    for (const Case& c : cases)
    {
        // The limits are set before the method is made, since the choice is read from them at that
        // moment.
        gles.allowUniformBufferSkinning = c.allowBuffer;
        gles.maxUniformBlockSize = c.blockSize;
        TFMethod* method = CreateTFMethodFor(c.padded);
        EXPECT_EQ(method->GetKind(), c.kind) << c.padded << " " << c.allowBuffer << " " << c.blockSize;
        EXPECT_TRUE(method->CanHandle(c.padded));
        // The caller owns the method that CreateTFMethodFor returns.
        VEXEL_DELETE(method, kMemGfxDevice);
    }
    GPUSkinningInfo* made = Device().CreateGPUSkinningInfo();
    EXPECT_NE(made, nullptr);
    Device().DeleteGPUSkinningInfo(made);
    // With the capability off the device makes no info at all, so callers must be ready for null.
    gles.hasGPUSkinning = false;
    EXPECT_EQ(Device().CreateGPUSkinningInfo(), nullptr);
}

// Nine combinations of way and bones per vertex, all compared with the CPU kernels on 1000
// vertices.
TEST_F(TransformFeedbackSkinning, SkinnedVerticesEqualTheCPUKernelsForEachWayAndBoneCount)
{
    const std::vector<Matrix4x4f> bones = Bones(12);
    // Uniforms have to come first, as ForceWay doesn't undo the limits it sets for the other two.
    for (Way way : {kForceUniforms, kForceUniformBuffer, kForceTexture})
    {
        ForceWay(way);
        for (int bonesPerVertex : {1, 2, 4})
        {
            SCOPED_TRACE(testing::Message() << "way " << way << ", bones per vertex " << bonesPerVertex);
            const SkinSource source = MakeSource(1000, kPositions, bonesPerVertex, 12);
            TransformFeedbackSkinningInfo* info = MakeInfo(1000, kPositions, bonesPerVertex);
            info->UpdateSourceData(source.vertices.data(), source.influences.data(), false);
            info->UpdateBonePoses(12, bones.data());
            // The way is chosen when the bone poses arrive, so GetMethod is asked after
            // UpdateBonePoses.
            EXPECT_EQ(info->GetMethod()->GetKind(), TFMethodKind(way));
            // True marks the frame's last skin, which runs the queue; 0 says that nothing is left
            // waiting.
            EXPECT_EQ(info->Skin(true), 0);
            // The small tolerance covers rounding that differs between the shader and the CPU.
            ExpectNear(ReadBack(*info), SkinOnCPU(source, kPositions, bonesPerVertex, bones), 1e-5f);
        }
    }
}

TEST_F(TransformFeedbackSkinning, NormalsAndTangentsAreSkinnedAndCapturedAfterThePosition)
{
    const std::vector<Matrix4x4f> bones = Bones(4);
    const SkinSource source = MakeSource(100, kAllChannels, 1, 4);
    TransformFeedbackSkinningInfo* info = MakeInfo(100, kAllChannels, 1);
    info->UpdateSourceData(source.vertices.data(), source.influences.data(), false);
    info->UpdateBonePoses(4, bones.data());
    info->Skin(true);
    // All ten floats of a vertex are compared in place, so a normal or tangent captured in the
    // wrong order fails, and so does a tangent whose w is no longer -1.
    ExpectNear(ReadBack(*info), SkinOnCPU(source, kAllChannels, 1, bones), 1e-5f);
    GLint captured = 0;
    GL().glGetProgramiv(info->GetProgram()->program, GL_TRANSFORM_FEEDBACK_VARYINGS, &captured);
    // Position, normal and tangent, one varying each.
    EXPECT_EQ(captured, 3);
}

TEST_F(TransformFeedbackSkinning, ATranslatedPointMovesByTheTranslation)
{
    const float vertex[3] = {1, 2, 3};
    const BoneInfluence1 influence{0};
    const Matrix4x4f bone = Translation(10, 20, 30);
    TransformFeedbackSkinningInfo* info = MakeInfo(1, kPositions, 1);
    info->UpdateSourceData(vertex, &influence, false);
    info->UpdateBonePoses(1, &bone);
    info->Skin(true);
    // Small whole numbers are exact in floats, so equality can be asked for: 1 + 10, 2 + 20, 3 +
    // 30.
    EXPECT_EQ(ReadBack(*info), (std::vector<float>{11, 22, 33}));
}

TEST_F(TransformFeedbackSkinning, PositionsOnlyDeclareAndCaptureOnlyThePosition)
{
    const Matrix4x4f bone = Matrix4x4f::identity;
    const float vertex[3] = {};
    const BoneInfluence2 influence{{1, 0}, {0, 0}};
    TransformFeedbackSkinningInfo* info = MakeInfo(1, kPositions, 2);
    info->UpdateSourceData(vertex, &influence, false);
    info->UpdateBonePoses(1, &bone);
    // The program exists as soon as the poses are set; no skin has to run first.
    const std::string text = ShaderText(info->GetProgram()->vertexShader);
    for (const char* declared :
         {"in vec3 in_vertex;", "in ivec2 in_boneIndices;", "in vec2  in_boneWeights;", "out vec3 out_pos;"})
        EXPECT_NE(text.find(declared), std::string::npos) << declared;
    // The bare names are searched for, so a use in the shader's body would be found as well as a
    // declaration.
    for (const char* absent : {"in_normal", "in_tangent", "out_normal", "out_tangent"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    GLint captured = 0;
    GL().glGetProgramiv(info->GetProgram()->program, GL_TRANSFORM_FEEDBACK_VARYINGS, &captured);
    EXPECT_EQ(captured, 1);
}

TEST_F(TransformFeedbackSkinning, MoreBonesKeepTheWayAndRebuildTheVertexArrayAndProgram)
{
    const std::vector<Matrix4x4f> bones = Bones(16);
    // The influences stay below 8, so they are valid for both bone counts, and the result after
    // the change can be checked with the same source.
    const SkinSource source = MakeSource(50, kPositions, 2, 8);
    TransformFeedbackSkinningInfo* info = MakeInfo(50, kPositions, 2);
    info->UpdateSourceData(source.vertices.data(), source.influences.data(), false);
    info->UpdateBonePoses(8, bones.data());
    const TFMethod* method = info->GetMethod();
    const TFSkinningProgramGLES30* program8 = info->GetProgram();
    EXPECT_FALSE(GL().ext.isVertexArray(0));

    // 16 bones still fit the uniform way, so the method object is kept. The bone count is a
    // constant in the shader text, however, so another program is needed.
    info->UpdateBonePoses(16, bones.data());
    EXPECT_EQ(info->GetMethod(), method);
    EXPECT_EQ(info->GetPaddedBoneCount(), 16);
    EXPECT_NE(info->GetProgram(), program8);
    EXPECT_NE(ShaderText(info->GetProgram()->vertexShader).find("const int max_bone_count = 16;\n"),
              std::string::npos);
    // The program for 8 bones stays alive beside the one for 16.
    EXPECT_EQ(GetTransformFeedbackSkinningProgramCount(), 2u);
    // GL confirms a vertex array's name only once it has been bound, so this shows that the array
    // was really built.
    EXPECT_TRUE(GL().ext.isVertexArray(info->GetVertexArray()));
    info->Skin(true);
    ExpectNear(ReadBack(*info), SkinOnCPU(source, kPositions, 2, bones), 1e-5f);
}

TEST_F(TransformFeedbackSkinning, BonesBeyondTheUniformsTakeANewWayWithTheRightData)
{
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // 8 bones need 96 components and fit; 88 need 1056 and don't. The block of 65536 bytes has
    // room for their 4224.
    gles.maxVertexUniformComponents = 1024;
    gles.maxUniformBlockSize = 1 << 16;
    const std::vector<Matrix4x4f> bones = Bones(88);
    const SkinSource source = MakeSource(300, kPositions, 4, 88);
    for (bool allowBuffer : {false, true})
    {
        gles.allowUniformBufferSkinning = allowBuffer;
        TransformFeedbackSkinningInfo* info = MakeInfo(300, kPositions, 4);
        info->UpdateSourceData(source.vertices.data(), source.influences.data(), false);
        // The source refers to bones up to 87, but nothing is skinned while only 8 are set.
        info->UpdateBonePoses(8, bones.data());
        EXPECT_EQ(info->GetMethod()->GetKind(), kTFMethodUniform);
        info->UpdateBonePoses(88, bones.data());
        EXPECT_EQ(info->GetMethod()->GetKind(), allowBuffer ? kTFMethodUniformBuffer : kTFMethodTexture);
        // The source data was sent once, before the change of way, so the new way must have been
        // given it without the caller's help.
        info->Skin(true);
        ExpectNear(ReadBack(*info), SkinOnCPU(source, kPositions, 4, bones), 1e-5f);
    }
}

TEST_F(TransformFeedbackSkinning, TheTextureWayCyclesItsTexturesAndReallocatesAFewerBonesHeight)
{
    ForceWay(kForceTexture);
    const std::vector<Matrix4x4f> bones = Bones(16);
    const SkinSource source = MakeSource(64, kPositions, 1, 8);
    TransformFeedbackSkinningInfo* info = MakeInfo(64, kPositions, 1);
    info->UpdateSourceData(source.vertices.data(), source.influences.data(), false);
    // Frames 1-3 with 16 bones fill the three textures in turn; frame 4 with 8 comes back to the
    // first, 16 rows tall, which must shrink to 8 for the rows to be read where the shader
    // looks.
    const int counts[] = {16, 16, 16, 8};
    // Declared outside the loop because the textures are compared after it; the cast gives `auto`
    // its type.
    const auto* way = static_cast<const TextureTFMethod*>(nullptr);
    for (int frame = 0; frame < 4; ++frame)
    {
        info->UpdateBonePoses(counts[frame], bones.data());
        way = static_cast<const TextureTFMethod*>(info->GetMethod());
        // Each pose update moves on by one texture, and frame 3 comes back to index 0.
        EXPECT_EQ(way->GetCurrentIndex(), frame % 3);
        info->Skin(true);
        EXPECT_EQ(way->GetHeight(frame % 3), counts[frame]);
        // The source uses bones 0 to 7 only, so the frame with 8 bones has all it needs.
        ExpectNear(ReadBack(*info), SkinOnCPU(source, kPositions, 1, bones), 1e-5f);
    }
    EXPECT_NE(way->GetTexture(0), way->GetTexture(1));
    EXPECT_NE(way->GetTexture(1), way->GetTexture(2));
}

TEST_F(TransformFeedbackSkinning, SkinsWaitForTheFramesLastAndADeletedOneLeavesTheQueue)
{
    const Matrix4x4f bone = Translation(1, 1, 1);
    const float vertex[3] = {1, 2, 3};
    const BoneInfluence1 influence{0};
    TransformFeedbackSkinningInfo* infos[3];
    for (auto*& info : infos)
    {
        info = MakeInfo(1, kPositions, 1);
        info->UpdateSourceData(vertex, &influence, false);
        info->UpdateBonePoses(1, &bone);
    }
    // Skin(false) queues the info and returns the number waiting. Asking again for the same info
    // leaves it at 1, so an info is queued once at most.
    EXPECT_EQ(infos[0]->Skin(false), 1);
    EXPECT_EQ(infos[0]->Skin(false), 1);
    EXPECT_EQ(infos[1]->Skin(false), 2);
    // Still zeros: queued skins write nothing until the frame's last one is asked for.
    EXPECT_EQ(ReadBack(*infos[0]), (std::vector<float>{0, 0, 0}));
    // Deleting a waiting info must take it out of the queue, or the run below would use a freed
    // object.
    Forget(infos[1]);
    EXPECT_EQ(GetPendingSkinCountGLES30(), 1);
    // The last skin also runs those that wait, so infos[0] gets its result here without another
    // call: (1, 2, 3) moved by (1, 1, 1).
    EXPECT_EQ(infos[2]->Skin(true), 0);
    EXPECT_EQ(GetPendingSkinCountGLES30(), 0);
    EXPECT_EQ(ReadBack(*infos[0]), (std::vector<float>{2, 3, 4}));
    EXPECT_EQ(ReadBack(*infos[2]), (std::vector<float>{2, 3, 4}));
}

namespace
{
// Kept at namespace scope because the replacement below has to be a lambda without captures to be
// stored in the table of function pointers.
decltype(GLFunctions::glShaderSource) g_DriverShaderSource = nullptr;
}

TEST_F(TransformFeedbackSkinning, AProgramThatFailsIsReportedOnceAndSkinsNothing)
{
    // The driver gets a vertex text that cannot compile.
    GLFunctions& driver = GetDriverGLFunctions();
    g_DriverShaderSource = driver.glShaderSource;
    driver.glShaderSource = [](GLuint shader, GLsizei count, const GLchar* const* texts, const GLint* lengths)
    {
        const char* broken = "#version 300 es\nvoid main(void) { out_pos = 1; }\n";
        // Only a text that mentions out_pos is replaced, by one that uses it undeclared; other
        // shaders reach the driver as they are.
        if (std::strstr(texts[0], "out_pos") != nullptr)
            texts = &broken;
        g_DriverShaderSource(shader, count, texts, lengths);
    };
    LogCapture log;
    const Matrix4x4f bone = Matrix4x4f::identity;
    const float vertex[3] = {1, 2, 3};
    const BoneInfluence1 influence{0};
    TransformFeedbackSkinningInfo* first = MakeInfo(1, kPositions, 1);
    TransformFeedbackSkinningInfo* second = MakeInfo(1, kPositions, 1);
    // Two infos with two pose updates each give four occasions to build the same program, yet the
    // error may appear only once, so the failure has to be remembered and shared.
    for (auto* info : {first, second})
    {
        info->UpdateSourceData(vertex, &influence, false);
        info->UpdateBonePoses(1, &bone);
        info->UpdateBonePoses(1, &bone);
        EXPECT_TRUE(info->IsFailed());
        EXPECT_EQ(info->GetVertexArray(), 0u);
        // A failed info is not queued, hence 0 rather than 1.
        EXPECT_EQ(info->Skin(false), 0);
    }
    // The driver's entry goes back before the test ends, as the table outlives it. No ASSERT
    // stands between the replacement and this line, so it is reached even after failures.
    driver.glShaderSource = g_DriverShaderSource;
    const std::string console = log.Console();
    const std::string prefix = "ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n";
    ASSERT_EQ(console.find(prefix), 0u) << console;
    // Searching from position 1 would find a second report.
    EXPECT_EQ(console.find(prefix, 1), std::string::npos);
    // Something follows the prefix, namely the driver's own log.
    EXPECT_GT(console.size(), prefix.size());
    EXPECT_EQ(first->Skin(true), 0);
    EXPECT_EQ(ReadBack(*first), (std::vector<float>{0, 0, 0}));
}

TEST_F(TransformFeedbackSkinning, AfterAReloadTheSkinsForgetTheirNamesAndBuildAgain)
{
    const std::vector<Matrix4x4f> bones = Bones(12);
    const SkinSource source = MakeSource(200, kPositions, 2, 12);
    // A copy, not a reference, because ForceWay overwrites the capabilities.
    const GraphicsCapsGLES caps = GetGraphicsCaps().gles;
    const auto force = [&](Way way)
    {
        // Restoring first makes the order of the ways free, and lets uniforms be chosen again
        // after the texture way has been forced.
        GetGraphicsCaps().gles = caps;
        ForceWay(way);
    };
    std::vector<TransformFeedbackSkinningInfo*> infos;
    for (Way way : {kForceUniforms, kForceUniformBuffer, kForceTexture})
    {
        force(way);
        TransformFeedbackSkinningInfo* info = MakeInfo(200, kPositions, 2);
        info->UpdateSourceData(source.vertices.data(), source.influences.data(), false);
        info->UpdateBonePoses(12, bones.data());
        infos.push_back(info);
    }
    // One skin waits in the queue when the context goes.
    infos[0]->Skin(false);
    // Reset right before the reload, so that the zeros below speak of the reload alone.
    Calls().ResetCounts();
    Device().ReloadResources();
    // The lost context's names may already belong to the new context's objects.
    for (auto entry :
         {kGLFunction_glDeleteProgram, kGLFunction_glDeleteShader, kGLFunction_glDeleteBuffers,
          kGLFunction_glDeleteTextures, kGLFunction_deleteVertexArrays, kGLFunction_deleteTransformFeedbacks})
        EXPECT_EQ(Calls().Count(entry), 0) << entry;
    EXPECT_EQ(GetTransformFeedbackSkinningProgramCount(), 0u);
    EXPECT_EQ(GetPendingSkinCountGLES30(), 0);
    // Each info is back to where it stood before its first data: no names, no program and no way
    // chosen, whichever way it used.
    for (TransformFeedbackSkinningInfo* info : infos)
    {
        EXPECT_EQ(info->GetSourceBuffer(), 0u);
        EXPECT_EQ(info->GetVertexArray(), 0u);
        EXPECT_EQ(info->GetTransformFeedback(), 0u);
        EXPECT_EQ(info->GetProgram(), nullptr);
        EXPECT_EQ(info->GetMethod(), nullptr);
        // Nothing to draw until the mesh sends its data again.
        EXPECT_EQ(info->Skin(false), 0);
    }
    // All three infos share one source and one set of poses, so a single expectation serves them.
    const std::vector<float> expected = SkinOnCPU(source, kPositions, 2, bones);
    for (size_t i = 0; i < infos.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "way " << i);
        // The index doubles as the Way, since the infos were made in that order.
        force(Way(i));
        // Source first, then poses, as on first use; together they rebuild the buffer, the method
        // and the program that the reload dropped.
        infos[i]->UpdateSourceData(source.vertices.data(), source.influences.data(), false);
        infos[i]->UpdateBonePoses(12, bones.data());
        EXPECT_EQ(infos[i]->GetMethod()->GetKind(), TFMethodKind(i));
        EXPECT_NE(infos[i]->GetSourceBuffer(), 0u);
        infos[i]->Skin(true);
        ExpectNear(ReadBack(*infos[i]), expected, 1e-5f);
    }
}
