// The rules of the engine's subsystem table, which the player's start-up and the data
// builder both run.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Player/Engine/EngineSubsystems.h"
#include "Runtime/Player/Engine/PendingManagers.h"

namespace
{
constexpr EngineSubsystemStep kSteps[] = {
    &EngineSubsystem::startModule,  &EngineSubsystem::install,       &EngineSubsystem::addScriptBindings,
    &EngineSubsystem::startEngine,  &EngineSubsystem::startGraphics, &EngineSubsystem::cleanupEngine,
    &EngineSubsystem::finalCleanup,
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
} // namespace
