#pragma once

// Prepares the process before the engine starts: routes console text to the system log
// as well when standard output is not a file.
void PrepareLaunchEnvironment();
