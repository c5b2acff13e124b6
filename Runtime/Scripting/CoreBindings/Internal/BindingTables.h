/*
 * Declares the entry points through which the binding files hand their tables of internal calls to
 * the scripting runtime. The adders take no arguments and return nothing, so the code that calls
 * them needs to know neither the tables nor the native functions behind them. One adder may cover
 * several managed classes: AddInputInternalCalls registers four tables, and
 * AddHandheldInternalCalls one table that serves two classes.
 */
#pragma once

// One adder per managed class family of the core script API, each in its class's binding
// file; AddCoreScriptBindings adds them all.

void AddAdvertisementInternalCalls();
void AddApplicationInternalCalls();
void AddAssetBundleInternalCalls();
void AddAsyncOperationInternalCalls();
void AddBehaviourInternalCalls();
void AddBoundsInternalCalls();
void AddComponentInternalCalls();
void AddDebugInternalCalls();
void AddGameCenterInternalCalls();
void AddGameObjectInternalCalls();
void AddHandheldInternalCalls();
void AddInputInternalCalls();
void AddIPhoneInternalCalls();
void AddLayerMaskInternalCalls();
void AddMathfInternalCalls();
void AddMatrix4x4InternalCalls();
void AddNotificationInternalCalls();
void AddObjectInternalCalls();
void AddPhysicsInternalCalls();
void AddPhysics2DInternalCalls();
void AddPlayerPrefsInternalCalls();
void AddQuaternionInternalCalls();
void AddRandomInternalCalls();
void AddResourcesInternalCalls();
void AddTimeInternalCalls();
void AddTouchScreenKeyboardInternalCalls();
void AddTransformInternalCalls();
void AddUnhandledExceptionHandlerInternalCalls();
void AddVector3InternalCalls();
void AddWeakListenerBindingsInternalCalls();
void AddWWWInternalCalls();
void AddCachingInternalCalls();
void AddAnimationInfoInternalCalls();
void AddCrashReportInternalCalls();
void AddGizmosInternalCalls();
void AddProfilerInternalCalls();
void AddSystemInfoInternalCalls();
