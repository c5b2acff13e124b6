#pragma once

// Fills in the class-registry slots of the scene's lighting classes: the render settings
// (with its class init registering the old ambient field name), the lightmap settings, the
// light probes, the light probe group, the wind zone and the light (with its class init
// registering its transform-changed handler). The player calls it on the main thread before
// RegisterCoreClasses, after the pending managers' stand-ins.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallSceneLightingClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kSceneLightingSubsystem;
