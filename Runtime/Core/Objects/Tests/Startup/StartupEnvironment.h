#pragma once

// What the start-up sequence of the test environment recorded.

#include <string>
#include <vector>

struct StartupRecord
{
    // Every message logged from class registration to the built message tables.
    std::vector<std::string> log;
    std::vector<int> initOrder;
    std::vector<int> postInitOrder;
    std::vector<std::string> moduleEvents;
    // Receivers and messages seen by the handlers registered at start-up.
    std::vector<std::string> messageCalls;
};

StartupRecord& GetStartupRecord();

// The class whose implementation the environment installs: objects of it can be created
// through the registry.
constexpr int kCreatableClassID = 49; // TextAsset
