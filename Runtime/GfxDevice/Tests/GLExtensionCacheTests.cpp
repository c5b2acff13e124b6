// The extension look-up on the driver's own string: Mesa's software renderer through a
// surfaceless EGL context with an RGBA8 configuration.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/Graphics/Textures/Image/Testing/GLTextureDecoder.h"

// One test in its own process: the string is fetched once per process.
TEST(IsGLExtensionSupported, FetchesTheCurrentContextsStringOnceAndKeepsIt)
{
    // Without a current context nothing is fetched, so a later context is still asked.
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_packed_depth_stencil"));
    {
        // The decoder's surfaceless context, current on this thread while it lives.
        GLTextureDecoder context;
        std::string error;
        if (!context.Initialize(error))
            GTEST_SKIP() << error;
        EXPECT_TRUE(IsGLExtensionSupported("GL_OES_packed_depth_stencil"));
        EXPECT_FALSE(IsGLExtensionSupported("GL_APPLE_framebuffer_multisample"));
        EXPECT_FALSE(IsGLExtensionSupported("GL_OES_packed_depth"));
    }
    // The context is gone, the kept copy answers.
    EXPECT_TRUE(IsGLExtensionSupported("GL_OES_packed_depth_stencil"));
    EXPECT_FALSE(IsGLExtensionSupported(nullptr));
}
