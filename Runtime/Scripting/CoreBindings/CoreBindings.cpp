/*
 * Gathers the binding tables of the core script API into one function and describes two engine
 * subsystems as constant rows. The first row carries both that function and the installer of the
 * 2D collision hooks; the second has only an installer, for the coroutines' wait on a download.
 * The WWW calls themselves are registered with the first row's tables.
 */
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

// Each call hands over one source file's table. A new table becomes visible to scripts through
// this function only once its call is added here.
void AddCoreScriptBindings()
{
    AddApplicationInternalCalls();
    AddAssetBundleInternalCalls();
    AddAsyncOperationInternalCalls();
    AddBehaviourInternalCalls();
    AddBoundsInternalCalls();
    AddComponentInternalCalls();
    AddDebugInternalCalls();
    AddGameObjectInternalCalls();
    AddHandheldInternalCalls();
    AddAdvertisementInternalCalls();
    AddGameCenterInternalCalls();
    AddInputInternalCalls();
    AddIPhoneInternalCalls();
    AddLayerMaskInternalCalls();
    AddMathfInternalCalls();
    AddMatrix4x4InternalCalls();
    AddNotificationInternalCalls();
    AddObjectInternalCalls();
    AddPhysicsInternalCalls();
    AddPhysics2DInternalCalls();
    AddPlayerPrefsInternalCalls();
    AddQuaternionInternalCalls();
    AddRandomInternalCalls();
    AddResourcesInternalCalls();
    AddTimeInternalCalls();
    AddTouchScreenKeyboardInternalCalls();
    AddTransformInternalCalls();
    AddUnhandledExceptionHandlerInternalCalls();
    AddVector3InternalCalls();
    AddWeakListenerBindingsInternalCalls();
    AddWWWInternalCalls();
    AddCachingInternalCalls();
    AddAnimationInfoInternalCalls();
    AddCrashReportInternalCalls();
    AddGizmosInternalCalls();
    AddProfilerInternalCalls();
    AddSystemInfoInternalCalls();
}

// constinit makes the compiler fill the row in, so code running during static initialisation can
// already read it.
constinit const EngineSubsystem kCoreScriptBindingsSubsystem = {.name = "Core script bindings",
                                                                .install = &InstallPhysics2DScriptHooks,
                                                                .addScriptBindings = &AddCoreScriptBindings};
// Names no addScriptBindings, which leaves that member at its default value.
constinit const EngineSubsystem kWWWScriptHooksSubsystem = {.name = "WWW script hooks",
                                                            .install = &InstallWWWScriptHooks};
