/*
 * Creates the OpenGL ES 2.0 device on a live context and checks what that leaves behind: filled
 * capabilities, the driver's table as the current one, and a device that can build a GLSL program
 * from a text with both sections.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"

namespace
{
class GfxDeviceGLESTest : public GLESContextTest
{
};

TEST_F(GfxDeviceGLESTest, MakingTheDeviceFillsTheCapsAndMakesGLSLPrograms)
{
    // Starts from another level, so that the 30 checked below can only come from making the
    // device.
    GetGraphicsCaps().shaderLevel = 20;
    GfxDevice* device = nullptr;
    {
        LogCapture quiet;
        device = CreateGfxDeviceGLES20();
    }
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(GetGraphicsCaps().shaderLevel, 30);
    EXPECT_EQ(GetCurrentGLFunctions(), &GetDriverGLFunctions());
    SetGfxDevice(device);
    GpuProgramCreationRecord record;
    GpuProgram* program =
        device->CreateGpuProgram("!!GLES#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                                 "void main() { gl_Position = _glesVertex; }\n#endif\n"
                                 "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n"
                                 "#endif\n",
                                 record);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(record.filled, 1);
    device->DestroyGpuProgram(program);
    // Unset before the delete, so the global device never points at freed memory. The program goes
    // first because destroying it needs the device.
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
}
} // namespace
