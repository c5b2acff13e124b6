#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

void AddGraphicsScriptBindings()
{
    AddCameraInternalCalls();
    AddCombineInstanceInternalCalls();
    AddComputeInternalCalls();
    AddLightInternalCalls();
    AddMaterialInternalCalls();
    AddMaterialPropertyBlockInternalCalls();
    AddMeshInternalCalls();
    AddRendererInternalCalls();
    AddShaderInternalCalls();
    AddSpriteInternalCalls();
    AddTextureInternalCalls();
    AddGraphicsValueLayouts();
}
