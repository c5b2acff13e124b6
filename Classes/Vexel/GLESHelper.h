#pragma once

// The shell's check after each of its GL calls: a pending GL error is printed as
// "OpenGLES error 0x%04X in %s:%i\n" with the file and line of the call, and otherwise
// ignored. Main thread, with a context current.

void CheckGLESError(const char* file, int line);

// Runs the GL call, then the check at the call's place.
#define GLESCHK(call)                                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        call;                                                                                                \
        CheckGLESError(__FILE__, __LINE__);                                                                  \
    } while (0)
