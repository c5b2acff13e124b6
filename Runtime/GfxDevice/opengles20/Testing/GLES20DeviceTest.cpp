/*
 * Gives each test a device of its own and the drawing helpers that the tests share. SetUp brings
 * GL to a known state before it makes the device and installs it, and TearDown undoes this in
 * reverse. ScopedDrawCapture swaps the two draw entries of the driver's table for ones that record
 * the call and pass it on. TexturedDrawing binds a small GLSL program for its lifetime and sends
 * quads through the device's immediate mode. Both helpers restore or unbind in their destructors,
 * so they must end before the fixture's TearDown.
 */
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

#include <cstring>

void GLES20DeviceTest::SetUp()
{
    GLESContextTest::SetUp();
    // A skipped test leaves m_Device null, which is what TearDown checks before it deletes
    // anything.
    if (IsSkipped())
        return;
    InstallGlslProgramHooks();
    // The context is shared by the tests: GL state of an earlier one must not leak in.
    const GLFunctions& gl = GL();
    for (GLenum capability :
         {GL_SCISSOR_TEST, GL_BLEND, GL_STENCIL_TEST, GL_CULL_FACE, GL_DEPTH_TEST, GL_POLYGON_OFFSET_FILL})
        gl.glDisable(capability);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glStencilMask(0xFF);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    LogCapture quiet;
    m_Device = VEXEL_NEW(GfxDeviceGLES20, kMemGfxDevice);
    SetGfxDevice(m_Device);
}

void GLES20DeviceTest::TearDown()
{
    if (m_Device != nullptr)
    {
        // The current device is cleared first so that nothing can reach the deleted one through
        // it. The base's TearDown comes last, after the device is gone.
        SetGfxDevice(nullptr);
        VEXEL_DELETE(m_Device, kMemGfxDevice);
        m_Device = nullptr;
    }
    GLESContextTest::TearDown();
}

int GLES20DeviceTest::TotalCalls()
{
    int total = 0;
    for (int index = 0; index < kGLFunctionCount; ++index)
        total += Calls().Count(static_cast<GLFunctionIndex>(index));
    return total;
}

void GLES20DeviceTest::SetPixelSpace(int width, int height)
{
    // The qualified name is needed: this class's function of the same name hides the base's, which
    // takes the device as its first argument.
    GLESContextTest::SetPixelSpace(Device(), width, height);
}

void GLES20DeviceTest::SetFlatDrawing(int width, int height)
{
    GLESContextTest::SetFlatDrawing(Device(), width, height);
}

void GLES20DeviceTest::SetOpaqueBlending()
{
    GLESContextTest::SetOpaqueBlending(Device());
}

namespace
{
// The driver's entries while a capture replaces them.
decltype(GLFunctions::glDrawArrays) g_DrawArrays = nullptr;
decltype(GLFunctions::glDrawElements) g_DrawElements = nullptr;
} // namespace

ScopedDrawCapture::ScopedDrawCapture()
{
    // The record is cleared at the start of a capture and not at its end, so the counts can still
    // be read after the capture is gone.
    Captured() = CapturedDraw{};
    GLFunctions& driver = GetDriverGLFunctions();
    g_DrawArrays = driver.glDrawArrays;
    g_DrawElements = driver.glDrawElements;
    // The table holds plain function pointers, so the lambdas cannot capture anything and reach
    // the record and the saved entries through statics. One capture may live at a time: a second
    // would save the first's lambda as the driver's entry, and that lambda would then call itself.
    driver.glDrawArrays = [](GLenum mode, GLint first, GLsizei count)
    {
        Captured().mode = mode;
        Captured().count = count;
        ++Captured().draws;
        g_DrawArrays(mode, first, count);
    };
    driver.glDrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        Captured().mode = mode;
        Captured().count = count;
        ++Captured().draws;
        g_DrawElements(mode, count, type, indices);
    };
}

ScopedDrawCapture::~ScopedDrawCapture()
{
    GLFunctions& driver = GetDriverGLFunctions();
    driver.glDrawArrays = g_DrawArrays;
    driver.glDrawElements = g_DrawElements;
}

CapturedDraw& ScopedDrawCapture::Captured()
{
    static CapturedDraw captured;
    return captured;
}

TexturedDrawing::TexturedDrawing(GfxThreadableDevice& device, TextureID texture, TextureDimension dimension)
    : m_Device(device)
{
    // GLSL ES 1.00 text, under the program kind of the device's API; a cube map is looked up
    // along the first three texture coordinates.
    const bool cube = dimension == kTexDimCube;
    const core::string kind = device.GetRenderer() == kGfxRendererOpenGLES30 ? "!!GLES3" : "!!GLES";
    const core::string lookup = cube ? "uniform samplerCube _MainTex;\n"
                                       "varying vec3 uv;\n"
                                       "varying vec4 color;\n"
                                       "void main() { gl_FragColor = textureCube(_MainTex, uv) * color; }\n"
                                     : "uniform sampler2D _MainTex;\n"
                                       "varying vec3 uv;\n"
                                       "varying vec4 color;\n"
                                       "void main() { gl_FragColor = texture2D(_MainTex, uv.xy) * color; }\n";
    m_Program = device.CreateGpuProgram(kind +
                                            "#ifdef VERTEX\n"
                                            "attribute vec4 _glesVertex;\n"
                                            "attribute vec4 _glesColor;\n"
                                            "attribute vec4 _glesMultiTexCoord0;\n"
                                            "uniform mat4 glstate_matrix_mvp;\n"
                                            "varying vec3 uv;\n"
                                            "varying vec4 color;\n"
                                            "void main() {\n"
                                            "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                            "    uv = _glesMultiTexCoord0.xyz;\n"
                                            "    color = _glesColor;\n"
                                            "}\n#endif\n"
                                            "#ifdef FRAGMENT\n" +
                                            lookup + "#endif\n",
                                        m_Record);
    EXPECT_TRUE(m_Program != nullptr && m_Program->IsSupported());
    const auto size = static_cast<size_t>(m_Record.GetParameters()->GetValuesSize());
    m_Values.resize_initialized(size + 16, 0);
    // The program's one texture slot ends its values.
    TexEnvData slot;
    slot.textureID = texture;
    slot.flags = static_cast<uint16_t>(uint32_t(dimension) | uint32_t(kTexEnvIdentityMatrix));
    // The offset counts back from the reported size, not from the end of the buffer, which is 16
    // bytes longer. A program whose values are too small to hold a slot is left without a texture.
    if (size >= kTextureParamBytes)
        std::memcpy(m_Values.data() + size - kTextureParamBytes, &slot, sizeof(slot));
    // One GLSL program holds both stages, so a single entry is filled and the others stay null.
    // The record and the values are members, which keeps the pointers given to the device valid
    // while the program is bound.
    GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Program, nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, m_Record.GetParameters(), nullptr};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, m_Values.data(), nullptr};
    device.SetShadersThreadable(programs, params, buffers);
}

TexturedDrawing::~TexturedDrawing()
{
    GpuProgram* none[kShaderTypeCount] = {};
    const GpuProgramParameters* noParams[kShaderTypeCount] = {};
    const uint8_t* noBuffers[kShaderTypeCount] = {};
    // The program is unbound before it is destroyed, so the device is not left with a pointer to a
    // deleted program.
    m_Device.SetShadersThreadable(none, noParams, noBuffers);
    m_Device.DestroyGpuProgram(m_Program);
}

void TexturedDrawing::Quad(float x0, float y0, float x1, float y1, const ColorRGBAf& color)
{
    // The corners run around the quad, each as x, y and three texture coordinates. Quad(0, 0, 64,
    // 64) gives its third corner position (64, 64) and coordinates (1, 1, 0); the 2D lookup
    // ignores the last one.
    const float corners[4][5] = {{x0, y0, 0, 0, 0}, {x1, y0, 1, 0, 0}, {x1, y1, 1, 1, 0}, {x0, y1, 0, 1, 0}};
    Draw(corners, color);
}

void TexturedDrawing::QuadAlong(float x0, float y0, float x1, float y1, const Vector3f& direction)
{
    const Vector3f& d = direction;
    // With the same direction at all four corners the interpolated value is constant, so the whole
    // quad samples one point of the cube map. White as the vertex colour leaves that texel
    // unchanged.
    const float corners[4][5] = {
        {x0, y0, d.x, d.y, d.z}, {x1, y0, d.x, d.y, d.z}, {x1, y1, d.x, d.y, d.z}, {x0, y1, d.x, d.y, d.z}};
    Draw(corners, ColorRGBAf{1, 1, 1, 1});
}

void TexturedDrawing::Draw(const float (&corners)[4][5], const ColorRGBAf& color)
{
    m_Device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : corners)
    {
        // Colour and coordinates come before the vertex, because ImmediateVertex emits a vertex
        // with the values current at that moment. The camera looks down negative z, so -1 is eye
        // depth 1.
        m_Device.ImmediateColor(color.r, color.g, color.b, color.a);
        m_Device.ImmediateTexCoordAll(corner[2], corner[3], corner[4]);
        m_Device.ImmediateVertex(corner[0], corner[1], -1.0f);
    }
    m_Device.ImmediateEnd();
}

VertexChannelMap PositionColorChannels()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    return channels;
}
