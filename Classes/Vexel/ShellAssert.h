#pragma once

// The platform's assertion handler for the shell's programming errors: the message on
// standard error, then the process stops (SIGABRT).

[[noreturn]] void ShellAssertionFailed(const char* message);

#define ShellAssert(condition, message)                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            ShellAssertionFailed(message);                                                                   \
    } while (false)
