#pragma once

// The generated fixed-function shaders and programs of one device: vertex shaders keyed by
// the fields their text depends on (light types, texture-matrix bits, cube mask, counts, fog,
// flags and generation modes), fragment shaders likewise (cube mask, unit count, fog, alpha
// function, generation modes and combiners), programs by the whole key, so shaders are
// shared between programs. A text that fails to compile or link is cached as it is, so it is
// not tried again. Main thread, with the device's context current.

#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/GLES/FFKeyTable.h"

class FFProgramGLES;

class FFProgramCache
{
public:
    // `version`: the generated texts' version, 200 or 300.
    explicit FFProgramCache(int version) : m_Version(version) {}
    ~FFProgramCache();
    FFProgramCache(const FFProgramCache&) = delete;
    FFProgramCache& operator=(const FFProgramCache&) = delete;

    // The program of the key, generated and linked on first use.
    FFProgramGLES& GetProgram(const FFProgramKey& key);
    // Deletes every shader and program, on the context that made them.
    void Clear();

    size_t GetProgramCount() const { return m_Programs.Size(); }
    size_t GetVertexShaderCount() const { return m_VertexShaders.Size(); }
    size_t GetFragmentShaderCount() const { return m_FragmentShaders.Size(); }

private:
    GLuint GetShader(const FFProgramKey& shaderKey, bool vertex);

    const int m_Version;
    // Keyed by the whole key with the fields a text does not depend on cleared.
    FFKeyTable<GLuint> m_VertexShaders;
    FFKeyTable<GLuint> m_FragmentShaders;
    FFKeyTable<FFProgramGLES*> m_Programs;
};
