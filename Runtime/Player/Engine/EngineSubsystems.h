#pragma once

// The engine's one list of subsystems, in start-up order: one row each, naming what the
// subsystem adds at each step of the start and the shutdown (Runtime/Core/Objects/
// EngineSubsystem.h). The player's start-up and shutdown run its columns; the data builder
// runs its install column. A new subsystem joins the engine with one row here.
//
// Row order is start-up order and, for the clean-up columns, shutdown order too. The
// pending managers come first, so that every later row replaces the pending entry of a
// class it builds.
//
// The rows of the subsystems that programs below the player start too live with their
// subsystems (kCameraSubsystem beside InstallGraphicsClasses ...), each naming the rows it
// needs; this table lists them, every row after its needs, with the rows only the player runs.

#include "Runtime/Core/Objects/EngineSubsystem.h"

EngineSubsystems GetEngineSubsystems();
// The same rows as the subsystems publish them, for checks of their needs.
EngineSubsystemRows GetEngineSubsystemRows();
