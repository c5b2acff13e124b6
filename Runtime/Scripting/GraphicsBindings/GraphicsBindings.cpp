#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

void AddGraphicsScriptBindings()
{
    AddCameraInternalCalls();
    AddCombineInstanceInternalCalls();
    AddComputeInternalCalls();
    AddGLInternalCalls();
    AddGraphicsClassInternalCalls();
    AddLightInternalCalls();
    AddMaterialInternalCalls();
    AddMaterialPropertyBlockInternalCalls();
    AddMeshInternalCalls();
    AddRendererInternalCalls();
    AddScreenInternalCalls();
    AddDeviceSettingsInternalCalls();
    AddShaderInternalCalls();
    AddSpriteInternalCalls();
    AddTextMeshInternalCalls();
    AddTextureInternalCalls();
    AddGraphicsValueLayouts();
}
