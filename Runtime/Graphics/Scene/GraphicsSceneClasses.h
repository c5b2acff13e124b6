#pragma once

// Fills in the class-registry slot of SceneSettings: its factory, and the class init and
// cleanup callbacks that create and destroy the renderer scene; and installs the reload of
// the textures, shaders and render textures after a lost rendering context
// (GraphicsResourceReloadHooks). Main thread, before RegisterCoreClasses, once per process.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallGraphicsSceneClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kGraphicsSceneSubsystem;
