#pragma once

// Managers of the context classes whose real managers live in the subsystems above the
// player managers: each stores nothing and records its post-loads ("PostLoad <class> <mode>").

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"

std::vector<std::string>& StandInEvents();

template <class Base, int32_t ClassIDValue> class StandInManager : public Base
{
public:
    explicit StandInManager(MemoryLabel label) : Base(label) {}
    int32_t GetClassID() const override { return ClassIDValue; }
    void PostLoad(int32_t mode) override
    {
        StandInEvents().push_back("PostLoad " + std::string(ClassIDToString(ClassIDValue)) + " " +
                                  std::to_string(mode));
    }
};

// Every context class but the time, input and delayed-call managers and the navigation
// classes; the settings managers stand in too, so that a file holds nothing of theirs.
void InstallStandInManagerClasses();
// While set, the ResourceManager's factory makes nothing, as for a class without one.
void SetResourceManagerFactoryFails(bool fails);
