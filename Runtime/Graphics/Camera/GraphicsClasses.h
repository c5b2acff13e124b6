#pragma once

// Fills in the class-registry slots of GraphicsSettings (its factory, and the class init and
// cleanup callbacks that create and destroy the render manager), Camera (its factory and
// the class init that registers its message handler and older field name), the scene's
// camera-held classes, and the hooks through which lower layers read the current camera.
// The player calls it on the main thread before RegisterCoreClasses.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallGraphicsClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kCameraSubsystem;
