#pragma once

// The engine's fixed knowledge of how built-in component classes relate on one game
// object: the classes a component needs beside it (requirements), the classes it may never
// share a game object with (conflicts), and the classes a game object may hold more than
// once. Everything is keyed by class ID and holds exact class IDs; callers test components
// against the lists with the registry's derivation test, so an abstract class in a list
// covers every class derived from it.
//
// The storage is created empty by a start-up hook and destroyed by the matching shutdown
// hook. The contents are built from class names on the first query after the class
// registry is complete (InitializeClassTables), once per start-up: inheritance is expanded
// then, so a query is one indexed read. A query before the registry is complete answers as
// if the table were empty and builds nothing. Names that are not registered are skipped.
// No lock: the object model's add and remove checks call it from the main thread only.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

// Ascending class IDs, without duplicates.
using ComponentClassList = dynamic_array<int32_t>;

// The classes a component of this class requires; empty when none. The reference stays
// valid until shutdown.
const ComponentClassList& FindRequiredComponentClasses(int32_t classID);
// The classes a component of this class conflicts with; empty when none.
const ComponentClassList& FindConflictingComponentClasses(int32_t classID);
// True when this exact class may appear several times on one game object (not inherited).
bool AllowsMultipleComponentsOfClass(int32_t classID);
