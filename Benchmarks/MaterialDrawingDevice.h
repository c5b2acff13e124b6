#pragma once

// What the benchmarks that draw through engine materials on the OpenGL ES 2.0 device share
// with their raw GL peers: the test context of a given size, the device with the global
// property sheet and a script mapper that material draws need, shader compiles for the raw
// peers, and the manual time of one iteration.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

inline double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// False, with the benchmark skipped, when no context of that size can be made.
inline bool CreateBenchmarkContext(benchmark::State& state, GLTestContext& context, int width, int height)
{
    std::string error;
    if (context.Create(2, width, height, error))
    {
        // The raw peers call GL through the table in use, which no device may have made
        // current yet (benchmarks can run in any order): the driver's is made current here.
        InitGraphicsCapsGLES20(GetGraphicsCaps());
        return true;
    }
    state.SkipWithError(error.c_str());
    return false;
}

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
