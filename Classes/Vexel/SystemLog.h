#pragma once

// The system log, where the shell sends what the device's own log would record: console
// lines when standard output is not a file, uncaught exceptions, the module registration.
// syslog(3) by default; the environment variable VEXEL_SYSLOG redirects it: "stderr" to
// standard error, "file:<path>" appended to that file (tests read it there). Any thread.

#include <cstdarg>

void WriteSystemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteSystemLogV(const char* format, va_list args);
