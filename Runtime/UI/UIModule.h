#pragma once

// The canvas UI module: its start-up (module record, the re-parenting hooks of rect
// transforms) and the registration of its three classes. The frame reaches it through the
// player loop's canvas slots (CanvasManager.h).

#include "Runtime/Core/Objects/EngineSubsystem.h"

namespace UI
{
// Adds the module record and installs the rect transform's re-parenting hooks.
void RegisterUIModule();
// UIRenderer, RectTransform, Canvas, in that order.
void RegisterUIClasses(void* unused);
// Installs RegisterUIModule as the UI module's start-up.
void InstallUIModuleStartup();
} // namespace UI

// The module's row of the engine's table (its start-module column), with the rows it needs.
extern const EngineSubsystem kUISubsystem;
