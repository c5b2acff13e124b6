#pragma once

// A check inside the child process of a death test (EXPECT_EXIT), where a failed gtest
// expectation is not reported: the first failed check names itself on stderr and ends the
// child with status 1, which the parent's expected status then reports.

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
