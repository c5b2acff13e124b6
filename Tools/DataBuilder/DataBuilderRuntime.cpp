#include "Tools/DataBuilder/DataBuilderRuntime.h"

#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/Engine/EngineSubsystems.h"

void StartDataBuilderRuntime()
{
    // Every class the player installs, script assets, script behaviours and the scripting
    // host among them: they are built from their transfers alone, and the managed runtime
    // is never started here.
    StartObjectModel(GetEngineSubsystems());
    // Empty, as the player's before its resource file is registered: objects whose reset
    // looks for a built-in resource (a material's default shader) find none.
    CreateBuiltinResourceTables();
}

void StopDataBuilderRuntime()
{
    DestroyBuiltinResourceTables();
    ShutdownObjectModel();
}
