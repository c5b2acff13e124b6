/*
 * Tests how GL entry points are looked up and how the fixture's checking table behaves, on a live
 * context. Lookups are compared with dlsym and with the extension list, while GL() goes through
 * the table that counts calls and reads errors, with Calls() holding its counts and expectations.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GLExtensions.h"

namespace
{
class GLFunctionsTest : public GLESContextTest
{
};

TEST_F(GLFunctionsTest, CoreFunctionsComeFromTheOwnImageAndSuffixedOnesFromEGL)
{
    EXPECT_EQ(GetGLProcAddress("glClear"), dlsym(RTLD_DEFAULT, "glClear"));
    // Exported by no library: found only through EGL, for an extension in the list.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "glDiscardFramebufferEXT"), nullptr);
    // Needed for the next check: without the extension in the list, null would be the right
    // answer.
    ASSERT_TRUE(IsGLExtensionSupported("GL_EXT_discard_framebuffer"));
    EXPECT_NE(GetGLProcAddress("glDiscardFramebufferEXT"), nullptr);
    EXPECT_NE(GetGLProcAddress("glMapBufferOES"), nullptr);
    // EGL answers a stub for any name: names of absent extensions, or of none, stay null.
    EXPECT_EQ(GetGLProcAddress("glResolveMultisampleFramebufferAPPLE"), nullptr);
    // A real name with one more suffix must not pass on the strength of the extension it begins
    // with.
    EXPECT_EQ(GetGLProcAddress("glDiscardFramebufferEXTKHR"), nullptr);
    EXPECT_EQ(GetGLProcAddress("glNoSuchFunction"), nullptr);
}

TEST_F(GLFunctionsTest, TheOpenGLES2TableTriesTheSuffixes)
{
    // Reads the driver's own table rather than the counting one behind GL().
    const GlesExtensionEntryPoints& ext = GetDriverGLFunctions().ext;
    EXPECT_NE(ext.discardFramebuffer, nullptr);
    EXPECT_NE(ext.mapBuffer, nullptr);
    EXPECT_NE(ext.programBinary, nullptr);
    EXPECT_NE(ext.debugMessageControl, nullptr);
    // Cleared on OpenGL ES 2.0: the multisample step fills them only for its extensions.
    EXPECT_EQ(ext.uniformBlockBinding, nullptr);
    EXPECT_EQ(ext.renderbufferStorageMultisample, nullptr);
    EXPECT_EQ(ext.pushGroupMarker, nullptr);
}

TEST_F(GLFunctionsTest, TheCallCheckCountsCallsAndAcceptsOnlyDeclaredErrors)
{
    Calls().ResetCounts();
    GLint value = 0;
    GL().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    EXPECT_GT(value, 0);
    EXPECT_EQ(Calls().Count(kGLFunction_glGetIntegerv), 1);
    // Must come before the faulty call, because the wrapper reads the error as soon as that call
    // returns.
    Calls().ExpectGLError(GL_INVALID_ENUM);
    GL().glEnable(0x1234);
    EXPECT_EQ(Calls().PendingExpectedErrors(), 0);
    EXPECT_STREQ(GetGLFunctionName(kGLFunction_programBinary), "programBinary");
    EXPECT_STREQ(GetGLFunctionName(kGLFunction_glViewport), "glViewport");
}

TEST_F(GLFunctionsTest, AnErrorLeftForTheCallerIsAnsweredByItsNextGetErrorOnce)
{
    Calls().ExpectGLErrorForCaller(GL_INVALID_ENUM);
    GL().glEnable(0x1234);
    // Still 1 after the call: the error has moved from expected to held, and only the glGetError
    // below releases it.
    EXPECT_EQ(Calls().PendingExpectedErrors(), 1);
    EXPECT_EQ(GL().glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(GL().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Calls().PendingExpectedErrors(), 0);
}
} // namespace
