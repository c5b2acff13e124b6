#pragma once

// What the raw OpenGL ES peers of the sprite-fill benchmarks share: a program of the
// attributes the engine binds, and a frame of indexed quads drawn with blending from
// vertices written into one buffer each frame, ended with glFinish so the driver's fill is
// inside the time.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"

// Links a program from the two sources with the engine's attribute slots: 0 the position,
// 1 the colour, 3 the first texture coordinate.
inline GLuint CompileRawProgram(const char* vertex, const char* fragment)
{
    const GLFunctions& gl = GL();
    const GLuint program = gl.glCreateProgram();
    for (const auto& [type, text] :
         {std::pair{GLenum(GL_VERTEX_SHADER), vertex}, {GLenum(GL_FRAGMENT_SHADER), fragment}})
    {
        const GLuint shader = gl.glCreateShader(type);
        gl.glShaderSource(shader, 1, &text, nullptr);
        gl.glCompileShader(shader);
        gl.glAttachShader(program, shader);
        gl.glDeleteShader(shader);
    }
    gl.glBindAttribLocation(program, 0, "_glesVertex");
    gl.glBindAttribLocation(program, 1, "_glesColor");
    gl.glBindAttribLocation(program, 3, "_glesMultiTexCoord0");
    gl.glLinkProgram(program);
    return program;
}

// Each iteration re-specifies the vertex buffer from `vertices` (positions at byte 0,
// normalised byte colours at byte 12 of each `stride`-byte vertex), as the engine's dynamic
// buffers are written, and draws every index at once, blended, on a width x height viewport.
inline void FillQuadsEachFrame(benchmark::State& state, const void* vertices, size_t vertexBytes,
                               GLsizei stride, const std::vector<uint16_t>& indices, int width, int height)
{
    const GLFunctions& gl = GL();
    GLuint buffers[2] = {};
    gl.glGenBuffers(2, buffers);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glViewport(0, 0, width, height);
    for (auto _ : state)
    {
        gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), vertices, GL_STREAM_DRAW);
        gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        gl.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                 reinterpret_cast<const void*>(uintptr_t(12)));
        gl.glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        gl.glFinish();
    }
    gl.glDeleteBuffers(2, buffers);
}
