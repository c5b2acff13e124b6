#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLExtensions.h"

TEST(GLExtensions, ANameCountsOnlyAsAWholeEntryOfTheList)
{
    SetGLExtensionString("GL_OES_depth24 GL_EXT_discard_framebuffer GL_OES_packed_depth_stencil");
    struct Case
    {
        const char* name;
        bool supported;
    };
    for (const Case& c : {Case{"GL_OES_depth24", true},
                          {"GL_EXT_discard_framebuffer", true},
                          {"GL_OES_packed_depth_stencil", true},
                          {"GL_OES_depth", false},
                          {"depth24", false},
                          {"GL_EXT_discard_framebuffer GL_OES", false},
                          {"", false},
                          {"GL_APPLE_framebuffer_multisample", false}})
        EXPECT_EQ(IsGLExtensionSupported(c.name), c.supported) << c.name;

    // A later entry is found past an earlier partial match.
    SetGLExtensionString("GL_OES_depth24 GL_OES_depth");
    EXPECT_TRUE(IsGLExtensionSupported("GL_OES_depth"));
    SetGLExtensionString("");
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_depth"));
}
