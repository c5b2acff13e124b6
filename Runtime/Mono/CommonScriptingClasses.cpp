/*
 * Fills a record of managed class and method handles that native code needs, driven by one
 * constant table. Each row pairs a pointer to a record field with the names to look up and a kind
 * that selects the lookup. FillCommonScriptingClasses clears the record, then walks the table in
 * order and stores each result through the row's field pointer. A failed lookup leaves null in its
 * field and does not stop the walk, so one pass can report several misses. The order matters in
 * one place: the float array class is built from the float class stored earlier in the same pass.
 */
#include "Runtime/Mono/CommonScriptingClasses.h"

#include <iterator>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

namespace
{
using Record = CommonScriptingClasses;
using ClassSlot = ScriptingClassPtr Record::*;
using MethodSlot = ScriptingMethodPtr Record::*;

// The kind decides both where a row is looked up and whether a miss is logged from here. The
// required kinds log an error, while the optional kinds leave the field null without a message, so
// users of an optional field must expect null.
enum SlotKind
{
    kRequiredClass,
    kOptionalClass,
    kRequiredMethod,
    kOptionalMethod,
    // GetEngineScriptingClass, which reports its own miss.
    kEngineClassByName,
    // Looked up by namespace and class name alone; the assembly name that the row carries is not
    // used.
    kClassInAnyAssembly,
    // The runtime's own class record.
    kRuntimeDefault,
};

// Exactly one of the two fields is set, by the kind.
struct Slot
{
    // A pointer to a member of the record, not to a particular record, which lets one constant
    // table fill whichever record is passed in. It is null in method rows.
    ClassSlot classField;
    // Being non-null is what marks a row as a method row in FillCommonScriptingClasses; the kind
    // is not consulted for that choice.
    MethodSlot methodField;
    SlotKind kind;
    const char* assemblyName;
    const char* nameSpace;
    const char* className;
    // Null in class rows, which have no method to name.
    const char* methodName;
};

// Makes the rows of the classes of one assembly and namespace, which it names once.
struct SlotNamespace
{
    const char* assemblyName;
    const char* nameSpace;

    // The makers below differ only in the kind they set. Because they take a ClassSlot or a
    // MethodSlot, passing a method field to a class row, or the reverse, does not compile.
    constexpr Slot RequiredClass(ClassSlot field, const char* className) const
    {
        return ClassRow(field, kRequiredClass, className);
    }
    constexpr Slot OptionalClass(ClassSlot field, const char* className) const
    {
        return ClassRow(field, kOptionalClass, className);
    }
    constexpr Slot EngineClassByName(ClassSlot field, const char* className) const
    {
        return ClassRow(field, kEngineClassByName, className);
    }
    constexpr Slot ClassInAnyAssembly(ClassSlot field, const char* className) const
    {
        return ClassRow(field, kClassInAnyAssembly, className);
    }
    constexpr Slot RequiredMethod(MethodSlot field, const char* className, const char* methodName) const
    {
        // The initializer is positional, so it must keep the order of Slot's fields: the null
        // comes first because classField is declared before methodField.
        return {nullptr, field, kRequiredMethod, assemblyName, nameSpace, className, methodName};
    }
    constexpr Slot OptionalMethod(MethodSlot field, const char* className, const char* methodName) const
    {
        return {nullptr, field, kOptionalMethod, assemblyName, nameSpace, className, methodName};
    }

private:
    constexpr Slot ClassRow(ClassSlot field, SlotKind kind, const char* className) const
    {
        return {field, nullptr, kind, assemblyName, nameSpace, className, nullptr};
    }
};

// Such a row carries no names, because its class is obtained from a Mono function and not searched
// for. RuntimeDefaultOfSlot tells these rows apart by their field.
constexpr Slot RuntimeDefault(ClassSlot field)
{
    return {field, nullptr, kRuntimeDefault, nullptr, nullptr, nullptr, nullptr};
}

constexpr const char* kCoreLibraryAssemblyName = "mscorlib.dll";
constexpr SlotNamespace kEngine{kEngineAssemblyName, "VexelEngine"};
constexpr SlotNamespace kGameCenter{kEngineAssemblyName, "VexelEngine.SocialPlatforms.GameCenter"};
// These two groups belong to the core library and not to the engine assembly, so their rows pass
// the other assembly name to the registries.
constexpr SlotNamespace kSystem{kCoreLibraryAssemblyName, "System"};
constexpr SlotNamespace kSystemCollections{kCoreLibraryAssemblyName, "System.Collections"};

// The two reserved fields have no row and stay null.
constexpr size_t kReservedSlotCount = 2;

// Rows are processed from top to bottom. The floatSingle row has to stay above the
// floatSingleArray row, or the array class would be requested while the float class is still null
// and would stay null too. The other rows do not read earlier results: a method row looks its
// class up again by name even when another row has already stored that class. Two fields may share
// a class, as event and guiEvent both do with "Event". Property getters are listed under their
// metadata names, such as "get_Current".
const Slot kSlots[] = {
    kEngine.RequiredClass(&Record::monoBehaviour, "MonoBehaviour"),
    kEngine.RequiredClass(&Record::component, "Component"),
    kEngine.RequiredClass(&Record::scriptableObject, "ScriptableObject"),
    kEngine.RequiredClass(&Record::vector2, "Vector2"),
    kEngine.RequiredClass(&Record::vector3, "Vector3"),
    kEngine.RequiredClass(&Record::vector4, "Vector4"),
    kEngine.RequiredClass(&Record::rect, "Rect"),
    kEngine.RequiredClass(&Record::rectOffset, "RectOffset"),
    kEngine.RequiredClass(&Record::quaternion, "Quaternion"),
    kEngine.RequiredClass(&Record::matrix4x4, "Matrix4x4"),
    kEngine.RequiredClass(&Record::bounds, "Bounds"),
    kEngine.RequiredClass(&Record::resolution, "Resolution"),
    kEngine.RequiredClass(&Record::particle, "Particle"),
    kEngine.RequiredClass(&Record::color, "Color"),
    kEngine.RequiredClass(&Record::color32, "Color32"),
    kEngine.OptionalClass(&Record::raycastHit, "RaycastHit"),
    kEngine.OptionalClass(&Record::raycastHit2D, "RaycastHit2D"),
    kEngine.OptionalClass(&Record::animationState, "AnimationState"),
    kEngine.OptionalClass(&Record::collider, "Collider"),
    kEngine.RequiredClass(&Record::camera, "Camera"),
    kEngine.RequiredClass(&Record::renderTexture, "RenderTexture"),
    kEngine.RequiredClass(&Record::layerMask, "LayerMask"),
    kEngine.RequiredClass(&Record::serializeField, "SerializeField"),
    RuntimeDefault(&Record::systemEnum),
    kSystemCollections.RequiredClass(&Record::iEnumerator, "IEnumerator"),
    kSystem.RequiredClass(&Record::systemObject, "Object"),
    kSystem.RequiredClass(&Record::intPtr, "IntPtr"),
    kSystem.RequiredClass(&Record::uInt16, "UInt16"),
    kSystem.RequiredClass(&Record::uInt32, "UInt32"),
    kSystem.RequiredClass(&Record::int16, "Int16"),
    kSystem.RequiredClass(&Record::multicastDelegate, "MulticastDelegate"),
    kSystem.RequiredClass(&Record::byteClass, "Byte"),
    kSystem.RequiredClass(&Record::int32, "Int32"),
    kSystem.RequiredClass(&Record::string, "String"),
    kSystem.RequiredClass(&Record::floatSingle, "Single"),
    kSystem.RequiredClass(&Record::floatDouble, "Double"),
    kEngine.RequiredClass(&Record::waitForSeconds, "WaitForSeconds"),
    kEngine.RequiredClass(&Record::waitForFixedUpdate, "WaitForFixedUpdate"),
    kEngine.RequiredClass(&Record::waitForEndOfFrame, "WaitForEndOfFrame"),
    kEngine.RequiredClass(&Record::characterInfo, "CharacterInfo"),
    kEngine.RequiredMethod(&Record::fontInvokeTextureRebuildCallback, "Font",
                           "InvokeFontTextureRebuildCallback_Internal"),
    kEngine.RequiredClass(&Record::assetBundleCreateRequest, "AssetBundleCreateRequest"),
    kEngine.OptionalClass(&Record::www, "WWW"),
    kEngine.OptionalClass(&Record::mesh, "Mesh"),
    kEngine.RequiredClass(&Record::coroutine, "Coroutine"),
    kEngine.OptionalClass(&Record::collision, "Collision"),
    kEngine.OptionalClass(&Record::contactPoint, "ContactPoint"),
    kEngine.OptionalClass(&Record::controllerColliderHit, "ControllerColliderHit"),
    kEngine.OptionalClass(&Record::collision2D, "Collision2D"),
    kEngine.OptionalClass(&Record::contactPoint2D, "ContactPoint2D"),
    kEngine.RequiredClass(&Record::event, "Event"),
    kEngine.RequiredClass(&Record::engineObject, "Object"),
    kEngine.EngineClassByName(&Record::hideInInspector, "HideInInspector"),
    kEngine.EngineClassByName(&Record::serializePrivateVariables, "SerializePrivateVariables"),
    kEngine.RequiredClass(&Record::iSerializationCallbackReceiver, "ISerializationCallbackReceiver"),
    kEngine.RequiredMethod(&Record::beforeSerialize, "ISerializationCallbackReceiver", "OnBeforeSerialize"),
    kEngine.RequiredMethod(&Record::afterDeserialize, "ISerializationCallbackReceiver", "OnAfterDeserialize"),
    kEngine.OptionalClass(&Record::rpc, "RPC"),
    kEngine.OptionalClass(&Record::hostData, "HostData"),
    kEngine.OptionalClass(&Record::bitStream, "BitStream"),
    kEngine.OptionalClass(&Record::networkPlayer, "NetworkPlayer"),
    kEngine.OptionalClass(&Record::networkViewID, "NetworkViewID"),
    kEngine.OptionalClass(&Record::networkMessageInfo, "NetworkMessageInfo"),
    kEngine.RequiredClass(&Record::guiStyle, "GUIStyle"),
    kEngine.RequiredClass(&Record::textGenerator, "TextGenerator"),
    kEngine.RequiredClass(&Record::animationCurve, "AnimationCurve"),
    kEngine.RequiredClass(&Record::keyframe, "Keyframe"),
    kEngine.RequiredClass(&Record::boneWeight, "BoneWeight"),
    kEngine.RequiredMethod(&Record::invokeMember, "SetupCoroutine", "InvokeMember"),
    kEngine.RequiredMethod(&Record::invokeStatic, "SetupCoroutine", "InvokeStatic"),
    kEngine.RequiredMethod(&Record::checkIsEditorScript, "AttributeHelperEngine", "CheckIsEditorScript"),
    kEngine.RequiredMethod(&Record::extractStackTrace, "StackTraceUtility", "ExtractStackTrace"),
    kEngine.RequiredMethod(&Record::extractStringFromException, "StackTraceUtility",
                           "ExtractStringFromExceptionInternal"),
    kEngine.RequiredMethod(&Record::postprocessStacktrace, "StackTraceUtility", "PostprocessStacktrace"),
    kSystemCollections.RequiredMethod(&Record::iEnumeratorMoveNext, "IEnumerator", "MoveNext"),
    kEngine.RequiredMethod(&Record::callLogCallback, "Application", "CallLogCallback"),
    kSystemCollections.RequiredMethod(&Record::iEnumeratorGetCurrent, "IEnumerator", "get_Current"),
    kSystem.RequiredMethod(&Record::iDisposableDispose, "IDisposable", "Dispose"),
    kEngine.RequiredMethod(&Record::getRequiredComponents, "AttributeHelperEngine", "GetRequiredComponents"),
    kEngine.RequiredMethod(&Record::getParentTypeDisallowingMultipleInclusion, "AttributeHelperEngine",
                           "GetParentTypeDisallowingMultipleInclusion"),
    kEngine.RequiredMethod(&Record::beginGUI, "GUIUtility", "BeginGUI"),
    kEngine.RequiredMethod(&Record::endGUI, "GUIUtility", "EndGUI"),
    kEngine.RequiredMethod(&Record::callGUIWindowDelegate, "GUI", "CallWindowDelegate"),
    kEngine.OptionalClass(&Record::terrain, "Terrain"),
    kEngine.OptionalClass(&Record::detailPrototype, "DetailPrototype"),
    kEngine.OptionalClass(&Record::treePrototype, "TreePrototype"),
    kEngine.OptionalClass(&Record::treeInstance, "TreeInstance"),
    kEngine.OptionalClass(&Record::splatPrototype, "SplatPrototype"),
    kEngine.RequiredClass(&Record::animationEvent, "AnimationEvent"),
    kEngine.RequiredClass(&Record::assetBundleRequest, "AssetBundleRequest"),
    kEngine.RequiredClass(&Record::resourceRequest, "ResourceRequest"),
    kEngine.RequiredClass(&Record::asyncOperation, "AsyncOperation"),
    kEngine.RequiredClass(&Record::cacheIndex, "CacheIndex"),
    kEngine.OptionalClass(&Record::cachedFile, "CachedFile"),
    kEngine.RequiredClass(&Record::guiEvent, "Event"),
    kEngine.OptionalClass(&Record::imageEffectOpaque, "ImageEffectOpaque"),
    kEngine.OptionalClass(&Record::imageEffectTransformsToLDR, "ImageEffectTransformsToLDR"),
    kEngine.RequiredMethod(&Record::makeMasterEventCurrent, "Event", "Internal_MakeMasterEventCurrent"),
    kEngine.RequiredMethod(&Record::doSendMouseEvents, "SendMouseEvents", "DoSendMouseEvents"),
    kEngine.RequiredMethod(&Record::setProjectFolder, "StackTraceUtility", "SetProjectFolder"),
    kEngine.RequiredClass(&Record::gradient, "Gradient"),
    kEngine.RequiredClass(&Record::gradientColorKey, "GradientColorKey"),
    kEngine.RequiredClass(&Record::gradientAlphaKey, "GradientAlphaKey"),
    kEngine.OptionalClass(&Record::proceduralPropertyDescription, "ProceduralPropertyDescription"),
    kEngine.RequiredClass(&Record::animatorStateInfo, "AnimatorStateInfo"),
    kEngine.RequiredClass(&Record::animatorTransitionInfo, "AnimatorTransitionInfo"),
    kEngine.RequiredClass(&Record::animationInfo, "AnimationInfo"),
    RuntimeDefault(&Record::floatSingleArray),
    kEngine.RequiredClass(&Record::skeletonBone, "SkeletonBone"),
    kEngine.RequiredClass(&Record::humanBone, "HumanBone"),
    kEngine.RequiredClass(&Record::uiVertex, "UIVertex"),
    kEngine.RequiredClass(&Record::uiCharInfo, "UICharInfo"),
    kEngine.RequiredClass(&Record::uiLineInfo, "UILineInfo"),
    kGameCenter.ClassInAnyAssembly(&Record::gameCenterPlatform, "GameCenterPlatform"),
    kGameCenter.ClassInAnyAssembly(&Record::gcScoreData, "GcScoreData"),
    kGameCenter.ClassInAnyAssembly(&Record::gcAchievementData, "GcAchievementData"),
    kGameCenter.ClassInAnyAssembly(&Record::gcAchievementDescriptionData, "GcAchievementDescriptionData"),
    kGameCenter.ClassInAnyAssembly(&Record::gcUserProfileData, "GcUserProfileData"),
    kEngine.OptionalClass(&Record::webCamDevice, "WebCamDevice"),
    kEngine.RequiredClass(&Record::display, "Display"),
    kEngine.RequiredMethod(&Record::recreateDisplayList, "Display", "RecreateDisplayList"),
    kEngine.RequiredMethod(&Record::fireDisplaysUpdated, "Display", "FireDisplaysUpdated"),
    kEngine.OptionalClass(&Record::adBannerView, "ADBannerView"),
    kEngine.OptionalClass(&Record::adInterstitialAd, "ADInterstitialAd"),
    kEngine.OptionalMethod(&Record::fireBannerWasClicked, "ADBannerView", "FireBannerWasClicked"),
    kEngine.OptionalMethod(&Record::fireBannerWasLoaded, "ADBannerView", "FireBannerWasLoaded"),
    kEngine.OptionalMethod(&Record::fireInterstitialWasLoaded, "ADInterstitialAd",
                           "FireInterstitialWasLoaded"),
};
// Ties the number of rows to the slot count declared with the record, so adding a row without
// raising that count, or the reverse, stops the build. It compares totals only: a field listed
// twice while another is left out gives the same sum, so check the field of a new row by eye.
static_assert(std::size(kSlots) + kReservedSlotCount == kCommonScriptingClassesSlotCount);

// Asks the registry directly and logs nothing itself, which is what makes it fit for optional
// rows.
ScriptingClassPtr FindClassOfSlot(MonoManager& manager, const Slot& slot)
{
    return manager.GetTypeRegistry().GetClass(slot.assemblyName, slot.nameSpace, slot.className);
}

// The quiet counterpart of GetRequiredScriptingMethod: the same two registry steps, without an
// error message when the result is null.
ScriptingMethodPtr FindMethodOfSlot(MonoManager& manager, const Slot& slot)
{
    ScriptingClassPtr klass = FindClassOfSlot(manager, slot);
    return manager.GetMethodRegistry().GetMethod(klass, slot.methodName, kScriptingMethodAny);
}

// The two runtime defaults: the enumeration base class, and the array class of the float
// class found before it.
ScriptingClassPtr RuntimeDefaultOfSlot(const CommonScriptingClasses& record, const Slot& slot)
{
    // Comparing the member pointer identifies the row. Every runtime default other than systemEnum
    // falls through to the float array, so a third such row would need its own branch here.
    if (slot.classField == &Record::systemEnum)
        return mono_get_enum_class();
    // The 1 is the rank, giving the class of a one-dimensional float array. The test keeps a null
    // element class from reaching Mono when the lookup of System.Single has failed.
    return record.floatSingle != nullptr ? mono_array_class_get(record.floatSingle, 1) : nullptr;
}

// Takes the record being filled as well as the row, because a runtime default can depend on a
// class stored earlier in the pass. The other kinds use only the names in the row.
ScriptingClassPtr LookUpClass(const CommonScriptingClasses& record, MonoManager& manager, const Slot& slot)
{
    switch (slot.kind)
    {
    case kRequiredClass:
        return GetRequiredScriptingType(manager, slot.assemblyName, slot.nameSpace, slot.className);
    case kEngineClassByName:
        return manager.GetEngineScriptingClass(slot.className, false);
    case kClassInAnyAssembly:
        return manager.FindClass(slot.nameSpace, slot.className);
    case kRuntimeDefault:
        return RuntimeDefaultOfSlot(record, slot);
    case kOptionalClass:
        return FindClassOfSlot(manager, slot);
    case kRequiredMethod:
    // Method rows do not get here, since the caller sends them to LookUpMethod. Listing their
    // kinds in place of a default label lets a compiler that checks enum switches point out a
    // newly added kind.
    case kOptionalMethod:
        break;
    }
    return nullptr;
}

ScriptingMethodPtr LookUpMethod(MonoManager& manager, const Slot& slot)
{
    // Any kind other than kRequiredMethod is treated as optional, so a new method kind that should
    // report its misses must be handled here.
    if (slot.kind == kRequiredMethod)
        return GetRequiredScriptingMethod(manager, slot.assemblyName, slot.nameSpace, slot.className,
                                          slot.methodName);
    return FindMethodOfSlot(manager, slot);
}
} // namespace

// Can be called again on a record that is already filled, for example with "Collider" present the
// first time and absent the second: the field ends up null and does not keep the earlier handle.
void FillCommonScriptingClasses(CommonScriptingClasses& record, MonoManager& manager)
{
    // Clearing first also matters within the pass, because RuntimeDefaultOfSlot reads the record:
    // a float class left from an earlier fill could otherwise hide a wrong row order.
    ClearCommonScriptingClasses(record);
    for (const Slot& slot : kSlots)
    {
        // Exactly one of the two field pointers may be used, and writing through a null member
        // pointer is undefined behaviour. The row for "FireBannerWasClicked" has methodField set
        // and classField null, so it takes the first branch; the row for "Camera" takes the
        // second.
        if (slot.methodField != nullptr)
            record.*slot.methodField = LookUpMethod(manager, slot);
        else
            record.*slot.classField = LookUpClass(record, manager, slot);
    }
}

void ClearCommonScriptingClasses(CommonScriptingClasses& record)
{
    // Assigning a fresh record resets all the fields together, including the reserved ones that no
    // row reaches, so a newly added field needs no line here.
    record = CommonScriptingClasses{};
}

// Required means that a miss is reported, not that the result is non-null: after logging, null is
// still returned and the caller has to handle it. A missing System.Byte would be logged as "Unable
// to find type [mscorlib.dll]System.Byte".
ScriptingClassPtr GetRequiredScriptingType(MonoManager& manager, const char* assemblyName,
                                           const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = manager.GetTypeRegistry().GetClass(assemblyName, nameSpace, name);
    if (klass == nullptr)
        ErrorString(Format("Unable to find type [%s]%s.%s", assemblyName, nameSpace, name));
    return klass;
}

// Follows the same contract as GetRequiredScriptingType: a miss is logged and null is returned.
ScriptingMethodPtr GetRequiredScriptingMethod(MonoManager& manager, const char* assemblyName,
                                              const char* nameSpace, const char* className,
                                              const char* methodName)
{
    // The class is fetched from the registry and not through GetRequiredScriptingType, so a
    // missing class adds no type error of its own to the method error below.
    ScriptingClassPtr klass = manager.GetTypeRegistry().GetClass(assemblyName, nameSpace, className);
    ScriptingMethodPtr method = manager.GetMethodRegistry().GetMethod(klass, methodName, kScriptingMethodAny);
    if (method == nullptr)
        ErrorString(
            Format("Unable to find method %s in [%s]%s.%s", methodName, assemblyName, nameSpace, className));
    return method;
}
