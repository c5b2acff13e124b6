#include "Runtime/Loading/LoadingClasses.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/ResourceManager.h"

void InstallLoadingClasses()
{
    InstallClassImplementation(ClassID::ResourceManager, LabelConstructedClass<ResourceManager>());
    InstallClassImplementation(ClassID::PreloadData, LabelConstructedClass<PreloadData>());
    InstallClassImplementation(ClassID::AssetBundle, LabelConstructedClass<AssetBundle>());
    InstallDiskCacheFileStreams();
}

namespace
{
constexpr const EngineSubsystem* kLoadingSubsystemNeeds[] = {&kSceneGraphSubsystem};
} // namespace

constinit const EngineSubsystem kLoadingSubsystem = {
    .name = "Loading", .needs = kLoadingSubsystemNeeds, .install = &InstallLoadingClasses};
