#pragma once

// Two registries for tools that read data by name: old type names that may stand for newer
// ones, and fields that were renamed. The binary reader never consults them (data are read
// by position). Filled on the main thread during start-up, freed at runtime shutdown.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// Kept in C-string order of the old name; duplicates are kept in the order added.
void AddTypeNameConversion(const char* oldTypeName, const char* newTypeName);
// The engine's own conversions; run when the persistent manager is constructed.
void RegisterTypeNameConversions();
// Records that data stored under oldFieldName in className belongs to newFieldName.
void RegisterRenamedField(const char* className, const char* oldFieldName, const char* newFieldName);

// The new names of an old type name, in order.
core::vector<core::string> GetTypeNameConversions(const char* oldTypeName);
// The old names of a field, in C-string order; empty when none was registered.
core::vector<core::string> GetRenamedFieldOldNames(const char* className, const char* newFieldName);
// Empties both registries (the persistent manager's destruction).
void ClearTransferNameConversions();
