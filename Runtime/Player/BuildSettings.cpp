#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"

BuildSettings* TryGetBuildSettings()
{
    return static_cast<BuildSettings*>(GetManagerFromContext(kBuildSettingsIndex));
}

BuildSettings& GetBuildSettings()
{
    BuildSettings* settings = TryGetBuildSettings();
    VexelAssert(settings != nullptr);
    return *settings;
}
