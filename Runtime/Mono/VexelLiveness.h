#pragma once

// The liveness walk (module vexel_liveness): which managed objects of a class family are
// reachable from the managed statics of the script images and from given roots. The
// unused-asset collection asks it which engine-object wrappers scripts still reach.
//
// The walk reads the heap directly, so it runs with the world stopped (ScriptingWorldStop.h):
// create the state, then vexel_liveness_stop_world, whose walk function runs the passes;
// then destroy. Objects move between collections, so what a state has visited is only
// meaningful inside its one stopped world: a state stops the world once. Visited objects
// are kept in a set of the walk's own; object headers are never written (the collector
// keeps its own bits in them).
//
// Main thread.

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

struct VexelLivenessState;

// Receives up to 64 reported words: object pointers, bit 0 set for an instance of a
// report-tagged class. Called inside the stopped world, with its rules.
using VexelLivenessReport = void (*)(const uintptr_t* words, int32_t count, void* userData);

// Outside the stopped world: allocates the state with room for expectedObjects (raised to
// 1000) and notes the static storage of the scripting host's images (the core library's
// classes skipped). A null filter reports every visited object; otherwise instances of
// the filter class and its subclasses.
VexelLivenessState* vexel_liveness_create(ScriptingClassPtr filter, int32_t expectedObjects,
                                          VexelLivenessReport report, void* userData);
// Runs walk with the world stopped, once per state; false (logged) when it could not run.
bool vexel_liveness_stop_world(VexelLivenessState* state, void (*walk)(VexelLivenessState* state, void* data),
                               void* data);
// Inside the walk: one pass over the noted statics, then reports the objects newly found.
void vexel_liveness_from_statics(VexelLivenessState* state);
// Inside the walk: one pass over the root's fields and what they reach, then reports the
// objects newly found (never the root itself). A null root does nothing.
void vexel_liveness_from_root(ScriptingObjectPtr root, VexelLivenessState* state);
// Outside the stopped world: ends the state and every mark with it. Its mapped tables are
// kept (cleared) for the next state, so that a collection does not map and fault in
// megabytes of mark set every time.
void vexel_liveness_destroy(VexelLivenessState* state);

// From now on instances of the class (not of its subclasses) are reported tagged, whatever
// the filter. Main thread, outside the stopped world.
void vexel_class_set_report_tagged(ScriptingClassPtr klass);

// The class is abstract (type attribute 0x80).
bool vexel_class_is_abstract(ScriptingClassPtr klass);
// The class is an interface (type attribute 0x20) or stands for a generic parameter.
bool vexel_class_is_interface_or_generic_parameter(ScriptingClassPtr klass);
