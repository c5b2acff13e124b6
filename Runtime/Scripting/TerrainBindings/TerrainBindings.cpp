#include "Runtime/Scripting/TerrainBindings/TerrainBindings.h"

#include "Runtime/Scripting/TerrainBindings/Internal/BindingTables.h"

void AddTerrainScriptBindings()
{
    AddTerrainDataInternalCalls();
    AddTreeInternalCalls();
    AddWindZoneInternalCalls();
    AddTerrainColliderInternalCalls();
    AddTerrainComponentInternalCalls();
    AddTerrainValueLayouts();
}
