#pragma once

// The object model's start-up and shutdown order for the programs that run it without the
// player (the data builder, tests, benchmarks). StartObjectModel runs the runtime's
// start-up callbacks, the start-module and install columns of the subsystems' rows in order, and then
// CompleteObjectModelStartup; a caller that installs its classes by itself runs the
// start-up callbacks and its installers first and then CompleteObjectModelStartup, which
// registers the classes, builds the class tables, numbers the messages, fills the manager
// context's class IDs, runs the classes' init and post-init callbacks and builds the
// message tables. ShutdownObjectModel frees the message list, runs the classes' cleanup
// callbacks and then the runtime's shutdown callbacks. The player runs the same steps
// split over its two engine starts. One-way per process.

#include "Runtime/Core/Objects/EngineSubsystem.h"

void StartObjectModel(EngineSubsystems subsystems);
void CompleteObjectModelStartup();
void ShutdownObjectModel();
