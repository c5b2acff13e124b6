#include "Runtime/GfxDevice/GLES/FFProgramCache.h"

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FFShaderGenerator.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslCompile.h"

namespace
{
constexpr uint64_t kKeySeed = 0x5f1e0a7c3b9d2e41ull;

// The key with only the fields the vertex text depends on.
FFProgramKey VertexShaderKey(const FFProgramKey& key)
{
    FFProgramKey shaderKey{};
    std::memcpy(shaderKey.texGen, key.texGen, sizeof(key.texGen));
    shaderKey.lightTypes = key.lightTypes;
    shaderKey.textureMatrixBits = key.textureMatrixBits;
    shaderKey.cubeMask = key.cubeMask;
    shaderKey.unitCount = key.unitCount;
    shaderKey.lightCount = key.lightCount;
    shaderKey.fogMode = key.fogMode;
    shaderKey.flags = key.flags;
    return shaderKey;
}

// The key with only the fields the fragment text depends on.
FFProgramKey FragmentShaderKey(const FFProgramKey& key)
{
    FFProgramKey shaderKey{};
    std::memcpy(shaderKey.colorCombiners, key.colorCombiners, sizeof(key.colorCombiners));
    std::memcpy(shaderKey.alphaCombiners, key.alphaCombiners, sizeof(key.alphaCombiners));
    std::memcpy(shaderKey.texGen, key.texGen, sizeof(key.texGen));
    shaderKey.cubeMask = key.cubeMask;
    shaderKey.unitCount = key.unitCount;
    shaderKey.fogMode = key.fogMode;
    shaderKey.alphaFunc = key.alphaFunc;
    return shaderKey;
}
} // namespace

size_t FFProgramCache::KeyHash::operator()(const FFProgramKey& key) const
{
    return static_cast<size_t>(MurmurHash64A(&key, sizeof(key), kKeySeed));
}

FFProgramCache::~FFProgramCache()
{
    Clear();
}

void FFProgramCache::Clear()
{
    for (auto& [key, program] : m_Programs)
        VEXEL_DELETE(program, kMemShader);
    for (auto& [key, shader] : m_VertexShaders)
        GL().glDeleteShader(shader);
    for (auto& [key, shader] : m_FragmentShaders)
        GL().glDeleteShader(shader);
    m_Programs.clear();
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
}

GLuint FFProgramCache::GetShader(const FFProgramKey& shaderKey, bool vertex)
{
    KeyMap<GLuint>& shaders = vertex ? m_VertexShaders : m_FragmentShaders;
    const auto found = shaders.find(shaderKey);
    if (found != shaders.end())
        return found->second;
    core::string text;
    if (vertex)
        GenerateFFVertexShader(text, shaderKey, m_Version);
    else
        GenerateFFFragmentShader(text, shaderKey, m_Version);
    const GLuint shader = GL().glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    CompileGlslShader(shader, vertex ? kGlslLogVertex : kGlslLogFragment, text.c_str());
    shaders.emplace(shaderKey, shader);
    return shader;
}

FFProgramGLES& FFProgramCache::GetProgram(const FFProgramKey& key)
{
    const auto found = m_Programs.find(key);
    if (found != m_Programs.end())
        return *found->second;
    const GLuint vertexShader = GetShader(VertexShaderKey(key), true);
    const GLuint fragmentShader = GetShader(FragmentShaderKey(key), false);
    FFProgramGLES* program = CreateFFProgram(vertexShader, fragmentShader);
    m_Programs.emplace(key, program);
    return *program;
}
