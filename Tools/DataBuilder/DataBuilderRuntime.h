#pragma once

// The engine's class start-up for the data builder and its tests: runtime start-up
// callbacks, the install column of the engine's subsystem table (the implementations of
// every class the player installs, so that a description may name any of them), class
// registration, the class tables, message numbering, the manager context and the class
// callbacks. StopDataBuilderRuntime runs the shutdown order. Both are one-way per process.
//
// A subsystem that adds classes with serialized state joins the engine's subsystem table
// (Runtime/Player/Engine/EngineSubsystems.cpp), and the builder can author them.
void StartDataBuilderRuntime();
void StopDataBuilderRuntime();
