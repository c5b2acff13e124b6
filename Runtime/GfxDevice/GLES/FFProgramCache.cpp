/*
 * Turns a fixed-function key into a linked program through two levels of lookup. A known key costs
 * one search of the program table. On a miss the key is cut down to a vertex key and a fragment
 * key, GetShader finds or compiles a shader for each, and the linked pair is stored under the full
 * key. The tables hold plain GL names and raw pointers, so Clear has to release what they refer
 * to.
 */
#include "Runtime/GfxDevice/GLES/FFProgramCache.h"

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FFShaderGenerator.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslCompile.h"

namespace
{
// The key with only the fields the vertex text depends on.
FFProgramKey VertexShaderKey(const FFProgramKey& key)
{
    // Zeroing first matters because the table compares keys with memcmp: fields not copied must be
    // equal. Two keys that differ just in combiners or alpha function then share one vertex
    // shader.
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
    // The flags and light fields stay zero, so a lit and an unlit key that otherwise match share
    // one fragment shader.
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

FFProgramCache::~FFProgramCache()
{
    Clear();
}

void FFProgramCache::Clear()
{
    // Programs go before their shaders, because GL keeps a deleted shader alive while it is still
    // attached to a program.
    for (const auto& entry : m_Programs.Entries())
        VEXEL_DELETE(entry.value, kMemShader);
    for (const auto& entry : m_VertexShaders.Entries())
        GL().glDeleteShader(entry.value);
    for (const auto& entry : m_FragmentShaders.Entries())
        GL().glDeleteShader(entry.value);
    m_Programs.Clear();
    m_VertexShaders.Clear();
    m_FragmentShaders.Clear();
}

GLuint FFProgramCache::GetShader(const FFProgramKey& shaderKey, bool vertex)
{
    FFKeyTable<GLuint>& shaders = vertex ? m_VertexShaders : m_FragmentShaders;
    if (const GLuint* found = shaders.Find(shaderKey))
        return *found;
    core::string text;
    if (vertex)
        GenerateFFVertexShader(text, shaderKey, m_Version);
    else
        GenerateFFFragmentShader(text, shaderKey, m_Version);
    const GLuint shader = GL().glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    CompileGlslShader(shader, vertex ? kGlslLogVertex : kGlslLogFragment, text.c_str());
    shaders.Add(shaderKey, shader);
    return shader;
}

FFProgramGLES& FFProgramCache::GetProgram(const FFProgramKey& key)
{
    // The table stores a pointer, so the returned reference stays valid when a later Add moves the
    // entries; Clear ends its life.
    if (FFProgramGLES* const* found = m_Programs.Find(key))
        return **found;
    const GLuint vertexShader = GetShader(VertexShaderKey(key), true);
    const GLuint fragmentShader = GetShader(FragmentShaderKey(key), false);
    FFProgramGLES* program = CreateFFProgram(vertexShader, fragmentShader);
    m_Programs.Add(key, program);
    return *program;
}
