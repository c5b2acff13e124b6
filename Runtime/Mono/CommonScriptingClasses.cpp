#include "Runtime/Mono/CommonScriptingClasses.h"

#include <cstring>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

namespace
{
enum SlotKind
{
    kRequiredClass,
    kOptionalClass,
    kRequiredMethod,
    kOptionalMethod,
    // GetEngineScriptingClass, which reports its own miss.
    kEngineClassByName,
    kClassInAnyAssembly,
    // The runtime's own class record.
    kRuntimeDefault,
    kEmpty,
};

struct Slot
{
    size_t offset;
    SlotKind kind;
    const char* assemblyName;
    const char* nameSpace;
    const char* className;
    const char* methodName;
};

const Slot kSlots[] = {
    {offsetof(CommonScriptingClasses, monoBehaviour), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "MonoBehaviour", nullptr},
    {offsetof(CommonScriptingClasses, component), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "Component", nullptr},
    {offsetof(CommonScriptingClasses, scriptableObject), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "ScriptableObject", nullptr},
    {offsetof(CommonScriptingClasses, vector2), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Vector2",
     nullptr},
    {offsetof(CommonScriptingClasses, vector3), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Vector3",
     nullptr},
    {offsetof(CommonScriptingClasses, vector4), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Vector4",
     nullptr},
    {offsetof(CommonScriptingClasses, rect), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Rect",
     nullptr},
    {offsetof(CommonScriptingClasses, rectOffset), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "RectOffset", nullptr},
    {offsetof(CommonScriptingClasses, quaternion), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "Quaternion", nullptr},
    {offsetof(CommonScriptingClasses, matrix4x4), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "Matrix4x4", nullptr},
    {offsetof(CommonScriptingClasses, bounds), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Bounds",
     nullptr},
    {offsetof(CommonScriptingClasses, resolution), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "Resolution", nullptr},
    {offsetof(CommonScriptingClasses, particle), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Particle",
     nullptr},
    {offsetof(CommonScriptingClasses, color), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Color",
     nullptr},
    {offsetof(CommonScriptingClasses, color32), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Color32",
     nullptr},
    {offsetof(CommonScriptingClasses, raycastHit), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "RaycastHit", nullptr},
    {offsetof(CommonScriptingClasses, raycastHit2D), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "RaycastHit2D", nullptr},
    {offsetof(CommonScriptingClasses, animationState), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "AnimationState", nullptr},
    {offsetof(CommonScriptingClasses, collider), kOptionalClass, "VexelEngine.dll", "VexelEngine", "Collider",
     nullptr},
    {offsetof(CommonScriptingClasses, camera), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Camera",
     nullptr},
    {offsetof(CommonScriptingClasses, renderTexture), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "RenderTexture", nullptr},
    {offsetof(CommonScriptingClasses, layerMask), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "LayerMask", nullptr},
    {offsetof(CommonScriptingClasses, serializeField), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "SerializeField", nullptr},
    {offsetof(CommonScriptingClasses, systemEnum), kRuntimeDefault, nullptr, nullptr, nullptr, nullptr},
    {offsetof(CommonScriptingClasses, iEnumerator), kRequiredClass, "mscorlib.dll", "System.Collections",
     "IEnumerator", nullptr},
    {offsetof(CommonScriptingClasses, systemObject), kRequiredClass, "mscorlib.dll", "System", "Object",
     nullptr},
    {offsetof(CommonScriptingClasses, intPtr), kRequiredClass, "mscorlib.dll", "System", "IntPtr", nullptr},
    {offsetof(CommonScriptingClasses, uInt16), kRequiredClass, "mscorlib.dll", "System", "UInt16", nullptr},
    {offsetof(CommonScriptingClasses, uInt32), kRequiredClass, "mscorlib.dll", "System", "UInt32", nullptr},
    {offsetof(CommonScriptingClasses, int16), kRequiredClass, "mscorlib.dll", "System", "Int16", nullptr},
    {offsetof(CommonScriptingClasses, multicastDelegate), kRequiredClass, "mscorlib.dll", "System",
     "MulticastDelegate", nullptr},
    {offsetof(CommonScriptingClasses, byteClass), kRequiredClass, "mscorlib.dll", "System", "Byte", nullptr},
    {offsetof(CommonScriptingClasses, int32), kRequiredClass, "mscorlib.dll", "System", "Int32", nullptr},
    {offsetof(CommonScriptingClasses, string), kRequiredClass, "mscorlib.dll", "System", "String", nullptr},
    {offsetof(CommonScriptingClasses, floatSingle), kRequiredClass, "mscorlib.dll", "System", "Single",
     nullptr},
    {offsetof(CommonScriptingClasses, floatDouble), kRequiredClass, "mscorlib.dll", "System", "Double",
     nullptr},
    {offsetof(CommonScriptingClasses, waitForSeconds), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "WaitForSeconds", nullptr},
    {offsetof(CommonScriptingClasses, waitForFixedUpdate), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "WaitForFixedUpdate", nullptr},
    {offsetof(CommonScriptingClasses, waitForEndOfFrame), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "WaitForEndOfFrame", nullptr},
    {offsetof(CommonScriptingClasses, characterInfo), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "CharacterInfo", nullptr},
    {offsetof(CommonScriptingClasses, fontInvokeTextureRebuildCallback), kRequiredMethod, "VexelEngine.dll",
     "VexelEngine", "Font", "InvokeFontTextureRebuildCallback_Internal"},
    {offsetof(CommonScriptingClasses, assetBundleCreateRequest), kRequiredClass, "VexelEngine.dll",
     "VexelEngine", "AssetBundleCreateRequest", nullptr},
    {offsetof(CommonScriptingClasses, www), kOptionalClass, "VexelEngine.dll", "VexelEngine", "WWW", nullptr},
    {offsetof(CommonScriptingClasses, mesh), kOptionalClass, "VexelEngine.dll", "VexelEngine", "Mesh",
     nullptr},
    {offsetof(CommonScriptingClasses, coroutine), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "Coroutine", nullptr},
    {offsetof(CommonScriptingClasses, collision), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "Collision", nullptr},
    {offsetof(CommonScriptingClasses, contactPoint), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "ContactPoint", nullptr},
    {offsetof(CommonScriptingClasses, controllerColliderHit), kOptionalClass, "VexelEngine.dll",
     "VexelEngine", "ControllerColliderHit", nullptr},
    {offsetof(CommonScriptingClasses, collision2D), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "Collision2D", nullptr},
    {offsetof(CommonScriptingClasses, contactPoint2D), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "ContactPoint2D", nullptr},
    {offsetof(CommonScriptingClasses, event), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Event",
     nullptr},
    {offsetof(CommonScriptingClasses, engineObject), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "Object", nullptr},
    {offsetof(CommonScriptingClasses, hideInInspector), kEngineClassByName, "VexelEngine.dll", "VexelEngine",
     "HideInInspector", nullptr},
    {offsetof(CommonScriptingClasses, serializePrivateVariables), kEngineClassByName, "VexelEngine.dll",
     "VexelEngine", "SerializePrivateVariables", nullptr},
    {offsetof(CommonScriptingClasses, iSerializationCallbackReceiver), kRequiredClass, "VexelEngine.dll",
     "VexelEngine", "ISerializationCallbackReceiver", nullptr},
    {offsetof(CommonScriptingClasses, beforeSerialize), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "ISerializationCallbackReceiver", "OnBeforeSerialize"},
    {offsetof(CommonScriptingClasses, afterDeserialize), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "ISerializationCallbackReceiver", "OnAfterDeserialize"},
    {offsetof(CommonScriptingClasses, rpc), kOptionalClass, "VexelEngine.dll", "VexelEngine", "RPC", nullptr},
    {offsetof(CommonScriptingClasses, hostData), kOptionalClass, "VexelEngine.dll", "VexelEngine", "HostData",
     nullptr},
    {offsetof(CommonScriptingClasses, bitStream), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "BitStream", nullptr},
    {offsetof(CommonScriptingClasses, networkPlayer), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "NetworkPlayer", nullptr},
    {offsetof(CommonScriptingClasses, networkViewID), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "NetworkViewID", nullptr},
    {offsetof(CommonScriptingClasses, networkMessageInfo), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "NetworkMessageInfo", nullptr},
    {offsetof(CommonScriptingClasses, guiStyle), kRequiredClass, "VexelEngine.dll", "VexelEngine", "GUIStyle",
     nullptr},
    {offsetof(CommonScriptingClasses, textGenerator), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "TextGenerator", nullptr},
    {offsetof(CommonScriptingClasses, animationCurve), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "AnimationCurve", nullptr},
    {offsetof(CommonScriptingClasses, keyframe), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Keyframe",
     nullptr},
    {offsetof(CommonScriptingClasses, boneWeight), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "BoneWeight", nullptr},
    {offsetof(CommonScriptingClasses, invokeMember), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "SetupCoroutine", "InvokeMember"},
    {offsetof(CommonScriptingClasses, invokeStatic), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "SetupCoroutine", "InvokeStatic"},
    {offsetof(CommonScriptingClasses, checkIsEditorScript), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "AttributeHelperEngine", "CheckIsEditorScript"},
    {offsetof(CommonScriptingClasses, extractStackTrace), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "StackTraceUtility", "ExtractStackTrace"},
    {offsetof(CommonScriptingClasses, extractStringFromException), kRequiredMethod, "VexelEngine.dll",
     "VexelEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal"},
    {offsetof(CommonScriptingClasses, postprocessStacktrace), kRequiredMethod, "VexelEngine.dll",
     "VexelEngine", "StackTraceUtility", "PostprocessStacktrace"},
    {offsetof(CommonScriptingClasses, iEnumeratorMoveNext), kRequiredMethod, "mscorlib.dll",
     "System.Collections", "IEnumerator", "MoveNext"},
    {offsetof(CommonScriptingClasses, callLogCallback), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "Application", "CallLogCallback"},
    {offsetof(CommonScriptingClasses, iEnumeratorGetCurrent), kRequiredMethod, "mscorlib.dll",
     "System.Collections", "IEnumerator", "get_Current"},
    {offsetof(CommonScriptingClasses, iDisposableDispose), kRequiredMethod, "mscorlib.dll", "System",
     "IDisposable", "Dispose"},
    {offsetof(CommonScriptingClasses, getRequiredComponents), kRequiredMethod, "VexelEngine.dll",
     "VexelEngine", "AttributeHelperEngine", "GetRequiredComponents"},
    {offsetof(CommonScriptingClasses, getParentTypeDisallowingMultipleInclusion), kRequiredMethod,
     "VexelEngine.dll", "VexelEngine", "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion"},
    {offsetof(CommonScriptingClasses, beginGUI), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "GUIUtility", "BeginGUI"},
    {offsetof(CommonScriptingClasses, endGUI), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "GUIUtility", "EndGUI"},
    {offsetof(CommonScriptingClasses, callGUIWindowDelegate), kRequiredMethod, "VexelEngine.dll",
     "VexelEngine", "GUI", "CallWindowDelegate"},
    {offsetof(CommonScriptingClasses, terrain), kOptionalClass, "VexelEngine.dll", "VexelEngine", "Terrain",
     nullptr},
    {offsetof(CommonScriptingClasses, detailPrototype), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "DetailPrototype", nullptr},
    {offsetof(CommonScriptingClasses, treePrototype), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "TreePrototype", nullptr},
    {offsetof(CommonScriptingClasses, treeInstance), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "TreeInstance", nullptr},
    {offsetof(CommonScriptingClasses, splatPrototype), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "SplatPrototype", nullptr},
    {offsetof(CommonScriptingClasses, animationEvent), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "AnimationEvent", nullptr},
    {offsetof(CommonScriptingClasses, assetBundleRequest), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "AssetBundleRequest", nullptr},
    {offsetof(CommonScriptingClasses, resourceRequest), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "ResourceRequest", nullptr},
    {offsetof(CommonScriptingClasses, asyncOperation), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "AsyncOperation", nullptr},
    {offsetof(CommonScriptingClasses, cacheIndex), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "CacheIndex", nullptr},
    {offsetof(CommonScriptingClasses, cachedFile), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "CachedFile", nullptr},
    {offsetof(CommonScriptingClasses, guiEvent), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Event",
     nullptr},
    {offsetof(CommonScriptingClasses, imageEffectOpaque), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "ImageEffectOpaque", nullptr},
    {offsetof(CommonScriptingClasses, imageEffectTransformsToLDR), kOptionalClass, "VexelEngine.dll",
     "VexelEngine", "ImageEffectTransformsToLDR", nullptr},
    {offsetof(CommonScriptingClasses, makeMasterEventCurrent), kRequiredMethod, "VexelEngine.dll",
     "VexelEngine", "Event", "Internal_MakeMasterEventCurrent"},
    {offsetof(CommonScriptingClasses, doSendMouseEvents), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "SendMouseEvents", "DoSendMouseEvents"},
    {offsetof(CommonScriptingClasses, setProjectFolder), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "StackTraceUtility", "SetProjectFolder"},
    {offsetof(CommonScriptingClasses, reserved100), kEmpty, nullptr, nullptr, nullptr, nullptr},
    {offsetof(CommonScriptingClasses, reserved101), kEmpty, nullptr, nullptr, nullptr, nullptr},
    {offsetof(CommonScriptingClasses, gradient), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Gradient",
     nullptr},
    {offsetof(CommonScriptingClasses, gradientColorKey), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "GradientColorKey", nullptr},
    {offsetof(CommonScriptingClasses, gradientAlphaKey), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "GradientAlphaKey", nullptr},
    {offsetof(CommonScriptingClasses, proceduralPropertyDescription), kOptionalClass, "VexelEngine.dll",
     "VexelEngine", "ProceduralPropertyDescription", nullptr},
    {offsetof(CommonScriptingClasses, animatorStateInfo), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "AnimatorStateInfo", nullptr},
    {offsetof(CommonScriptingClasses, animatorTransitionInfo), kRequiredClass, "VexelEngine.dll",
     "VexelEngine", "AnimatorTransitionInfo", nullptr},
    {offsetof(CommonScriptingClasses, animationInfo), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "AnimationInfo", nullptr},
    {offsetof(CommonScriptingClasses, floatSingleArray), kRuntimeDefault, nullptr, nullptr, nullptr, nullptr},
    {offsetof(CommonScriptingClasses, skeletonBone), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "SkeletonBone", nullptr},
    {offsetof(CommonScriptingClasses, humanBone), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "HumanBone", nullptr},
    {offsetof(CommonScriptingClasses, uiVertex), kRequiredClass, "VexelEngine.dll", "VexelEngine", "UIVertex",
     nullptr},
    {offsetof(CommonScriptingClasses, uiCharInfo), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "UICharInfo", nullptr},
    {offsetof(CommonScriptingClasses, uiLineInfo), kRequiredClass, "VexelEngine.dll", "VexelEngine",
     "UILineInfo", nullptr},
    {offsetof(CommonScriptingClasses, gameCenterPlatform), kClassInAnyAssembly, "VexelEngine.dll",
     "VexelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", nullptr},
    {offsetof(CommonScriptingClasses, gcScoreData), kClassInAnyAssembly, "VexelEngine.dll",
     "VexelEngine.SocialPlatforms.GameCenter", "GcScoreData", nullptr},
    {offsetof(CommonScriptingClasses, gcAchievementData), kClassInAnyAssembly, "VexelEngine.dll",
     "VexelEngine.SocialPlatforms.GameCenter", "GcAchievementData", nullptr},
    {offsetof(CommonScriptingClasses, gcAchievementDescriptionData), kClassInAnyAssembly, "VexelEngine.dll",
     "VexelEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", nullptr},
    {offsetof(CommonScriptingClasses, gcUserProfileData), kClassInAnyAssembly, "VexelEngine.dll",
     "VexelEngine.SocialPlatforms.GameCenter", "GcUserProfileData", nullptr},
    {offsetof(CommonScriptingClasses, webCamDevice), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "WebCamDevice", nullptr},
    {offsetof(CommonScriptingClasses, display), kRequiredClass, "VexelEngine.dll", "VexelEngine", "Display",
     nullptr},
    {offsetof(CommonScriptingClasses, recreateDisplayList), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "Display", "RecreateDisplayList"},
    {offsetof(CommonScriptingClasses, fireDisplaysUpdated), kRequiredMethod, "VexelEngine.dll", "VexelEngine",
     "Display", "FireDisplaysUpdated"},
    {offsetof(CommonScriptingClasses, adBannerView), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "ADBannerView", nullptr},
    {offsetof(CommonScriptingClasses, adInterstitialAd), kOptionalClass, "VexelEngine.dll", "VexelEngine",
     "ADInterstitialAd", nullptr},
    {offsetof(CommonScriptingClasses, fireBannerWasClicked), kOptionalMethod, "VexelEngine.dll",
     "VexelEngine", "ADBannerView", "FireBannerWasClicked"},
    {offsetof(CommonScriptingClasses, fireBannerWasLoaded), kOptionalMethod, "VexelEngine.dll", "VexelEngine",
     "ADBannerView", "FireBannerWasLoaded"},
    {offsetof(CommonScriptingClasses, fireInterstitialWasLoaded), kOptionalMethod, "VexelEngine.dll",
     "VexelEngine", "ADInterstitialAd", "FireInterstitialWasLoaded"},
};
static_assert(sizeof(kSlots) / sizeof(kSlots[0]) == kCommonScriptingClassesSlotCount);

ScriptingClassPtr FindClassOfSlot(MonoManager& manager, const Slot& slot)
{
    return manager.GetTypeRegistry().GetClass(slot.assemblyName, slot.nameSpace, slot.className);
}

ScriptingMethodPtr FindMethodOfSlot(MonoManager& manager, const Slot& slot)
{
    ScriptingClassPtr klass = FindClassOfSlot(manager, slot);
    return manager.GetMethodRegistry().GetMethod(klass, slot.methodName, kScriptingMethodAny);
}

// The two runtime defaults: the enumeration base class, and the array class of the float
// class found before it.
ScriptingClassPtr RuntimeDefaultOfSlot(const CommonScriptingClasses& record, const Slot& slot)
{
    if (slot.offset == offsetof(CommonScriptingClasses, systemEnum))
        return mono_get_enum_class();
    return record.floatSingle != nullptr ? mono_array_class_get(record.floatSingle, 1) : nullptr;
}

void* LookUpSlot(CommonScriptingClasses& record, MonoManager& manager, const Slot& slot)
{
    switch (slot.kind)
    {
    case kRequiredClass:
        return GetRequiredScriptingType(manager, slot.assemblyName, slot.nameSpace, slot.className);
    case kOptionalClass:
        return FindClassOfSlot(manager, slot);
    case kRequiredMethod:
        return GetRequiredScriptingMethod(manager, slot.assemblyName, slot.nameSpace, slot.className,
                                          slot.methodName);
    case kOptionalMethod:
        return FindMethodOfSlot(manager, slot);
    case kEngineClassByName:
        return manager.GetEngineScriptingClass(slot.className, false);
    case kClassInAnyAssembly:
        return manager.FindClass(slot.nameSpace, slot.className);
    case kRuntimeDefault:
        return RuntimeDefaultOfSlot(record, slot);
    case kEmpty:
        break;
    }
    return nullptr;
}
} // namespace

void FillCommonScriptingClasses(CommonScriptingClasses& record, MonoManager& manager)
{
    for (const Slot& slot : kSlots)
    {
        void* entry = LookUpSlot(record, manager, slot);
        memcpy(reinterpret_cast<char*>(&record) + slot.offset, &entry, sizeof(entry));
    }
}

void ClearCommonScriptingClasses(CommonScriptingClasses& record)
{
    memset(&record, 0, sizeof(record));
}

ScriptingClassPtr GetRequiredScriptingType(MonoManager& manager, const char* assemblyName,
                                           const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = manager.GetTypeRegistry().GetClass(assemblyName, nameSpace, name);
    if (klass == nullptr)
        ErrorString(Format("Unable to find type [%s]%s.%s", assemblyName, nameSpace, name));
    return klass;
}

ScriptingMethodPtr GetRequiredScriptingMethod(MonoManager& manager, const char* assemblyName,
                                              const char* nameSpace, const char* className,
                                              const char* methodName)
{
    ScriptingClassPtr klass = manager.GetTypeRegistry().GetClass(assemblyName, nameSpace, className);
    ScriptingMethodPtr method = manager.GetMethodRegistry().GetMethod(klass, methodName, kScriptingMethodAny);
    if (method == nullptr)
        ErrorString(
            Format("Unable to find method %s in [%s]%s.%s", methodName, assemblyName, nameSpace, className));
    return method;
}
