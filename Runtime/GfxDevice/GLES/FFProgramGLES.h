#pragma once

// One generated fixed-function program: linked at once from a vertex and a fragment shader
// of the device's caches (which keep them: the shaders are shared between programs), its
// uniforms learnt, "u_sampler0" ... "u_sampler7" on texture units 0-7. A failed link leaves
// GL name 0, and the program is kept as such. Main thread, with the context current.

#include <GLES2/gl2.h>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/UniformCache.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

class GpuProgramValueSource;

class FFProgramGLES
{
public:
    FFProgramGLES() = default;
    ~FFProgramGLES();
    FFProgramGLES(const FFProgramGLES&) = delete;
    FFProgramGLES& operator=(const FFProgramGLES&) = delete;

    GLuint GetGLProgram() const { return m_Program; }
    const GpuProgramParameters& GetParameters() const { return m_Params; }
    // The device sends the per-object scale vector through it.
    UniformCache& GetUniformCache() { return m_Cache; }

private:
    friend FFProgramGLES* CreateFFProgram(GLuint vertexShader, GLuint fragmentShader);
    friend void ApplyFFProgram(FFProgramGLES& program, const GpuProgramValueSource& values);

    UniformCache m_Cache;
    GLuint m_Program = 0;
    GpuProgramParameters m_Params;
    // The gathered values of one apply, sized once at link.
    dynamic_array<uint8_t> m_Values{kMemShader};
};

// Links a program of the two shaders (allocated under kMemShader; VEXEL_DELETE frees it).
FFProgramGLES* CreateFFProgram(GLuint vertexShader, GLuint fragmentShader);
// Makes the program current and sends its parameters' values from `values`; nothing for a
// program whose link failed.
void ApplyFFProgram(FFProgramGLES& program, const GpuProgramValueSource& values);
