/*
 * Links a vertex and a fragment shader into a program object and later feeds it values.
 * CreateFFProgram does the one-time work: attribute slots, link, uniform discovery, sampler units
 * and buffer sizing. ApplyFFProgram then reuses the same value buffer at each call, gathering into
 * it before sending.
 */
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"

#include <cstdio>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslAttributes.h"
#include "Runtime/GfxDevice/GLES/GlslCompile.h"
#include "Runtime/GfxDevice/GLES/GlslUniforms.h"

FFProgramGLES::~FFProgramGLES()
{
    if (m_Program != 0)
        GL().glDeleteProgram(m_Program);
}

FFProgramGLES* CreateFFProgram(GLuint vertexShader, GLuint fragmentShader)
{
    FFProgramGLES* program = VEXEL_NEW(FFProgramGLES, kMemShader);
    const GLFunctions& gl = GL();
    const GLuint name = gl.glCreateProgram();
    // Attribute locations take effect at link time, so they are bound before LinkGlslProgram.
    BindConventionAttributes(name);
    gl.glAttachShader(name, vertexShader);
    gl.glAttachShader(name, fragmentShader);
    if (!LinkGlslProgram(name))
    {
        // m_Program is still 0 here, which makes ApplyFFProgram return early and the destructor
        // skip its delete.
        gl.glDeleteProgram(name);
        return program;
    }
    program->m_Program = name;
    BindUniformsAndBlocks(name, program->m_Params, false, nullptr);
    for (int unit = 0; unit < kMaxFFTextureUnits; ++unit)
    {
        char sampler[16];
        std::snprintf(sampler, sizeof(sampler), "u_sampler%d", unit);
        const GLint location = gl.glGetUniformLocation(name, sampler);
        // The location is -1 for a sampler the linked program does not use, such as u_sampler5
        // with two units.
        if (location != -1)
            gl.glUniform1i(location, unit);
    }
    program->m_Params.MakeReady();
    AllocateUniformCache(program->m_Cache, program->m_Params, -1, -1);
    // The size comes from the parameters gathered above, and ApplyFFProgram passes this buffer's
    // bounds to PrepareValues.
    program->m_Values.resize_initialized(static_cast<size_t>(program->m_Params.GetValuesSize()), 0);
    return program;
}

void ApplyFFProgram(FFProgramGLES& program, const GpuProgramValueSource& values)
{
    if (program.m_Program == 0)
        return;
    UseProgram(program.m_Program);
    uint8_t* base = program.m_Values.data();
    const uint8_t* end = base + program.m_Values.size();
    program.m_Params.PrepareValues(values, base, base, end, nullptr, nullptr);
    SetBuiltinUniforms(program.m_Cache, program.m_Params, base, nullptr);
}
