/*
 * Gives the engine one flat record of 129 pointer-sized slots, so that it reaches managed classes
 * and methods by field and not by a name search at each use. MonoManager::SetupCommonClasses has
 * the record filled once the assemblies are loaded, then acts on a few entries itself. The entries
 * belong to loaded images, so the manager clears the record when it is constructed, on a reload
 * before it drops the images, and again if the engine assembly fails to load. A change to the
 * slots has to keep the count below and the order of the lookups in step.
 */
#pragma once

// The managed classes and methods the engine needs by identity: script base classes, value
// types of engine events, coroutine types, attribute classes and the managed entry points
// the engine calls. Filled after every assembly load, all null before; callers test an
// entry for null before using it (a missing optional class switches its feature off).

#include <cstddef>

#include "Runtime/Mono/ScriptingTypes.h"

// The functions below take the manager by reference only, so its name is enough here and this
// header does not pull in MonoManager.h.
class MonoManager;

// The fields are the table's slots in order; engine code reads them by name.
struct CommonScriptingClasses
{
    ScriptingClassPtr monoBehaviour;
    ScriptingClassPtr component;
    ScriptingClassPtr scriptableObject;
    ScriptingClassPtr vector2;
    ScriptingClassPtr vector3;
    ScriptingClassPtr vector4;
    ScriptingClassPtr rect;
    ScriptingClassPtr rectOffset;
    ScriptingClassPtr quaternion;
    ScriptingClassPtr matrix4x4;
    ScriptingClassPtr bounds;
    ScriptingClassPtr resolution;
    ScriptingClassPtr particle;
    ScriptingClassPtr color;
    ScriptingClassPtr color32;
    ScriptingClassPtr raycastHit;
    ScriptingClassPtr raycastHit2D;
    ScriptingClassPtr animationState;
    ScriptingClassPtr collider;
    ScriptingClassPtr camera;
    ScriptingClassPtr renderTexture;
    ScriptingClassPtr layerMask;
    ScriptingClassPtr serializeField;
    ScriptingClassPtr systemEnum;
    ScriptingClassPtr iEnumerator;
    ScriptingClassPtr systemObject;
    ScriptingClassPtr intPtr;
    ScriptingClassPtr uInt16;
    ScriptingClassPtr uInt32;
    ScriptingClassPtr int16;
    ScriptingClassPtr multicastDelegate;
    ScriptingClassPtr byteClass;
    ScriptingClassPtr int32;
    ScriptingClassPtr string;
    ScriptingClassPtr floatSingle;
    ScriptingClassPtr floatDouble;
    ScriptingClassPtr waitForSeconds;
    ScriptingClassPtr waitForFixedUpdate;
    ScriptingClassPtr waitForEndOfFrame;
    ScriptingClassPtr characterInfo;
    // Method slots stand between class slots, so the kind of an entry follows from its field type
    // and not from its position in the table.
    ScriptingMethodPtr fontInvokeTextureRebuildCallback;
    ScriptingClassPtr assetBundleCreateRequest;
    ScriptingClassPtr www;
    ScriptingClassPtr mesh;
    ScriptingClassPtr coroutine;
    ScriptingClassPtr collision;
    ScriptingClassPtr contactPoint;
    ScriptingClassPtr controllerColliderHit;
    ScriptingClassPtr collision2D;
    ScriptingClassPtr contactPoint2D;
    ScriptingClassPtr event;
    ScriptingClassPtr engineObject;
    ScriptingClassPtr hideInInspector;
    ScriptingClassPtr serializePrivateVariables;
    ScriptingClassPtr iSerializationCallbackReceiver;
    ScriptingMethodPtr beforeSerialize;
    ScriptingMethodPtr afterDeserialize;
    ScriptingClassPtr rpc;
    ScriptingClassPtr hostData;
    ScriptingClassPtr bitStream;
    ScriptingClassPtr networkPlayer;
    ScriptingClassPtr networkViewID;
    ScriptingClassPtr networkMessageInfo;
    ScriptingClassPtr guiStyle;
    ScriptingClassPtr textGenerator;
    ScriptingClassPtr animationCurve;
    ScriptingClassPtr keyframe;
    ScriptingClassPtr boneWeight;
    ScriptingMethodPtr invokeMember;
    ScriptingMethodPtr invokeStatic;
    ScriptingMethodPtr checkIsEditorScript;
    // Doubles as a switch: SetupCommonClasses turns the script stack-trace hook on when this entry
    // is found and off when it is null.
    ScriptingMethodPtr extractStackTrace;
    ScriptingMethodPtr extractStringFromException;
    // Called by PostprocessStackTrace with the stack text and a bool; while it is null that
    // function makes no call and returns an empty text.
    ScriptingMethodPtr postprocessStacktrace;
    ScriptingMethodPtr iEnumeratorMoveNext;
    ScriptingMethodPtr callLogCallback;
    ScriptingMethodPtr iEnumeratorGetCurrent;
    ScriptingMethodPtr iDisposableDispose;
    ScriptingMethodPtr getRequiredComponents;
    ScriptingMethodPtr getParentTypeDisallowingMultipleInclusion;
    ScriptingMethodPtr beginGUI;
    ScriptingMethodPtr endGUI;
    ScriptingMethodPtr callGUIWindowDelegate;
    ScriptingClassPtr terrain;
    ScriptingClassPtr detailPrototype;
    ScriptingClassPtr treePrototype;
    ScriptingClassPtr treeInstance;
    ScriptingClassPtr splatPrototype;
    ScriptingClassPtr animationEvent;
    ScriptingClassPtr assetBundleRequest;
    ScriptingClassPtr resourceRequest;
    ScriptingClassPtr asyncOperation;
    ScriptingClassPtr cacheIndex;
    ScriptingClassPtr cachedFile;
    ScriptingClassPtr guiEvent;
    ScriptingClassPtr imageEffectOpaque;
    ScriptingClassPtr imageEffectTransformsToLDR;
    ScriptingMethodPtr makeMasterEventCurrent;
    ScriptingMethodPtr doSendMouseEvents;
    // Called by SetupCommonClasses straight after the table is filled, with the base path ending
    // in a slash. A null entry skips the call.
    ScriptingMethodPtr setProjectFolder;
    // These two hold no typed entry but keep their places, so the later fields stay at their slot
    // numbers. Counted from zero, monoBehaviour is slot 0, this is slot 100 and gradient is slot
    // 102.
    void* reserved100;
    void* reserved101;
    ScriptingClassPtr gradient;
    ScriptingClassPtr gradientColorKey;
    ScriptingClassPtr gradientAlphaKey;
    ScriptingClassPtr proceduralPropertyDescription;
    ScriptingClassPtr animatorStateInfo;
    ScriptingClassPtr animatorTransitionInfo;
    ScriptingClassPtr animationInfo;
    ScriptingClassPtr floatSingleArray;
    ScriptingClassPtr skeletonBone;
    ScriptingClassPtr humanBone;
    ScriptingClassPtr uiVertex;
    ScriptingClassPtr uiCharInfo;
    ScriptingClassPtr uiLineInfo;
    ScriptingClassPtr gameCenterPlatform;
    ScriptingClassPtr gcScoreData;
    ScriptingClassPtr gcAchievementData;
    ScriptingClassPtr gcAchievementDescriptionData;
    ScriptingClassPtr gcUserProfileData;
    ScriptingClassPtr webCamDevice;
    ScriptingClassPtr display;
    ScriptingMethodPtr recreateDisplayList;
    ScriptingMethodPtr fireDisplaysUpdated;
    ScriptingClassPtr adBannerView;
    ScriptingClassPtr adInterstitialAd;
    ScriptingMethodPtr fireBannerWasClicked;
    ScriptingMethodPtr fireBannerWasLoaded;
    ScriptingMethodPtr fireInterstitialWasLoaded;
};

// Counts the two reserved slots as well. It has to change together with the struct whenever a
// field is added or removed.
constexpr size_t kCommonScriptingClassesSlotCount = 129;
// Holds only while each field is exactly one pointer wide and there is no padding: with 8-byte
// pointers the record is 129 * 8 = 1032 bytes. One more pointer field gives 1040 and stops the
// build until the count is raised. Two fields that swap places keep the size, so the check does
// not notice a changed order.
static_assert(sizeof(CommonScriptingClasses) == kCommonScriptingClassesSlotCount * sizeof(void*));

// Looks every slot up in order. Each missing required entry is reported once, as
// "Unable to find type [%s]%s.%s" or "Unable to find method %s in [%s]%s.%s".
void FillCommonScriptingClasses(CommonScriptingClasses& record, MonoManager& manager);
// Brings the record back to the state in which the callers' null tests switch features off. It has
// to run before the images go away, or the slots would keep pointing at classes and methods of the
// old load.
void ClearCommonScriptingClasses(CommonScriptingClasses& record);

// Lookups through the manager's registries that report a missing entry.
ScriptingClassPtr GetRequiredScriptingType(MonoManager& manager, const char* assemblyName,
                                           const char* nameSpace, const char* name);
// Names a method by its class and its own name only, with no parameter list, so an overload cannot
// be chosen through this call.
ScriptingMethodPtr GetRequiredScriptingMethod(MonoManager& manager, const char* assemblyName,
                                              const char* nameSpace, const char* className,
                                              const char* methodName);
