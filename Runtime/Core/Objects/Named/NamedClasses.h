#pragma once

// Installs the implementations of EditorExtension, NamedObject (abstract: no factory),
// TagManager and TextAsset in their class-table slots, and the tag-name lookup of the
// game-object queries.
// Call it on the main thread before RegisterCoreClasses, like every owner of classes.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallNamedClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kNamedObjectsSubsystem;
