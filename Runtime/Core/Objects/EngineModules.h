#pragma once

// The table of engine modules. Each feature module's start-up adds one record; through the
// records the modules register their classes after the core classes, in a fixed order.
// Filled and read on the main thread during start-up.

#include <cstdint>

// The feature modules in start-up order.
enum EngineModule : int32_t
{
    kEngineModuleNavigation = 0,
    kEngineModuleAnimation,
    kEngineModulePhysics,
    kEngineModuleTerrain,
    kEngineModulePhysics2D,
    kEngineModuleAudio,
    kEngineModuleUI,
    kEngineModuleCount,
};

struct ModuleRecord
{
    // Registers the module's class callbacks; the argument is opaque and unused.
    void (*registerClasses)(void* unused) = nullptr;
    void (*scriptBindingHook)() = nullptr;
};

constexpr int32_t kMaxModuleRecords = 10;

// Appends the record. A full table keeps its records and asserts.
void AddModuleRecord(const ModuleRecord& record);
int32_t GetModuleRecordCount();
// Runs the start-up of the seven feature modules in EngineModule order.
void RegisterAllModules();
// With an empty table RegisterAllModules first; then every record's class registration in
// order (count re-read after each call). Called once, at the end of RegisterCoreClasses.
void RunModuleClassRegistration(void* unused);
// With an empty table RegisterAllModules first; then every record's script-binding hook.
void RunModuleScriptBindingHooks();

// A module's start-up: adds its module record (and may publish its module interface).
// Until a module's own start-up is installed, a stand-in adds a record whose class
// registration registers the module's classes from the class table with no-op callbacks
// and no factories. Install before RegisterCoreClasses runs.
using EngineModuleStartup = void (*)();
void InstallEngineModuleStartup(EngineModule module, EngineModuleStartup startup);
