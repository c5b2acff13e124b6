/*
 * Checks what the device sends to GL just before a draw: the fixed-function shaders it picks, the
 * built-in matrices it uploads, the vertex attributes it enables and the statistics it counts.
 * Most tests set device state, call BeforeDrawCall directly and read the result back from GL, from
 * the call counters or from the log. BoundProgram supplies a shader that uses chosen matrices, and
 * PositionMesh a small mesh without normals. Both work on the fixture's device and clean up in
 * their destructors, before the fixture deletes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GlesBuiltinVectors.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/GfxDevice/opengles20/VertexInputGLES20.h"

namespace
{
// A GLSL program whose vertex stage reads `uniforms` (each "uniform mat4 NAME;") and adds
// them into the position, bound on the device.
class BoundProgram
{
public:
    BoundProgram(GfxDeviceGLES20& device, const std::vector<const char*>& uniforms, bool readsNormal = false)
        : m_Device(device)
    {
        std::string text = "!!GLES#ifdef VERTEX\nattribute vec4 _glesVertex;\n";
        if (readsNormal)
            text += "attribute vec3 _glesNormal;\n";
        // Each uniform takes part in the position because a GLSL compiler may drop one that is not
        // used, and its location would then be -1. For {"_World2Object"} the sum reads
        // "_glesVertex + _World2Object * _glesVertex".
        std::string sum = "_glesVertex";
        for (const char* name : uniforms)
        {
            text += std::string("uniform mat4 ") + name + ";\n";
            sum += std::string(" + ") + name + " * _glesVertex";
        }
        if (readsNormal)
            sum += " + vec4(_glesNormal, 0.0)";
        text += "void main() { gl_Position = " + sum +
                "; }\n#endif\n"
                "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
        m_Program = device.CreateGpuProgram(core::string(text.c_str()), m_Record);
        auto* glsl = dynamic_cast<GlslGpuProgramGLES*>(m_Program);
        EXPECT_TRUE(glsl != nullptr && glsl->IsSupported());
        // A failed cast leaves the name 0 after the expectation above has reported it, so the
        // constructor itself does not dereference null.
        m_Name = glsl != nullptr ? glsl->GetGLProgram(0) : 0;
        m_Values.assign(static_cast<size_t>(m_Record.GetParameters()->GetValuesSize()) + 16, 0);
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Program, nullptr};
        const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, m_Record.GetParameters(), nullptr};
        const uint8_t* buffers[kShaderTypeCount] = {nullptr, m_Values.data(), nullptr};
        device.SetShadersThreadable(programs, params, buffers);
    }
    ~BoundProgram()
    {
        GpuProgram* none[kShaderTypeCount] = {};
        const GpuProgramParameters* noParams[kShaderTypeCount] = {};
        const uint8_t* noBuffers[kShaderTypeCount] = {};
        m_Device.SetShadersThreadable(none, noParams, noBuffers);
        m_Device.DestroyGpuProgram(m_Program);
    }

    Matrix4x4f Uniform(const char* name) const
    {
        Matrix4x4f value;
        // The value comes from the GL program object, so this shows what was really uploaded and
        // not what the device has stored. It has to run after the draw preparation that sends the
        // matrix.
        GL().glGetUniformfv(m_Name, GL().glGetUniformLocation(m_Name, name), value.GetPtr());
        return value;
    }

private:
    GfxDeviceGLES20& m_Device;
    GpuProgramCreationRecord m_Record;
    GpuProgram* m_Program = nullptr;
    GLuint m_Name = 0;
    std::vector<uint8_t> m_Values;
};

using DrawPreparationGLES20 = GLES20DeviceTest;

TEST_F(DrawPreparationGLES20, KeysDifferingOnlyInAColourCombinerShareTheVertexShader)
{
    constexpr uint32_t kTextureTimesPrimary = (1u << 16) | (1u << 8) | 3u | (1u << 24);
    constexpr uint32_t kReplaceTexture = (1u << 16) | (1u << 24);
    FFStateGLES& ff = GetCurrentDeviceStateGLES()->fixedFunction;
    ff.textureUnitCount = 1;
    ff.units[0].dimension = 2;
    ff.units[0].SetTexGen(kTexGenNone);
    ff.units[0].alphaCombiner = kReplaceTexture;
    // The alpha combiner stays the same and the colour combiner changes between the two
    // preparations. The fragment shader depends on it and the vertex shader does not, so one
    // vertex shader and two fragment shaders are linked into two programs.
    for (uint32_t combiner : {kTextureTimesPrimary, kReplaceTexture})
    {
        ff.units[0].colorCombiner = combiner;
        Device().BeforeDrawCall(false);
    }
    EXPECT_EQ(Device().GetFFProgramCache().GetVertexShaderCount(), 1u);
    EXPECT_EQ(Device().GetFFProgramCache().GetFragmentShaderCount(), 2u);
    EXPECT_EQ(Device().GetFFProgramCache().GetProgramCount(), 2u);
}

TEST_F(DrawPreparationGLES20, UniformScaleCompensationHalvesTheBasisBeforeInverting)
{
    BoundProgram program(Device(), {"_World2Object"});
    Matrix4x4f world;
    world.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));
    Device().SetViewMatrix(Matrix4x4f::identity);
    Device().SetWorldMatrix(world);
    Device().SetNormalizationBackface(1, false);
    Device().SetInverseScale(0.5f);
    Device().BeforeDrawCall(false);
    // The scale of 2 times the inverse scale of 0.5 makes the 3 x 3 part the identity, while the
    // translation stays (1, 2, 3). The expected inverse is thus a plain translation by (-1, -2,
    // -3); inverting the unscaled world matrix would give a basis of 0.5 and a translation of
    // (-0.5, -1, -1.5).
    Matrix4x4f halved = world;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            halved.Get(row, column) *= 0.5f;
    Matrix4x4f expected;
    Matrix4x4f::Invert(halved, expected);
    EXPECT_TRUE(CompareApproximately(program.Uniform("_World2Object"), expected, 1e-5f));
}

TEST_F(DrawPreparationGLES20, OnlyTheMatricesAProgramHasAreSent)
{
    BoundProgram program(Device(), {"_Object2World"});
    // Making the program may call GL too, so the counts restart here and cover the preparation
    // alone. One upload is expected for the one matrix the program declares.
    Calls().ResetCounts();
    Device().BeforeDrawCall(false);
    EXPECT_EQ(Calls().Count(kGLFunction_glUniformMatrix4fv), 1);
}

TEST_F(DrawPreparationGLES20, AUnitAtOrPastTheInUseCountGetsTheIdentityTextureMatrix)
{
    BoundProgram program(Device(), {"glstate_matrix_texture0", "glstate_matrix_texture1"});
    Matrix4x4f stored;
    stored.SetTranslate(Vector3f(0.25f, 0.5f, 0.0f));
    // A texture on unit 0 alone makes the in-use count 1. Both units store the same transform, so
    // the identity read back for unit 1 can come only from that count.
    Device().SetTexture(kShaderFragment, 0, 0, 0, 2, INFINITY);
    Device().SetTextureTransform(0, 2, kTexGenNone, false, stored.GetPtr());
    Device().SetTextureTransform(1, 2, kTexGenNone, false, stored.GetPtr());
    Device().BeforeDrawCall(false);
    EXPECT_TRUE(CompareApproximately(program.Uniform("glstate_matrix_texture0"), stored));
    EXPECT_TRUE(program.Uniform("glstate_matrix_texture1").IsIdentity());
}

TEST_F(DrawPreparationGLES20, AnUnknownTexGenModeLogsEachDraw)
{
    BoundProgram program(Device(), {"glstate_matrix_texture0"});
    Device().SetTexture(kShaderFragment, 0, 0, 0, 2, INFINITY);
    // Mode 7 is not a known one. Preparing twice with nothing changed in between must give two
    // messages, which shows that the error is not reported just once.
    Device().SetTextureTransform(0, 2, 7, false, Matrix4x4f::identity.GetPtr());
    LogCapture log;
    Device().BeforeDrawCall(false);
    Device().BeforeDrawCall(false);
    EXPECT_EQ(log.Count("Unknown TexGen mode 7"), 2);
}

// Positions only, two triangles, uploaded into a GL buffer.
struct PositionMesh
{
    explicit PositionMesh(GfxDeviceGLES20& device) : vbo(static_cast<GLES2VBO*>(device.CreateVBO()))
    {
        VertexUploadRecord record;
        record.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        record.streams[0].channelMask = 1u << kShaderChannelVertex;
        // A vertex is three floats, or 12 bytes, and four of them make the 48 bytes of positions.
        record.streams[0].stride = 12;
        record.data = reinterpret_cast<const uint8_t*>(positions);
        record.dataSize = sizeof(positions);
        record.vertexCount = 4;
        vbo->UpdateVertexData(record);
        vbo->UpdateIndexData(IndexBufferData{indices, 6, 1});
    }
    // The buffer is deleted through the current device, so the mesh must go out of scope while the
    // fixture's device is still installed.
    ~PositionMesh() { GetGfxDevice()->DeleteVBO(vbo); }

    float positions[12] = {0, 0, -1, 8, 0, -1, 8, 8, -1, 0, 8, -1};
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    GLES2VBO* vbo;
};

TEST_F(DrawPreparationGLES20, AMissingNormalLeavesItsAttributeDisabled)
{
    SetPixelSpace();
    BoundProgram program(Device(), {}, true);
    PositionMesh mesh(Device());
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelNormal, 3);
    mesh.vbo->DrawVBO(channels, 0, 6, 0, 0, 4);
    // Starting from 1 means that a query which writes nothing cannot pass the check for 0.
    GLint enabled = 1;
    GL().glGetVertexAttribiv(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    GL().glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 1);
    // The mask is numbered by the channel map's inputs and not by GL attributes: position is input
    // 1 here, but GL attribute 0.
    EXPECT_EQ(GetEnabledVertexAttributesGLES20(), 1u << 1);
}

TEST_F(DrawPreparationGLES20, AMissingChannelDisablesEveryTargetItFeeds)
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    // The tangent feeds the second coordinate set's input (attribute 4).
    channels.Bind(kShaderChannelTangent, 6);
    const float position[3] = {};
    VertexChannelPointersGLES20 input;
    input.pointers[kShaderChannelVertex] = position;
    input.components[kShaderChannelVertex] = 3;
    input.types[kShaderChannelVertex] = GL_FLOAT;
    input.pointers[kShaderChannelTangent] = position;
    input.components[kShaderChannelTangent] = 4;
    input.types[kShaderChannelTangent] = GL_FLOAT;
    // The tangent has a valid pointer and is still named in the mask of missing channels, so the
    // test shows that the mask decides and not a null pointer.
    SetupVertexAttributesGLES20(channels, input, 1u << kShaderChannelTangent);
    GLint enabled = 1;
    GL().glGetVertexAttribiv(4, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(GetEnabledVertexAttributesGLES20(), 1u << 1);
    // The attribute pointers refer to a local array, so they are disabled before it goes out of
    // scope and a later draw cannot read from it.
    DisableAllVertexAttributesGLES20();
}

TEST_F(DrawPreparationGLES20, PointsDrawOnePrimitivePerIndex)
{
    SetPixelSpace();
    PositionMesh mesh(Device());
    Device().GetFrameStats().ResetFrameCounters();
    ScopedDrawCapture capture;
    // Four of the mesh's six indices are drawn. As points they count as four primitives, where a
    // triangle list would make one.
    mesh.vbo->DrawVBO(PositionColorChannels(), 0, 4, kPrimitivePoints, 0, 4);
    EXPECT_EQ(ScopedDrawCapture::Captured().mode, static_cast<GLenum>(GL_POINTS));
    EXPECT_EQ(Device().GetFrameStats().frame.primitives, 4);
    EXPECT_EQ(Device().GetFrameStats().frame.drawCalls, 1);
    EXPECT_EQ(Device().GetFrameStats().frame.vertices, 4);
}
} // namespace
