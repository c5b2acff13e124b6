/*
 * Connects the animation classes to the engine's class table and module start-up. The subsystem
 * row at the end holds two entry points: one installs the class implementations with their init
 * and cleanup hooks, the other installs a start-up function. When that function runs, it adds a
 * module record, whose callback registers the classes in the order of one constant array.
 */
#include "Runtime/Animation/AnimationClasses.h"

#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationBindingRegistry.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
// Fills in nothing but the size, so the class gets no init or cleanup hook from here.
template <class T> ClassImplementation AbstractClass()
{
    ClassImplementation implementation;
    implementation.size = static_cast<int32_t>(sizeof(T));
    return implementation;
}
} // namespace

void InstallAnimationClasses()
{
    ClassImplementation animation = LabelConstructedClass<Animation>();
    animation.init = &Animation::InitializeClass;
    animation.cleanup = &Animation::CleanupClass;
    InstallClassImplementation(ClassID::Animation, animation);
    InstallClassImplementation(ClassID::Motion, AbstractClass<Motion>());
    InstallClassImplementation(ClassID::RuntimeAnimatorController,
                               AbstractClass<RuntimeAnimatorController>());
    ClassImplementation clip = LabelConstructedClass<AnimationClip>();
    clip.init = []
    {
        AnimationClip::InitializeClass();
        // Links clips to legacy playback: from here on a changed or dying clip reports to its
        // states through this callback.
        AnimationClip::SetClipModifiedCallback(&AnimationState::OnAnimationClipChanged);
    };
    clip.cleanup = []
    {
        // The callback goes first, so a clip destroyed later finds null and skips the call. The
        // binder and the field tables are cleaned up after that.
        AnimationClip::SetClipModifiedCallback(nullptr);
        CleanupCurveBinder();
        GetAnimationBindingRegistry().ClearFieldTables();
    };
    InstallClassImplementation(ClassID::AnimationClip, clip);
    ClassImplementation controller = LabelConstructedClass<AnimatorController>();
    controller.init = &AnimatorController::InitializeClass;
    InstallClassImplementation(ClassID::AnimatorController, controller);
    ClassImplementation overrideController = LabelConstructedClass<AnimatorOverrideController>();
    overrideController.init = &AnimatorOverrideController::InitializeClass;
    InstallClassImplementation(ClassID::AnimatorOverrideController, overrideController);
    InstallClassImplementation(ClassID::Avatar, LabelConstructedClass<Avatar>());
}

namespace
{
// The module's own registration order.
constexpr int32_t kAnimationModuleClassOrder[] = {ClassID::Animation,
                                                  ClassID::AnimationClip,
                                                  ClassID::RuntimeAnimatorController,
                                                  ClassID::AnimatorController,
                                                  ClassID::Animator,
                                                  ClassID::Avatar,
                                                  ClassID::Motion,
                                                  ClassID::AnimatorOverrideController};

// Walks the array front to back, so its order is the registration order. It includes Animator,
// which InstallAnimationClasses does not install. The unnamed parameter is there for the
// callback's signature.
void RegisterAnimationClasses(void*)
{
    for (int32_t classID : kAnimationModuleClassOrder)
        RegisterDescribedModuleClass(classID);
}

void NoAnimationScriptBindings() {}
} // namespace

// The span refers to an array with static storage, so it stays valid for the whole run.
std::span<const int32_t> GetAnimationModuleClassOrder()
{
    return kAnimationModuleClassOrder;
}

void RegisterAnimationModule()
{
    AddModuleRecord(ModuleRecord{&RegisterAnimationClasses, &NoAnimationScriptBindings});
}

// Only hands over the function; the module record is added when RegisterAnimationModule is called.
void InstallAnimationModuleStartup()
{
    InstallEngineModuleStartup(kEngineModuleAnimation, &RegisterAnimationModule);
}

namespace
{
constexpr const EngineSubsystem* kAnimationSubsystemNeeds[] = {&kNamedObjectsSubsystem,
                                                               &kPlayerManagersSubsystem};
} // namespace

// constinit makes the compiler reject an initialiser that needs run-time work, so the row is
// complete before any dynamic initialiser could read it. The extern declaration in the header
// gives this const object external linkage.
constinit const EngineSubsystem kAnimationSubsystem = {.name = "Animation",
                                                       .needs = kAnimationSubsystemNeeds,
                                                       .startModule = &InstallAnimationModuleStartup,
                                                       .install = &InstallAnimationClasses};
