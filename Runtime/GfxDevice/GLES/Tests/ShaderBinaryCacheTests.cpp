/*
 * Checks the on-disk cache of program binaries by building one program repeatedly and counting the
 * compile and program-binary calls. Build makes the program from scratch; CacheFiles finds the
 * file it left, which the tests then delete, shorten or corrupt before building again. Two
 * compiles mean the source was used, none means the binary was loaded. A bad file may cost a
 * recompile, but the build still has to succeed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCache.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"

namespace
{
const char* const kProgram = "#ifdef VERTEX\n"
                             "attribute vec4 _glesVertex;\n"
                             "void main() { gl_Position = _glesVertex; }\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "uniform lowp vec4 tint;\n"
                             "void main() { gl_FragColor = tint; }\n"
                             "#endif\n";

class ShaderBinaryCacheTest : public GLESContextTest
{
protected:
    // directory_iterator throws when the folder does not exist, so call this after a build, which
    // stores its file there.
    std::vector<std::string> CacheFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(GetShaderBinaryCacheFolder().c_str()))
            files.push_back(entry.path().string());
        return files;
    }
    // The record and the program are gone when this returns, so what a later build finds again is
    // the file on disk.
    bool Build()
    {
        GpuProgramCreationRecord record;
        return GlslGpuProgramGLES(kProgram, record).IsSupported();
    }
};

TEST_F(ShaderBinaryCacheTest, TheFolderIsUnderTheTemporaryCachePath)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasBinaryShaderCache);
    EXPECT_EQ(std::string(GetShaderBinaryCacheFolder().c_str()),
              Home().Path() + "/Library/Caches/VexelShaderCache/");
    const core::string path = GetShaderBinaryCachePath("vertex", "fragment", 0);
    const std::string name = std::string(path.c_str()).substr(GetShaderBinaryCacheFolder().size());
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Every input changes the name.
    EXPECT_NE(GetShaderBinaryCachePath("vertex", "fragment", 1), path);
    // The two texts joined are the same as before, so the split between vertex and fragment must
    // count towards the name.
    EXPECT_NE(GetShaderBinaryCachePath("vertexfragment", "", 0), path);
    // The renderer name enters the file name, so a binary from another driver is not picked up.
    GetGraphicsCaps().rendererName = "another driver";
    EXPECT_NE(GetShaderBinaryCachePath("vertex", "fragment", 0), path);
}

TEST_F(ShaderBinaryCacheTest, ASecondBuildLoadsTheBinaryInsteadOfCompiling)
{
    ASSERT_TRUE(Build());
    EXPECT_EQ(Calls().Count(kGLFunction_glCompileShader), 2);
    ASSERT_EQ(CacheFiles().size(), 1u);
    Calls().ResetCounts();
    ASSERT_TRUE(Build());
    EXPECT_EQ(Calls().Count(kGLFunction_glCompileShader), 0);
    EXPECT_EQ(Calls().Count(kGLFunction_programBinary), 1);

    ClearShaderBinaryCache();
    EXPECT_TRUE(CacheFiles().empty());
    Calls().ResetCounts();
    ASSERT_TRUE(Build());
    EXPECT_EQ(Calls().Count(kGLFunction_glCompileShader), 2);
}

TEST_F(ShaderBinaryCacheTest, ShortOrBrokenFilesFallBackToCompiling)
{
    ASSERT_TRUE(Build());
    const std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    core::string original;
    ASSERT_TRUE(ReadFileToString(&original, files[0].c_str(), INT64_MAX));
    // The file starts with a four-byte format. Lengths 0, 3 and 4 leave no binary after it, so the
    // driver is not asked; 10 leaves 6 bytes, which it is given and refuses. Each turn cuts from
    // the saved original, whatever the previous build left in the file.
    for (const size_t length : {size_t{0}, size_t{3}, size_t{4}, size_t{10}})
    {
        ASSERT_TRUE(WriteBytesToFile(original.data(), length, files[0].c_str()));
        Calls().ResetCounts();
        EXPECT_TRUE(Build()) << length;
        EXPECT_EQ(Calls().Count(kGLFunction_glCompileShader), 2) << length;
        EXPECT_EQ(Calls().Count(kGLFunction_programBinary), length > 4 ? 1 : 0) << length;
    }
}
TEST_F(ShaderBinaryCacheTest, ABinaryOfAFormatTheDriverRefusesIsCompiledFromSource)
{
    ASSERT_TRUE(Build());
    const std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    core::string bytes;
    ASSERT_TRUE(ReadFileToString(&bytes, files[0].c_str(), INT64_MAX));
    const uint32_t badFormat = 0xdeadbeef;
    // Overwrites the four-byte format at the start and leaves the binary behind it as it was.
    std::memcpy(bytes.data(), &badFormat, sizeof(badFormat));
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), files[0].c_str()));
    Calls().ResetCounts();
    // The refusal is left for the loader to read, as the driver leaves it; unread, it would
    // stay behind for whatever GL call is checked next.
    Calls().ExpectGLErrorForCaller(GL_INVALID_ENUM);
    LogCapture capture;
    EXPECT_TRUE(Build());
    EXPECT_EQ(Calls().Count(kGLFunction_programBinary), 1);
    EXPECT_EQ(Calls().Count(kGLFunction_glCompileShader), 2);
    // Zero pending means the queued error was raised; the next check shows that the loader read it
    // and left none over.
    EXPECT_EQ(Calls().PendingExpectedErrors(), 0);
    EXPECT_EQ(GL().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // 0x0500 in the text is GL_INVALID_ENUM, the error queued above.
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Shader binary '" + files[0] +
                                       "' was not accepted (format 0xDEADBEEF, OpenGLES error "
                                       "0x0500): compiling from source"});
}
} // namespace
