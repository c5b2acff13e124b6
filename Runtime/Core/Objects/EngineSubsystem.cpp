#include "Runtime/Core/Objects/EngineSubsystem.h"

#include <algorithm>

namespace
{
// Depth first over the needs: a row joins after all of its needs joined. The tables are
// small (tens of rows), so membership is a linear search.
void AddWithNeeds(const EngineSubsystem* row, std::vector<const EngineSubsystem*>& added)
{
    if (std::find(added.begin(), added.end(), row) != added.end())
        return;
    for (const EngineSubsystem* need : row->needs)
        AddWithNeeds(need, added);
    added.push_back(row);
}
} // namespace

std::vector<EngineSubsystem> ResolveEngineSubsystems(EngineSubsystemRows wanted)
{
    std::vector<const EngineSubsystem*> added;
    for (const EngineSubsystem* row : wanted)
        AddWithNeeds(row, added);
    std::vector<EngineSubsystem> rows;
    rows.reserve(added.size());
    for (const EngineSubsystem* row : added)
        rows.push_back(*row);
    return rows;
}

void RunEngineSubsystemStep(EngineSubsystems subsystems, EngineSubsystemStep step)
{
    for (const EngineSubsystem& subsystem : subsystems)
    {
        if (subsystem.*step != nullptr)
            (subsystem.*step)();
    }
}
