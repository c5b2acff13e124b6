#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"

#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
void LoadDriverFunctions(bool gles30)
{
    GLFunctions& table = GetDriverGLFunctions();
    LoadGLCoreFunctions(table, &GetGLProcAddress);
    const auto* extensions = reinterpret_cast<const char*>(table.glGetString(GL_EXTENSIONS));
    SetGLExtensionString(extensions != nullptr ? extensions : "");
    if (gles30)
        LoadGLES30EntryPoints(table.ext, &GetGLProcAddress);
    else
        LoadGLExtensionEntryPoints(table.ext, &GetGLProcAddress);
    SetCurrentGLFunctions(&table);
}
} // namespace

void InitGraphicsCapsGLES20(GraphicsCaps&)
{
    LoadDriverFunctions(false);
}

void InitGraphicsCapsGLES30(GraphicsCaps&)
{
    LoadDriverFunctions(true);
}
