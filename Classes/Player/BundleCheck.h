#pragma once

// The check of a bundle's files before the engine starts on them: a game cannot run on a
// file cut short or damaged (its interface, its scripts, its built-in resources), and the
// engine alone would start on what it could read and log the same failure each time it asks
// again. Main thread, before the engine starts.

#include "Runtime/Core/Utilities/CoreString.h"

// True when every serialized file directly in <bundle>/Data (resource images aside) opens
// and every script assembly in <bundle>/Data/Managed passes the assembly check; otherwise
// false, after one error naming the first damaged file and what is wrong with it. Folders
// and files that are missing are not this check's to report.
bool CheckBundleFiles(const core::string& bundle);
