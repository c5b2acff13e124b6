#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

void AddGraphicsScriptBindings()
{
    AddCameraInternalCalls();
    AddCombineInstanceInternalCalls();
    AddComputeInternalCalls();
    AddDisplayInternalCalls();
    AddGLInternalCalls();
    AddGraphicsClassInternalCalls();
    AddLightInternalCalls();
    AddLineRendererInternalCalls();
    AddMaterialInternalCalls();
    AddMaterialPropertyBlockInternalCalls();
    AddMeshInternalCalls();
    AddOcclusionInternalCalls();
    AddProceduralMaterialInternalCalls();
    AddRendererInternalCalls();
    AddRenderTextureInternalCalls();
    AddScreenInternalCalls();
    AddDeviceSettingsInternalCalls();
    AddSettingsInternalCalls();
    AddShaderInternalCalls();
    AddSkinnedMeshRendererInternalCalls();
    AddSpriteInternalCalls();
    AddTextMeshInternalCalls();
    AddFontInternalCalls();
    AddTextureInternalCalls();
    AddGraphicsValueLayouts();
}
