#pragma once

// Test support: the fixture of tests on a real OpenGL ES context. Each test suite shares one
// context (asked for version 2, 64 x 64 unless the suite asks for another size), and a home
// folder of its own under the system's temporary folder, so the program binary cache never
// touches the user's. Each test starts from a fresh process-wide state and puts it back when
// it ends: the capabilities record (filled for the context by InitGraphicsCapsGLES20, then
// free to change), the current device state (a record of the test's own), the binary cache's
// folder; every GL call goes through a ScopedGLCallCheck, so an undeclared GL error fails the
// test. A test skips when no context can be made.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestFunctions.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

class GfxDevice;

// The side of the suite's square surface.
constexpr int kTestSurfaceSize = 64;

class GLESContextTest : public ::testing::Test
{
public:
    // The RGBA bytes of pixel (x, y) of the bound framebuffer, bottom row first.
    static std::array<uint8_t, 4> Pixel(int x, int y);

protected:
    static void SetUpTestSuite();
    // The same with a surface of size x size pixels: a suite that needs another size calls it
    // from a SetUpTestSuite of its own.
    static void SetUpTestSuiteOfSize(int size);
    static void TearDownTestSuite();
    // The side of the suite's surface.
    static int SurfaceSize() { return s_SurfaceSize; }
    void SetUp() override;
    void TearDown() override;

    // Fills the capabilities for OpenGL ES 3.0 instead (the context is 3.2 whatever was asked).
    void FillCapsForGLES30();

    ScopedGLCallCheck& Calls() { return *m_Calls; }
    // Pixel coordinates map to a width x height viewport (by default the whole surface): an
    // orthographic projection over it, eye depths 0.1 to 100 in front of the camera; view and
    // world the identity.
    static void SetPixelSpace(GfxDevice& device, int width = kTestSurfaceSize, int height = kTestSurfaceSize);
    // Pixel space, no depth writes and no culling: flat shapes drawn in any order.
    static void SetFlatDrawing(GfxDevice& device, int width = kTestSurfaceSize,
                               int height = kTestSurfaceSize);
    // Blending off: source one, destination zero, for colour and alpha.
    static void SetOpaqueBlending(GfxDevice& device);
    DeviceStateGLES& State() { return m_State; }
    static const TemporaryFolder& Home() { return *s_Home; }
    static const GLTestContext& Context() { return *s_Context; }

private:
    static inline std::unique_ptr<GLTestContext> s_Context;
    static inline std::unique_ptr<TemporaryFolder> s_Home;
    static inline bool s_HasContext = false;
    static inline int s_SurfaceSize = kTestSurfaceSize;

    GraphicsCaps m_SavedCaps;
    DeviceStateGLES m_State;
    DeviceStateGLES* m_SavedState = nullptr;
    const GLFunctions* m_SavedFunctions = nullptr;
    std::optional<ScopedGLCallCheck> m_Calls;
};
