#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/EngineSubsystem.h"

namespace
{
std::vector<std::string> g_Steps;

template <char Row, char Step> void Record()
{
    g_Steps.push_back(std::string(1, Row) + Step);
}

TEST(EngineSubsystem, AStepRunsItsColumnOfEveryRowInRowOrderAndSkipsEmptyEntries)
{
    constexpr EngineSubsystem kRows[] = {
        {.name = "a", .install = &Record<'a', 'i'>, .cleanupEngine = &Record<'a', 'c'>},
        {.name = "b", .startEngine = &Record<'b', 's'>},
        {.name = "c", .install = &Record<'c', 'i'>, .cleanupEngine = &Record<'c', 'c'>},
    };
    const struct
    {
        EngineSubsystemStep step;
        std::vector<std::string> ran;
    } cases[] = {
        {&EngineSubsystem::install, {"ai", "ci"}},
        {&EngineSubsystem::startEngine, {"bs"}},
        {&EngineSubsystem::startGraphics, {}},
        // Clean-up runs in row order too.
        {&EngineSubsystem::cleanupEngine, {"ac", "cc"}},
    };
    for (const auto& c : cases)
    {
        g_Steps.clear();
        RunEngineSubsystemStep(kRows, c.step);
        EXPECT_EQ(g_Steps, c.ran);
    }
}
} // namespace
