#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

void AddGraphicsScriptBindings()
{
    AddCameraInternalCalls();
    AddComputeInternalCalls();
    AddLightInternalCalls();
    AddMaterialInternalCalls();
    AddMaterialPropertyBlockInternalCalls();
    AddShaderInternalCalls();
    AddGraphicsValueLayouts();
}
