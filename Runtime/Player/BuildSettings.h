#pragma once

// The global manager that describes the build the player runs. Read from "mainData" with
// the other global managers; until then the manager context holds none.

#include "Runtime/Core/Objects/Managers/GameManager.h"

class BuildSettings : public GlobalGameManager
{
public:
    explicit BuildSettings(MemoryLabel label) : GlobalGameManager(label) {}

    int32_t GetClassID() const override { return ClassID::BuildSettings; }
};

// The manager at manager-context index 10; it must exist.
BuildSettings& GetBuildSettings();
// The same, or null while no build settings were read.
BuildSettings* TryGetBuildSettings();
