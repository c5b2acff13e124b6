#include "Tools/DataBuilder/DataBuilderRuntime.h"

#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Player/Engine/EngineSubsystems.h"

void StartDataBuilderRuntime()
{
    // Every class the player installs, script assets, script behaviours and the scripting
    // host among them: they are built from their transfers alone, and the managed runtime
    // is never started here.
    StartObjectModel(GetEngineSubsystems());
}

void StopDataBuilderRuntime()
{
    ShutdownObjectModel();
}
