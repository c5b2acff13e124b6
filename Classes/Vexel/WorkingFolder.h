#pragma once

// Folders given on a command line are relative to the working folder; the engine resolves
// relative paths against its data folder, so the shell makes them absolute first.

#include "Runtime/Core/Utilities/CoreString.h"

// The folder itself when absolute, else the working folder joined with it (unchanged when the
// working folder cannot be read).
core::string AbsoluteFromWorkingFolder(const core::string& folder);
