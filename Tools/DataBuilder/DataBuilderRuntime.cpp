#include "Tools/DataBuilder/DataBuilderRuntime.h"

#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

void StartDataBuilderRuntime()
{
    RunInitCallbacks();
    InstallSceneClasses();
    InstallNamedClasses();
    InstallPlayerManagerClasses();
    InstallGraphicsClasses();
    // Script assets, script behaviours and the scripting host are built from their
    // transfers alone; the managed runtime is never started here.
    InstallMonoManagerClass();
    InstallScriptClasses();
    CompleteObjectModelStartup();
}

void StopDataBuilderRuntime()
{
    ShutdownObjectModel();
}
