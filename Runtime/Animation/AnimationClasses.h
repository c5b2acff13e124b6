#pragma once

// Installs the animation subsystem's classes in their class-table slots: Motion and
// RuntimeAnimatorController (both abstract: no factory), AnimationClip, AnimatorController and the Animation component. Main
// thread, before RegisterCoreClasses, like every owner of classes.

#include <cstdint>
#include <span>

#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallAnimationClasses();

// The animation module: its record registers the class callbacks in the module's order
// (GetAnimationModuleClassOrder); the start-up is installed before the managed runtime starts.
void RegisterAnimationModule();
void InstallAnimationModuleStartup();
std::span<const int32_t> GetAnimationModuleClassOrder();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kAnimationSubsystem;
