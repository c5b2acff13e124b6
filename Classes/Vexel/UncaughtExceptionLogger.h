#pragma once

// Logs an exception that nothing caught before the process ends: its type, its message and
// the call stack go to the system log, then the handler that was installed before runs (the
// runtime's default one ends the process). Installed once, at launch.

void InstallUncaughtExceptionLogger();
// The installed handler: "Uncaught exception: <type>: <what>\n<stack>", then the previous
// handler, or abort when there was none. Does not return.
[[noreturn]] void LogUncaughtException();
