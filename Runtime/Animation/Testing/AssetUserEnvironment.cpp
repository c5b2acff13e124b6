/*
 * Replaces the override controller's class with the counting user while the scene runtime starts,
 * and registers one handler that adds to a counter shared by all users.
 */
#include "Runtime/Animation/Testing/AssetUserEnvironment.h"

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

int AssetUser::s_Messages = 0;

namespace
{
const MessageIdentifier* g_Counted = nullptr;

void CountMessage(Object*, int32_t, MessageData&)
{
    ++AssetUser::s_Messages;
}

void InstallAssetUser()
{
    ClassImplementation user = LabelConstructedClass<AssetUser>();
    // The callback takes no arguments, so the message reaches it through g_Counted, which the
    // environment's constructor has set before SetUp.
    user.init = []
    { RegisterMessageCallback(ClassID::AnimatorOverrideController, *g_Counted, &CountMessage, 0); };
    InstallClassImplementation(ClassID::AnimatorOverrideController, user);
}

constexpr const EngineSubsystem* kAnimationRows[] = {&kAnimationSubsystem};
} // namespace

int32_t AssetUser::GetClassID() const
{
    return ClassID::AnimatorOverrideController;
}

AssetUserEnvironment::AssetUserEnvironment(const MessageIdentifier& counted)
{
    // Only the address is kept, so the identifier must outlive this environment.
    g_Counted = &counted;
}

void AssetUserEnvironment::SetUp()
{
    StartSceneRuntime(kAnimationRows, &InstallAssetUser);
}

void AssetUserEnvironment::TearDown()
{
    StopSceneRuntime();
}
