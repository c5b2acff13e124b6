#pragma once

// The process's command line and the two flags that make the player run unattended:
// "-batchmode" and "-automated". Flags are matched as "-" + name, ignoring ASCII case.
//
// Written on the main thread only (the platform's main calls SetupArgv once, early).

#include "Runtime/Core/Utilities/CoreString.h"

// Keeps the arguments as given (they must outlive every later query, as main's do) and
// sets the batch-mode and automated flags.
void SetupArgv(int argc, const char* const* argv);

// True when some argument equals "-" + name, ignoring ASCII case.
bool HasARGV(const char* name);
// True when the command line held "-batchmode".
bool IsBatchmode();
// True unless the command line held "-batchmode" or "-automated".
bool IsInteractiveMode();

// The arguments after the first "-" + name, up to the next argument that starts with "-";
// empty when the name is absent.
core::vector<core::string> GetValuesForARGV(const char* name);
// The first of those values, or an empty string.
core::string GetFirstValueForARGV(const char* name);
