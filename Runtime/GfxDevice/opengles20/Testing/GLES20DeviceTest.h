#pragma once

// The fixture of the OpenGL ES 2.0 device's tests: a device of the test's own on the shared
// 64 x 64 context, installed as the current device, every GL call checked for errors. A
// test skips when no context can be made. Helpers read pixels and capture the mode and count
// of the draws.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

class GLES20DeviceTest : public GLESContextTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    GfxDeviceGLES20& Device() { return *m_Device; }
    // The sum of every entry's calls since the last ResetCounts.
    int TotalCalls();
    // Pixel coordinates map to a viewport of the size (the whole 64 x 64 surface by default):
    // an orthographic projection over it, eye depths 0.1 to 100 in front of the camera; view
    // and world the identity.
    void SetPixelSpace(int width = 64, int height = 64);
    // Pixel space, no depth writes and no culling: flat shapes drawn in any order.
    void SetFlatDrawing(int width = 64, int height = 64);
    // Blending off: source one, destination zero, for colour and alpha.
    void SetOpaqueBlending();

private:
    GfxDeviceGLES20* m_Device = nullptr;
};

// The drawing calls of a test, captured from the driver's table: mode and count of the last
// glDrawArrays or glDrawElements, and how many there were.
struct CapturedDraw
{
    GLenum mode = 0;
    GLsizei count = 0;
    int draws = 0;
};

// While it lives, both draw entries of the driver's table (which the fixture's checking
// table wraps) also capture into Captured().
class ScopedDrawCapture
{
public:
    ScopedDrawCapture();
    ~ScopedDrawCapture();
    ScopedDrawCapture(const ScopedDrawCapture&) = delete;
    ScopedDrawCapture& operator=(const ScopedDrawCapture&) = delete;
    static CapturedDraw& Captured();
};

// While it lives, a GLSL program is bound on the device that draws a 2D texture (or a cube
// map) times the vertex colour; Quad and QuadAlong draw with it at eye depth 1.
class TexturedDrawing
{
public:
    TexturedDrawing(GfxThreadableDevice& device, TextureID texture, TextureDimension dimension = kTexDim2D);
    ~TexturedDrawing();
    TexturedDrawing(const TexturedDrawing&) = delete;
    TexturedDrawing& operator=(const TexturedDrawing&) = delete;

    // A quad over (x0, y0)-(x1, y1), texture coordinates 0 to 1 across it, one colour.
    void Quad(float x0, float y0, float x1, float y1, const ColorRGBAf& color = ColorRGBAf{1, 1, 1, 1});
    // A quad over (x0, y0)-(x1, y1) whose every corner looks a cube map up along `direction`.
    void QuadAlong(float x0, float y0, float x1, float y1, const Vector3f& direction);

private:
    // Corners of x, y and three texture coordinates.
    void Draw(const float (&corners)[4][5], const ColorRGBAf& color);

    GfxThreadableDevice& m_Device;
    GpuProgramCreationRecord m_Record;
    GpuProgram* m_Program = nullptr;
    dynamic_array<uint8_t> m_Values{kMemTempAlloc};
};

// A channel map of position (input 1) and colour (input 2).
VertexChannelMap PositionColorChannels();
