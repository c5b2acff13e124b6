#include "Runtime/Core/Objects/EngineModules.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistration.h"

namespace
{
// Main thread, start-up.
ModuleRecord g_ModuleRecords[kMaxModuleRecords];
int32_t g_ModuleRecordCount = 0;

template <EngineModule Module> void RegisterModuleClassesFromTable(void*)
{
    RegisterDescribedModuleClasses(Module);
}

void NoScriptBindings() {}

// Stands in for a module whose own start-up is not installed.
template <EngineModule Module> void StandInModuleStartup()
{
    AddModuleRecord(ModuleRecord{&RegisterModuleClassesFromTable<Module>, &NoScriptBindings});
}

EngineModuleStartup g_ModuleStartups[kEngineModuleCount] = {
    &StandInModuleStartup<kEngineModuleNavigation>, &StandInModuleStartup<kEngineModuleAnimation>,
    &StandInModuleStartup<kEngineModulePhysics>,    &StandInModuleStartup<kEngineModuleTerrain>,
    &StandInModuleStartup<kEngineModulePhysics2D>,  &StandInModuleStartup<kEngineModuleAudio>,
    &StandInModuleStartup<kEngineModuleUI>,
};
} // namespace

void AddModuleRecord(const ModuleRecord& record)
{
    VexelAssert(g_ModuleRecordCount < kMaxModuleRecords);
    if (g_ModuleRecordCount >= kMaxModuleRecords)
        return;
    g_ModuleRecords[g_ModuleRecordCount++] = record;
}

int32_t GetModuleRecordCount()
{
    return g_ModuleRecordCount;
}

void RegisterAllModules()
{
    for (EngineModuleStartup startup : g_ModuleStartups)
        startup();
}

void RunModuleClassRegistration(void* unused)
{
    if (g_ModuleRecordCount == 0)
        RegisterAllModules();
    for (int32_t i = 0; i < g_ModuleRecordCount; ++i)
    {
        if (g_ModuleRecords[i].registerClasses != nullptr)
            g_ModuleRecords[i].registerClasses(unused);
    }
}

void RunModuleScriptBindingHooks()
{
    if (g_ModuleRecordCount == 0)
        RegisterAllModules();
    for (int32_t i = 0; i < g_ModuleRecordCount; ++i)
    {
        if (g_ModuleRecords[i].scriptBindingHook != nullptr)
            g_ModuleRecords[i].scriptBindingHook();
    }
}

void InstallEngineModuleStartup(EngineModule module, EngineModuleStartup startup)
{
    VexelAssert(module >= 0 && module < kEngineModuleCount && startup != nullptr);
    if (module < 0 || module >= kEngineModuleCount || startup == nullptr)
        return;
    g_ModuleStartups[module] = startup;
}
