#include "Runtime/GfxDevice/GLES/ShaderBinaryCache.h"

#include <cstring>

#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr size_t kFormatBytes = 4;
// A program binary of the driver is a few hundred KiB at most.
constexpr int64_t kMaxBinaryFileSize = 64 * 1024 * 1024;

// Main thread. Kept to the end of the process, past the engine's memory clean-up.
core::string& CacheFolder()
{
    static NeverDestroyed<core::string> folder;
    return folder.Get();
}

void AppendHex(core::string& out, const uint8_t* bytes, size_t count)
{
    constexpr char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < count; ++i)
    {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
}

// Each text is preceded by its length, so no two different sets of texts hash one stream.
void AppendKeyPart(core::string& key, core::string_view text)
{
    const uint64_t length = text.size();
    key.append(reinterpret_cast<const char*>(&length), sizeof(length));
    key.append(text.data(), text.size());
}
} // namespace

bool InitShaderBinaryCache()
{
    const core::string& renderer = GetGraphicsCaps().rendererName;
    if (renderer.find("Immersion") != core::string::npos || renderer.find("GC1000") != core::string::npos)
        return false;
    const GlesExtensionEntryPoints& ext = GL().ext;
    if (ext.getProgramBinary == nullptr || ext.programBinary == nullptr)
        return false;
    GLint formats = 0;
    GL().glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    if (formats <= 0)
        return false;
    core::string folder = GetTemporaryCachePath() + "/VexelShaderCache/";
    if (!IsDirectoryCreated(folder))
        CreateDirectoryRecursive(folder);
    CacheFolder() = std::move(folder);
    return true;
}

void ClearShaderBinaryCache()
{
    const core::string& folder = CacheFolder();
    if (folder.empty())
        return;
    DeleteFileOrDirectory(folder);
    CreateDirectoryRecursive(folder);
}

const core::string& GetShaderBinaryCacheFolder()
{
    return CacheFolder();
}

core::string GetShaderBinaryCachePath(core::string_view vertexText, core::string_view fragmentText,
                                      int fogMode)
{
    const core::string& folder = CacheFolder();
    if (folder.empty())
        return core::string();
    const GraphicsCaps& caps = GetGraphicsCaps();
    core::string key;
    AppendKeyPart(key, caps.rendererName);
    AppendKeyPart(key, caps.versionString);
    AppendKeyPart(key, vertexText);
    AppendKeyPart(key, fragmentText);
    const int32_t mode = fogMode;
    key.append(reinterpret_cast<const char*>(&mode), sizeof(mode));
    uint8_t digest[16];
    ComputeMD5(key.data(), key.size(), digest);
    core::string path = folder;
    AppendHex(path, digest, sizeof(digest));
    return path;
}

bool LoadProgramBinary(GLuint program, const core::string& path)
{
    if (path.empty() || !IsFileCreated(path))
        return false;
    core::string data;
    // A file without at least one byte of binary after the format is treated as absent.
    if (!ReadFileToString(&data, path, kMaxBinaryFileSize) || data.size() <= kFormatBytes)
        return false;
    GLenum format = 0;
    std::memcpy(&format, data.data(), kFormatBytes);
    GL().ext.programBinary(program, format, data.data() + kFormatBytes,
                           static_cast<GLsizei>(data.size() - kFormatBytes));
    // A format the driver does not take (a damaged file, another driver's) leaves an error
    // behind that the next check would blame on whatever came after: it is taken here, and the
    // caller compiles the program from its source.
    if (const GLenum error = GL().glGetError(); error != GL_NO_ERROR)
    {
        LogString(Format("Shader binary '%s' was not accepted (format 0x%X, OpenGLES error 0x%04X): "
                         "compiling from source",
                         path.c_str(), format, error));
        return false;
    }
    GLint linked = GL_FALSE;
    GL().glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

void StoreProgramBinary(GLuint program, const core::string& path)
{
    if (path.empty())
        return;
    GLint length = 0;
    GL().glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    if (length <= 0)
        return;
    dynamic_array<uint8_t> data(kMemShader);
    data.resize_uninitialized(kFormatBytes + static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    GL().ext.getProgramBinary(program, length, &written, &format, data.data() + kFormatBytes);
    if (written <= 0 || written > length)
        return;
    std::memcpy(data.data(), &format, kFormatBytes);
    File file;
    if (file.Open(path, kFileModeWrite, kFileOptionSilent))
    {
        file.Write(data.data(), kFormatBytes + static_cast<size_t>(written));
        file.Close();
    }
}
