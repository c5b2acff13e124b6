#pragma once

// What the benchmarks that draw through engine materials on the OpenGL ES 2.0 device share
// with their raw GL peers, beside the context of BenchmarkGLContext.h: the device with the global
// property sheet and a script mapper that material draws need, and shader compiles for the raw
// peers.

#include <string>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"

#include "BenchmarkGLContext.h"

inline GLuint CompileShaderText(const GLFunctions& gl, GLenum kind, const std::string& text)
{
    const GLuint shader = gl.glCreateShader(kind);
    const char* source = text.c_str();
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

// The device current for the scope, with the global property sheet and a script mapper in
// the manager context; the error shader's form made by the draws goes with it.
class MaterialDrawingDevice
{
public:
    MaterialDrawingDevice() : m_Device(CreateGfxDeviceGLES20())
    {
        SetGfxDevice(m_Device);
        ShaderKit::CreateGlobalPropertySheet();
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
    }
    ~MaterialDrawingDevice()
    {
        Shader::DestroyErrorShaderForm();
        DeleteObject(m_Mapper);
        SetManagerPtrInContext(kScriptMapperIndex, nullptr);
        ShaderKit::ReleaseGlobalPropertySheet();
        SetGfxDevice(nullptr);
        VEXEL_DELETE(m_Device, kMemGfxDevice);
    }
    MaterialDrawingDevice(const MaterialDrawingDevice&) = delete;
    MaterialDrawingDevice& operator=(const MaterialDrawingDevice&) = delete;

    GfxDevice& Device() { return *m_Device; }

private:
    GfxDevice* m_Device;
    ScriptMapper* m_Mapper = nullptr;
};
