#pragma once

// The terrain's prototype records and their managed twins (classes without an engine object
// behind them). The managed fields are found by name the first time a class is met (again
// after a new domain); object references cross as wrappers one way and instance IDs the
// other, null and 0 for none. Records made from scripts keep the native defaults of the
// fields the managed classes lack (the detail layers' light-map factor).

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

void DetailPrototypeToScript(const DetailPrototype& record, void* fields);
void DetailPrototypeFromScript(const void* fields, DetailPrototype& record);
void SplatPrototypeToScript(const SplatPrototype& record, void* fields);
void SplatPrototypeFromScript(const void* fields, SplatPrototype& record);
void TreePrototypeToScript(const TreePrototype& record, void* fields);
void TreePrototypeFromScript(const void* fields, TreePrototype& record);

// A new managed array of the records, or null (after an error) when the engine assembly lacks
// the class or one of its fields. A null array sets no records; a null element raises the
// null-reference exception "(null)" before anything changes.
ScriptingArrayPtr DetailPrototypesToScript(const dynamic_array<DetailPrototype>& records);
void DetailPrototypesFromScript(ScriptingArrayPtr array, dynamic_array<DetailPrototype>& records);
ScriptingArrayPtr SplatPrototypesToScript(const dynamic_array<SplatPrototype>& records);
void SplatPrototypesFromScript(ScriptingArrayPtr array, dynamic_array<SplatPrototype>& records);
ScriptingArrayPtr TreePrototypesToScript(const dynamic_array<TreePrototype>& records);
void TreePrototypesFromScript(ScriptingArrayPtr array, dynamic_array<TreePrototype>& records);
