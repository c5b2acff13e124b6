#pragma once

// Installs the implementations of GameObject, Component, Behaviour and Transform in their
// class-table slots: factories, and the class callbacks (the game-object class creates
// the active lists and, at cleanup, frees them and the message handler; the behaviour
// class creates and deletes the update managers). Call it on the main thread before
// RegisterCoreClasses, like every owner of classes.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallSceneClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kSceneGraphSubsystem;
