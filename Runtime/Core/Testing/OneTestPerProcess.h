#pragma once

#include <gtest/gtest.h>

// Test executables that host the managed runtime register this environment: the runtime
// cannot be restarted, so a process runs exactly one test (ctest starts one per test).
class OneTestPerProcess : public testing::Environment
{
public:
    void SetUp() override
    {
        const int count = testing::UnitTest::GetInstance()->test_to_run_count();
        if (count > 1)
            GTEST_FAIL() << "These tests host the managed runtime: run one test per process (ctest does, or "
                            "pass --gtest_filter with one test); "
                         << count << " were selected.";
    }
};
