/*
 * Checks the matching rule of FindGLExtensionInString on lists written out by hand, so no GL
 * context is needed. A name matches when it is one complete space-separated entry. A prefix, a
 * suffix or a run of two entries does not match, and a null or empty name or list answers false.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLExtensions.h"

TEST(FindGLExtensionInString, ANameCountsOnlyAsAWholeEntryOfTheList)
{
    const char* const list = "GL_OES_depth24 GL_OES_depth_texture";
    struct Case
    {
        const char* name;
        bool found;
    };
    for (const Case& c : {Case{"GL_OES_depth24", true},
                          {"GL_OES_depth_texture", true},
                          {"GL_OES_depth", false},
                          {"depth_texture", false},
                          {"depth24", false},
                          {"GL_OES_depth24 GL_OES_depth_texture", false},
                          {"a b", false},
                          {"", false},
                          {nullptr, false}})
        EXPECT_EQ(FindGLExtensionInString(list, c.name), c.found) << (c.name != nullptr ? c.name : "null");
    EXPECT_FALSE(FindGLExtensionInString(nullptr, "GL_OES_depth24"));
    EXPECT_FALSE(FindGLExtensionInString("", "GL_OES_depth24"));
}

TEST(FindGLExtensionInString, EveryOccurrenceIsWeighedNotOnlyTheFirst)
{
    // A later entry is found past earlier partial matches.
    EXPECT_TRUE(FindGLExtensionInString("GL_OES_depth24 GL_OES_depth", "GL_OES_depth"));
    // The name is met at offset 0, where more text follows it, and at 12, where text stands before
    // it; the third, at 25, has a space on both sides and counts.
    EXPECT_TRUE(FindGLExtensionInString("GL_OES_depthGL_OES_depth GL_OES_depth ", "GL_OES_depth"));
    // Two names run together are one entry, neither of them.
    EXPECT_FALSE(FindGLExtensionInString("GL_OES_depthGL_OES_depth", "GL_OES_depth"));
    EXPECT_FALSE(FindGLExtensionInString("XGL_OES_depth GL_OES_depthX", "GL_OES_depth"));
}
