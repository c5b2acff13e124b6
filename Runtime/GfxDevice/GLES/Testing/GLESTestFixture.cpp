#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"

#include <string>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCache.h"

namespace
{
constexpr int kTestSurfaceSize = 64;
} // namespace

void GLESContextTest::SetUpTestSuite()
{
    s_Home = std::make_unique<TemporaryFolder>("vexel-gles-test");
    SetPlatformHomeFolder(s_Home->Path());
    s_Context = std::make_unique<GLTestContext>();
    std::string error;
    s_HasContext = s_Context->Create(2, kTestSurfaceSize, kTestSurfaceSize, error);
    if (!s_HasContext)
        GTEST_LOG_(WARNING) << "no OpenGL ES context: " << error;
}

void GLESContextTest::TearDownTestSuite()
{
    s_Context.reset();
    SetPlatformHomeFolder("");
    s_Home.reset();
}

void GLESContextTest::SetUp()
{
    if (!s_HasContext)
        GTEST_SKIP() << "no OpenGL ES context";
    m_SavedCaps = GetGraphicsCaps();
    m_SavedFunctions = GetCurrentGLFunctions();
    {
        // The fill's console report, once per test, is no news.
        LogCapture quiet;
        InitGraphicsCapsGLES20(GetGraphicsCaps());
    }
    m_SavedState = GetCurrentDeviceStateGLES();
    SetCurrentDeviceStateGLES(&m_State);
    m_Calls.emplace();
}

void GLESContextTest::FillCapsForGLES30()
{
    m_Calls.reset();
    {
        LogCapture quiet;
        InitGraphicsCapsGLES30(GetGraphicsCaps());
    }
    m_Calls.emplace();
}

void GLESContextTest::TearDown()
{
    if (!s_HasContext)
        return;
    m_Calls.reset();
    SetCurrentDeviceStateGLES(m_SavedState);
    SetCurrentGLFunctions(m_SavedFunctions);
    GetGraphicsCaps() = m_SavedCaps;
    ClearShaderBinaryCache();
}
