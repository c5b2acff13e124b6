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
    AddLensFlareInternalCalls();
    AddLightInternalCalls();
    AddLineRendererInternalCalls();
    AddParticleSystemInternalCalls();
    AddLODGroupInternalCalls();
    AddMaterialInternalCalls();
    AddMaterialPropertyBlockInternalCalls();
    AddMeshInternalCalls();
    AddOcclusionInternalCalls();
    AddProceduralMaterialInternalCalls();
    AddProjectorInternalCalls();
    AddRendererInternalCalls();
    AddRenderTextureInternalCalls();
    AddScreenInternalCalls();
    AddDeviceSettingsInternalCalls();
    AddSettingsInternalCalls();
    AddShaderInternalCalls();
    AddSkinnedMeshRendererInternalCalls();
    AddStaticBatchingInternalCalls();
    AddSpriteInternalCalls();
    AddTextMeshInternalCalls();
    AddFontInternalCalls();
    AddTextureInternalCalls();
    AddGraphicsValueLayouts();
}
