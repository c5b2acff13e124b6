#include "Runtime/Player/Engine/BundleCompatibility.h"

#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Player/BuildSettings.h"

void InstallBundleCompatibility()
{
    // Before the global managers are read there is no build, and no hash to fail a check.
    InstallRuntimeClassHashFunction(
        [](int32_t classID)
        {
            const BuildSettings* settings = TryGetBuildSettings();
            return settings != nullptr ? settings->GetRuntimeClassHash(classID) : 0u;
        });
}
