#pragma once

// For cases that start the engine, which is one-way per process: each runs in a child
// process of its own, which reports the first failed check on stderr and exits with 1.

#include <cstdio>
#include <cstdlib>

#define CHILD_CHECK(condition)                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #condition, __LINE__);                      \
            std::fflush(stderr);                                                                             \
            std::_Exit(1);                                                                                   \
        }                                                                                                    \
    } while (false)
