#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

void AddGraphicsScriptBindings()
{
    AddCameraInternalCalls();
    AddCombineInstanceInternalCalls();
    AddComputeInternalCalls();
    AddGLInternalCalls();
    AddLightInternalCalls();
    AddMaterialInternalCalls();
    AddMaterialPropertyBlockInternalCalls();
    AddMeshInternalCalls();
    AddRendererInternalCalls();
    AddScreenInternalCalls();
    AddShaderInternalCalls();
    AddSpriteInternalCalls();
    AddTextureInternalCalls();
    AddGraphicsValueLayouts();
}
