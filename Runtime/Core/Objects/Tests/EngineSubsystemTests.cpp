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

// A small graph: d needs b and c, b and c need a, e needs nothing.
constexpr EngineSubsystem kA = {.name = "a"};
constexpr const EngineSubsystem* kNeedsA[] = {&kA};
constexpr EngineSubsystem kB = {.name = "b", .needs = kNeedsA};
constexpr EngineSubsystem kC = {.name = "c", .needs = kNeedsA};
constexpr const EngineSubsystem* kNeedsCB[] = {&kC, &kB};
constexpr EngineSubsystem kD = {.name = "d", .needs = kNeedsCB};
constexpr EngineSubsystem kE = {.name = "e"};

TEST(EngineSubsystem, ResolvingRowsAddsTheirNeedsOnceAndEachRowAfterItsNeeds)
{
    const struct
    {
        std::vector<const EngineSubsystem*> wanted;
        std::vector<std::string> rows;
    } cases[] = {
        {{}, {}},
        {{&kA}, {"a"}},
        {{&kB}, {"a", "b"}},
        // Needs in the order their row lists them; a need shared by two rows joins once.
        {{&kD}, {"a", "c", "b", "d"}},
        // Rows asked for keep the order asked where no need orders them.
        {{&kE, &kB}, {"e", "a", "b"}},
        {{&kB, &kE}, {"a", "b", "e"}},
        // A row asked for after a row that needed it, or twice, is not added again.
        {{&kD, &kA, &kD}, {"a", "c", "b", "d"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> names;
        for (const EngineSubsystem& row : ResolveEngineSubsystems(c.wanted))
            names.emplace_back(row.name);
        EXPECT_EQ(names, c.rows);
    }
}

TEST(EngineSubsystem, AResolvedRowKeepsItsColumns)
{
    constexpr EngineSubsystem kRow = {.name = "r", .needs = kNeedsA, .install = &Record<'r', 'i'>};
    const EngineSubsystem* wanted[] = {&kRow};
    g_Steps.clear();
    RunEngineSubsystemStep(ResolveEngineSubsystems(wanted), &EngineSubsystem::install);
    EXPECT_EQ(g_Steps, std::vector<std::string>{"ri"});
}
} // namespace
