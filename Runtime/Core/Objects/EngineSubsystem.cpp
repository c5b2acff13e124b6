#include "Runtime/Core/Objects/EngineSubsystem.h"

void RunEngineSubsystemStep(EngineSubsystems subsystems, EngineSubsystemStep step)
{
    for (const EngineSubsystem& subsystem : subsystems)
    {
        if (subsystem.*step != nullptr)
            (subsystem.*step)();
    }
}
