#include "Runtime/Player/Engine/BundleCompatibility.h"

#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Player/BuildSettings.h"

namespace
{
uint32_t BuildRuntimeClassHash(int32_t classID)
{
    // Before the global managers are read there is no build, and no hash to fail a check.
    const BuildSettings* settings = TryGetBuildSettings();
    return settings != nullptr ? settings->GetRuntimeClassHash(classID) : 0u;
}

constexpr AssetBundleBuildHooks kBuildHooks{.runtimeClassHash = &BuildRuntimeClassHash};
} // namespace

void InstallBundleCompatibility()
{
    HookSlot<AssetBundleBuildHooks>::Install(kBuildHooks);
}
