#pragma once

// Installs the animation subsystem's classes in their class-table slots: Motion and
// RuntimeAnimatorController (both abstract: no factory) and AnimationClip. Main thread, before
// RegisterCoreClasses, like every owner of classes.

#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallAnimationClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kAnimationSubsystem;
