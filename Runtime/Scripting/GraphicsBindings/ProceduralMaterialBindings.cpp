// VexelEngine.ProceduralMaterial and VexelEngine.ProceduralTexture: a procedural material's
// inputs read and set by name (the material's accessors take the procedural system's inputs
// lock, since the system's worker reads the same inputs), its descriptions, caching,
// rebuilds, presets and generated textures; an output texture's kind, material, format and
// stored pixels. A name that matches no input answers the default and changes nothing.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralTexture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
// Links script calls on procedural materials and their output textures to the engine objects
// behind the wrappers. Each entry in the table near the end pairs a managed method name with a
// native body. Many bodies are stamped out from member pointers by the templates below; the rest
// are written by hand, mainly where a value changes shape on the way. A body that works on one
// object looks it up from `self`, converts the arguments, calls the member and converts the
// result. The lookup's result is dereferenced without a null test, so the bodies rely on it
// raising instead of returning null.
constexpr auto kMaterialOf = &ScriptingObjectOfClassOrRaise<ProceduralMaterial>;
constexpr auto kTextureOf = &ScriptingObjectOfClassOrRaise<ProceduralTexture>;

// The lookup and the member are both template arguments, so each instantiation is a separate body
// with nothing to capture.
template <auto Member> constexpr auto kGetMaterial = ScriptingGetter<kMaterialOf, Member>;
template <auto Member> constexpr auto kSetMaterial = ScriptingSetter<kMaterialOf, Member>;
template <auto Method> constexpr auto kMaterialCall = ScriptingMemberCall<kMaterialOf, Method>;

// The managed ProceduralPropertyDescription's fields, in its sequential layout; the
// references are strings and string arrays.
struct ManagedPropertyDescription
{
    // Field order and widths are a contract: GetPropertyDescriptions lays this struct straight
    // over the managed object's memory, so changing a member on one side alone makes the fields
    // after it land on the wrong bytes.
    ScriptingObjectPtr name;
    ScriptingObjectPtr label;
    ScriptingObjectPtr group;
    int32_t type;
    // A MonoBoolean is one byte, so padding follows it. With 8-byte references, type sits at
    // offset 24, hasRange at 28, minimum at 32, step at 40 and enumOptions at 48.
    MonoBoolean hasRange;
    float minimum;
    float maximum;
    float step;
    ScriptingObjectPtr enumOptions;
    ScriptingObjectPtr componentLabels;
};

// References inside a managed object are written through the runtime's store helper instead of a
// plain assignment, so that the collector can be told about them. The template lets string and
// array pointers share the one cast.
template <class T> void StoreField(ScriptingObjectPtr& field, T* value)
{
    StoreScriptingReference(&field, reinterpret_cast<ScriptingObjectPtr>(value));
}

// The bodies of the material's accessors by input name: `this` first, then the name as an
// engine string; a 2D texture crosses as its wrapper both ways, and a generated texture
// comes back as its wrapper.
template <class T> struct ByNameValue
{
    using Managed = T;
    // A type with no specialisation below crosses unchanged, so the managed declaration has to use
    // a type that matches the member's own parameter or result.
    static T ToNative(T value) { return value; }
    static T ToManaged(T value) { return value; }
};
// Gives Body a return type for members that return nothing. It has no converters, because a void
// result cannot be passed on as an argument.
template <> struct ByNameValue<void>
{
    using Managed = void;
};
// Taken only for pointers to classes derived from Object. Any other pointer type would fall back
// to the plain form and cross as a raw address.
template <class T>
requires std::is_base_of_v<Object, T>
struct ByNameValue<T*>
{
    using Managed = ScriptingObjectPtr;
    // No null test follows: whatever the lookup yields goes to the member as it is, null included.
    static T* ToNative(ScriptingObjectPtr wrapper) { return ScriptingObjectToNative<T>(wrapper); }
    static ScriptingObjectPtr ToManaged(T* object) { return Scripting::GetManagedWrapper(object); }
};

// Left undefined on purpose of matching: a member whose first parameter is not a const
// core::string& fits neither form below and fails to compile when put in the table through
// kByName.
template <auto Method> struct ByName;

// Takes the member pointer's type apart to build the script-facing signature. A member of type
// void(const core::string&, float), for instance, yields void Body(self, name, float).
template <class Result, class... Arguments,
          Result (ProceduralMaterial::*Method)(const core::string&, Arguments...)>
struct ByName<Method>
{
    static typename ByNameValue<Result>::Managed Body(ScriptingObjectPtr self, ScriptingStringPtr name,
                                                      typename ByNameValue<Arguments>::Managed... arguments)
    {
        // The object is looked up before the name is converted, so a bad `self` is dealt with
        // before any string is built.
        ProceduralMaterial& material = *kMaterialOf(self);
        // The branch is settled at compile time. Without it a void member would not build, since
        // its result would be passed to a ToManaged that ByNameValue<void> lacks.
        if constexpr (std::is_void_v<Result>)
            (material.*Method)(ScriptingStringToStd(name), ByNameValue<Arguments>::ToNative(arguments)...);
        else
            return ByNameValue<Result>::ToManaged((material.*Method)(
                ScriptingStringToStd(name), ByNameValue<Arguments>::ToNative(arguments)...));
    }
};

// Constness is part of a member pointer's type, so const members need their own form. It has no
// void branch: a const member returning nothing would fail to compile here.
template <class Result, class... Arguments,
          Result (ProceduralMaterial::*Method)(const core::string&, Arguments...) const>
struct ByName<Method>
{
    static typename ByNameValue<Result>::Managed Body(ScriptingObjectPtr self, ScriptingStringPtr name,
                                                      typename ByNameValue<Arguments>::Managed... arguments)
    {
        const ProceduralMaterial& material = *kMaterialOf(self);
        return ByNameValue<Result>::ToManaged(
            (material.*Method)(ScriptingStringToStd(name), ByNameValue<Arguments>::ToNative(arguments)...));
    }
};

template <auto Method> constexpr auto kByName = &ByName<Method>::Body;

ScriptingArrayPtr GetPropertyDescriptions(ScriptingObjectPtr self)
{
    ProceduralMaterial& material = *kMaterialOf(self);
    // A copy taken under the inputs lock: the managed objects are made without holding it.
    core::vector<SubstanceInput> inputs;
    {
        Mutex::AutoLock lock(GetSubstanceInputsMutex());
        inputs = material.GetInputs();
    }
    ScriptingClassPtr klass = GetScriptingManager().GetCommonClasses().proceduralPropertyDescription;
    // The length and the loop both come from the copy, so they agree even if the inputs change
    // meanwhile. A material with no inputs gives an empty array, not null.
    ScriptingArrayPtr array = NewScriptingArray(klass, inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const SubstanceInput& input = inputs[i];
        ScriptingObjectPtr element = NewScriptingObject(klass);
        // Stored before its fields are filled, so the element is reachable through the array while
        // the strings below are allocated, as an allocation can start a collection.
        SetScriptingArrayObjectElement(array, i, element);
        // The fields begin just past the object header, whose size is read from the runtime's
        // layout. The pointer is kept across the allocations below, so it counts on the object
        // staying at its address.
        auto* fields = reinterpret_cast<ManagedPropertyDescription*>(reinterpret_cast<char*>(element) +
                                                                     g_ScriptingLayout.objectHeaderSize);
        // Only the option texts are handed out, in stored order, without their values. An input
        // without options gives an empty list.
        core::vector<core::string> optionLabels;
        for (const SubstanceEnumItem& item : input.enumValues)
            optionLabels.push_back(item.text);
        StoreField(fields->name, NewScriptingStringFromStd(input.name));
        StoreField(fields->label, NewScriptingStringFromStd(input.label));
        StoreField(fields->group, NewScriptingStringFromStd(input.group));
        fields->type = input.type;
        // The flag alone decides hasRange, and the masked bit is reduced to exactly 1 or 0. The
        // three numbers after it are copied even when the flag is clear, so a script has to test
        // hasRange before relying on them.
        fields->hasRange = (input.flags & kSubstanceInputClamp) != 0 ? 1 : 0;
        fields->minimum = input.minimum;
        fields->maximum = input.maximum;
        fields->step = input.step;
        StoreField(fields->enumOptions, NewScriptingStringArray(optionLabels));
        StoreField(fields->componentLabels, NewScriptingStringArray(input.componentLabels));
    }
    return array;
}

// Written by hand because the member fills the caller's storage through a float pointer, a shape
// ByName cannot convert.
Vector4f GetProceduralVector(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Vector4f value;
    // The address of x stands for an array of four floats, so Vector4f must keep x, y, z and w
    // adjacent and in that order.
    kMaterialOf(self)->GetProceduralVector(ScriptingStringToStd(name), &value.x);
    return value;
}

// Reads through the vector form and maps the scalars by position: (1, 0.5, 0, 1) becomes red 1,
// green 0.5, blue 0, alpha 1.
ColorRGBAf GetProceduralColor(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    const Vector4f value = GetProceduralVector(self, name);
    return ColorRGBAf{value.x, value.y, value.z, value.w};
}

// Vectors and colours are four scalars to the material alike.
template <class T> void SetProceduralScalars(ScriptingObjectPtr self, ScriptingStringPtr name, const T* value)
{
    // Guards the copy below: a type that gained a field or padding would stop the build instead of
    // passing the wrong bytes. The copy goes to a real float array, so the members are never
    // indexed through a cast pointer.
    static_assert(sizeof(T) == 4 * sizeof(float));
    float scalars[4];
    std::memcpy(scalars, value, sizeof(scalars));
    kMaterialOf(self)->SetProceduralVector(ScriptingStringToStd(name), scalars);
}

// An animated material generates its outputs as it loads, as do the behaviours other than
// generating on request.
bool IsLoadTimeGenerated(const ProceduralMaterial& material)
{
    // Two behaviours count as on request, the cached one included. The animated flag overrides
    // both, so an animated material still answers true after a script has set the property to
    // false.
    const int32_t behavior = material.GetLoadingBehavior();
    return material.HasFlag(kProceduralAnimated) ||
           (behavior != kProceduralGenerateOnRequest && behavior != kProceduralCachedOnRequest);
}

ScriptingArrayPtr GetGeneratedTextures(ScriptingObjectPtr self)
{
    // The list is held by reference, not copied, so it must not change while the loop runs.
    // Wrappers are found by instance ID, and each reference keeps its own slot, so array positions
    // match the material's list. The elements are typed as the base Texture class.
    const core::vector<PPtr<ProceduralTexture>>& textures = kMaterialOf(self)->GetTextureReferences();
    ScriptingArrayPtr array = NewScriptingArray(GetEngineScriptingClass("Texture"), textures.size());
    for (size_t i = 0; i < textures.size(); ++i)
        SetScriptingArrayObjectElement(
            array, i, Scripting::GetManagedWrapperForInstanceID(textures[i].GetInstanceID()));
    return array;
}

// Baked materials (behaviours 2 and 3) show the stored data's format; the others the format
// outputs are generated in.
int32_t GetOutputFormat(ScriptingObjectPtr self)
{
    ProceduralTexture& texture = *kTextureOf(self);
    const ProceduralMaterial* material = texture.GetMaterial();
    // A texture without a material is treated as generated on request, which leads to the
    // generated format below instead of the baked one.
    const int32_t behavior =
        material != nullptr ? material->GetLoadingBehavior() : kProceduralGenerateOnRequest;
    // kProceduralGenerateAfterLoadLate is grouped with the baked materials here, whatever its name
    // suggests, so its format also comes from the baked parameters.
    if (behavior == kProceduralGenerateAfterLoadLate || behavior == kProceduralBakedOnly)
        return texture.GetBakedParameters().textureFormat;
    return texture.GetTextureFormat();
}

// A block of max(1, width) x max(1, height) colours, zero unless the texture holds a readable
// copy that fits it.
ScriptingArrayPtr GetOutputPixels32(ScriptingObjectPtr self, int32_t, int32_t, int32_t blockWidth,
                                    int32_t blockHeight)
{
    const ProceduralTexture& texture = *kTextureOf(self);
    // Sizes below 1 count as 1, so a 0 x 5 block has 5 colours. The product is taken in 64 bits:
    // 65536 x 65536 is 4294967296, which would not fit in 32. The two unnamed parameters take no
    // part in the result.
    const int64_t count = int64_t(std::max(1, blockWidth)) * std::max(1, blockHeight);
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().color32, static_cast<size_t>(count));
    // The pixels are written straight into the managed array; element 0 exists because the count
    // is never below 1. The capacity is passed as 32 bits and therefore capped: 4294967296 would
    // be passed as 2147483647.
    texture.GetPixels32(ScriptingArrayElementAddress<ColorRGBA32>(array, 0),
                        static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max())));
    return array;
}

// Defined ahead of the table because objects at namespace scope are initialised in order within a
// file, and the table's entries are made by calling these two.
const ScriptingClassCalls kProceduralMaterial("VexelEngine.ProceduralMaterial");
const ScriptingClassCalls kProceduralTexture("VexelEngine.ProceduralTexture");

// The names have to match the managed declarations exactly, and so do the bodies' parameters: the
// INTERNAL_CALL_ setters receive the address of a vector or colour, while the matching getters
// return it by value. StopRebuilds and the processor usage pair are entered directly, with no
// material lookup.
const ScriptingInternalCall kProceduralCalls[] = {
    kProceduralMaterial.Call("GetProceduralPropertyDescriptions", &GetPropertyDescriptions),
    kProceduralMaterial.Call("HasProceduralProperty", kByName<&ProceduralMaterial::HasProceduralProperty>),
    kProceduralMaterial.Call("GetProceduralBoolean", kByName<&ProceduralMaterial::GetProceduralBoolean>),
    kProceduralMaterial.Call("SetProceduralBoolean", kByName<&ProceduralMaterial::SetProceduralBoolean>),
    kProceduralMaterial.Call("GetProceduralFloat", kByName<&ProceduralMaterial::GetProceduralFloat>),
    kProceduralMaterial.Call("SetProceduralFloat", kByName<&ProceduralMaterial::SetProceduralFloat>),
    kProceduralMaterial.Call("GetProceduralVector", &GetProceduralVector),
    kProceduralMaterial.Call("INTERNAL_CALL_SetProceduralVector", &SetProceduralScalars<Vector4f>),
    kProceduralMaterial.Call("GetProceduralColor", &GetProceduralColor),
    kProceduralMaterial.Call("INTERNAL_CALL_SetProceduralColor", &SetProceduralScalars<ColorRGBAf>),
    kProceduralMaterial.Call("GetProceduralEnum", kByName<&ProceduralMaterial::GetProceduralEnum>),
    kProceduralMaterial.Call("SetProceduralEnum", kByName<&ProceduralMaterial::SetProceduralEnum>),
    kProceduralMaterial.Call("GetProceduralTexture", kByName<&ProceduralMaterial::GetProceduralTexture>),
    kProceduralMaterial.Call("SetProceduralTexture", kByName<&ProceduralMaterial::SetProceduralTexture>),
    kProceduralMaterial.Call("IsProceduralPropertyCached",
                             kByName<&ProceduralMaterial::IsProceduralPropertyCached>),
    kProceduralMaterial.Call("CacheProceduralProperty",
                             kByName<&ProceduralMaterial::CacheProceduralProperty>),
    kProceduralMaterial.Call("ClearCache", kMaterialCall<&ProceduralMaterial::ClearCache>),
    kProceduralMaterial.Call("get_cacheSize", kGetMaterial<&ProceduralMaterial::GetCacheSizeSetting>),
    kProceduralMaterial.Call("set_cacheSize", kSetMaterial<&ProceduralMaterial::SetCacheSize>),
    kProceduralMaterial.Call("get_animationUpdateRate",
                             kGetMaterial<&ProceduralMaterial::GetAnimationUpdateRate>),
    kProceduralMaterial.Call("set_animationUpdateRate",
                             kSetMaterial<&ProceduralMaterial::SetAnimationUpdateRate>),
    kProceduralMaterial.Call("RebuildTextures", kMaterialCall<&ProceduralMaterial::RebuildTextures>),
    kProceduralMaterial.Call("RebuildTexturesImmediately",
                             kMaterialCall<&ProceduralMaterial::RebuildTexturesImmediately>),
    kProceduralMaterial.Call("get_isProcessing", kGetMaterial<&ProceduralMaterial::IsProcessing>),
    kProceduralMaterial.Call("StopRebuilds", &ProceduralMaterial::StopRebuilds),
    kProceduralMaterial.Call("get_isCachedDataAvailable",
                             kGetMaterial<&ProceduralMaterial::IsCachedDataAvailable>),
    kProceduralMaterial.Call("get_isLoadTimeGenerated",
                             [](ScriptingObjectPtr self) { return IsLoadTimeGenerated(*kMaterialOf(self)); }),
    kProceduralMaterial.Call("set_isLoadTimeGenerated",
                             [](ScriptingObjectPtr self, bool generated)
                             {
                                 // The boolean keeps only two of the behaviours, so writing back
                                 // the value just read can still change the material: one with
                                 // kProceduralBakedOnly reads true, and setting true turns it into
                                 // kProceduralGenerateAfterLoad.
                                 kMaterialOf(self)->SetLoadingBehavior(
                                     generated ? kProceduralGenerateAfterLoad : kProceduralGenerateOnRequest);
                             }),
    kProceduralMaterial.Call("get_loadingBehavior", kGetMaterial<&ProceduralMaterial::GetLoadingBehavior>),
    // Procedural materials are generated by the engine's own kit, so every player has them.
    kProceduralMaterial.Call("get_isSupported", [] { return true; }),
    kProceduralMaterial.Call("get_substanceProcessorUsage", &ProceduralMaterial::GetSubstanceProcessorUsage),
    kProceduralMaterial.Call("set_substanceProcessorUsage", &ProceduralMaterial::SetSubstanceProcessorUsage),
    kProceduralMaterial.Call("get_preset", [](ScriptingObjectPtr self)
                             { return NewScriptingStringFromStd(kMaterialOf(self)->GetPreset()); }),
    kProceduralMaterial.Call("set_preset", [](ScriptingObjectPtr self, ScriptingStringPtr text)
                             { kMaterialOf(self)->SetPreset(ScriptingStringToStd(text)); }),
    kProceduralMaterial.Call("GetGeneratedTextures", &GetGeneratedTextures),
    kProceduralMaterial.Call("GetGeneratedTexture", kByName<&ProceduralMaterial::GetGeneratedTexture>),
    kProceduralMaterial.Call("get_isReadable", [](ScriptingObjectPtr self)
                             { return kMaterialOf(self)->HasFlag(kProceduralReadable); }),
    kProceduralMaterial.Call("set_isReadable",
                             [](ScriptingObjectPtr self, bool readable)
                             {
                                 // This body changes the flag and asks for no rebuild itself.
                                 ProceduralMaterial& material = *kMaterialOf(self);
                                 if (readable)
                                     material.SetFlag(kProceduralReadable);
                                 else
                                     material.ClearFlag(kProceduralReadable);
                             }),

    kProceduralTexture.Call("GetProceduralOutputType",
                            [](ScriptingObjectPtr self) { return kTextureOf(self)->GetUsageType(); }),
    kProceduralTexture.Call("GetProceduralMaterial", [](ScriptingObjectPtr self)
                            { return Scripting::GetManagedWrapper(kTextureOf(self)->GetMaterial()); }),
    // Formats 0 and 1 (RAW) keep an alpha channel.
    kProceduralTexture.Call("get_hasAlpha",
                            [](ScriptingObjectPtr self) { return kTextureOf(self)->GetFormat() < 2; }),
    kProceduralTexture.Call("HasBeenGenerated", [](ScriptingObjectPtr self)
                            { return kTextureOf(self)->GetUploadState() == kProceduralGeneratedData; }),
    kProceduralTexture.Call("get_format", &GetOutputFormat),
    kProceduralTexture.Call("GetPixels32", &GetOutputPixels32),
};
// Adding or removing an entry means updating the count and the message. Only the number is
// checked, so a misspelt or repeated name still builds.
static_assert(sizeof(kProceduralCalls) / sizeof(kProceduralCalls[0]) == 44,
              "38 calls of ProceduralMaterial, 6 of ProceduralTexture");
} // namespace

// Has to run before a script first calls one of these methods, since the runtime finds the native
// bodies through this registration.
void AddProceduralMaterialInternalCalls()
{
    AddScriptingInternalCalls(kProceduralCalls);
}
