#pragma once

// What the benchmarks that draw a camera's scene from scripts on the OpenGL ES 3.0 device
// share: a context of the program's size with the device's capabilities and GLSL programs,
// the device current, the camera's scene with the caller's rows over a screen of that size,
// the built-in resource tables, the global property sheet and a script mapper in the manager
// context. The caller then adds its bindings and starts the managed runtime.

#include <string>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Loading/BuiltinResources.h"

// False with the context's error when no context of that size can be made. One-way per
// process, like the scene runtime it starts.
inline bool StartGLES30CameraScene(GLTestContext& context, int width, int height, EngineSubsystemRows rows,
                                   std::string& error)
{
    if (!context.Create(3, width, height, error))
        return false;
    InitGraphicsCapsGLES30(GetGraphicsCaps());
    InstallGlslProgramHooks();
    SetGfxDevice(CreateGfxDeviceGLES30());
    StartCameraDrawingScene(rows, nullptr, float(width), float(height));
    CreateBuiltinResourceTables();
    ShaderKit::CreateGlobalPropertySheet();
    SetManagerPtrInContext(kScriptMapperIndex,
                           CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
    return true;
}
