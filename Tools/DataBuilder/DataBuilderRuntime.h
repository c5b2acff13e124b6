#pragma once

// The engine's class start-up for the data builder and its tests: runtime start-up
// callbacks, the implementations of every class a description may name (the scene
// classes, the named objects and the tag manager, the player's managers, the graphics
// classes), class registration, the class tables, message numbering, the manager context
// and the class callbacks.
// StopDataBuilderRuntime runs the shutdown order. Both are one-way per process.
//
// A subsystem that adds classes with serialized state installs them here, so that the
// builder can author them.
void StartDataBuilderRuntime();
void StopDataBuilderRuntime();
