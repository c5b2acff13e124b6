// The rules of the engine's subsystem table, which the player's start-up and the data
// builder both run.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Player/Engine/EngineSubsystems.h"
#include "Runtime/Player/Engine/PendingManagers.h"

namespace
{
constexpr EngineSubsystemStep kSteps[] = {
    &EngineSubsystem::startModule,   &EngineSubsystem::install,       &EngineSubsystem::addScriptBindings,
    &EngineSubsystem::startEngine,   &EngineSubsystem::startGraphics, &EngineSubsystem::releaseObjects,
    &EngineSubsystem::cleanupEngine, &EngineSubsystem::finalCleanup,
};

TEST(EngineSubsystems, EachSubsystemHasOneNamedRowThatTakesPartInTheEngine)
{
    std::set<std::string> names;
    for (const EngineSubsystem& subsystem : GetEngineSubsystems())
    {
        ASSERT_NE(subsystem.name, nullptr);
        EXPECT_TRUE(names.insert(subsystem.name).second) << subsystem.name << " has two rows";
        bool takesPart = false;
        for (const EngineSubsystemStep step : kSteps)
            takesPart = takesPart || subsystem.*step != nullptr;
        EXPECT_TRUE(takesPart) << subsystem.name << " has no step";
    }
}

TEST(EngineSubsystems, ThePendingManagersAreInstalledBeforeEveryOtherClass)
{
    for (const EngineSubsystem& subsystem : GetEngineSubsystems())
    {
        if (subsystem.install == nullptr)
            continue;
        EXPECT_EQ(subsystem.install, &InstallPendingManagerClasses) << subsystem.name << " installs first";
        return;
    }
    FAIL() << "no row installs classes";
}

// A program below the player starts the rows it asks for in the order their needs give; that
// is the table's order only if the table lists every need, and before the rows needing it.
TEST(EngineSubsystems, EveryRowsNeedsAreRowsOfTheTableListedBeforeIt)
{
    const EngineSubsystemRows rows = GetEngineSubsystemRows();
    std::vector<const EngineSubsystem*> listed;
    for (const EngineSubsystem* row : rows)
    {
        for (const EngineSubsystem* need : row->needs)
            EXPECT_NE(std::find(listed.begin(), listed.end(), need), listed.end())
                << row->name << " needs " << need->name << ", which the table does not list before it";
        listed.push_back(row);
    }
    // The steps run over the same rows in the same order.
    const EngineSubsystems copies = GetEngineSubsystems();
    ASSERT_EQ(copies.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_STREQ(copies[i].name, rows[i]->name);
}

// Resolving the whole table gives the table back: its order is the one its needs allow.
TEST(EngineSubsystems, ResolvingTheTablesRowsKeepsTheTablesOrder)
{
    const EngineSubsystemRows rows = GetEngineSubsystemRows();
    const std::vector<EngineSubsystem> resolved = ResolveEngineSubsystems(rows);
    ASSERT_EQ(resolved.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_STREQ(resolved[i].name, rows[i]->name);
}
} // namespace
