// VexelEngine.RenderSettings, VexelEngine.LightmapSettings, VexelEngine.LightProbes and
// VexelEngine.GeometryUtility: the level's atmosphere and baked lighting as the level
// managers hold them, the baked probes' data and look-ups, and the frustum planes of a
// matrix with the test of a box against them. The settings calls reach the level's managers
// and raise when no level has made them; every argument check comes before `this` or the
// manager is looked up, so a refused call changes nothing.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
// ExtractPlanes and TestPlanesAABB use the managed array's storage directly as Plane elements, so
// the native size has to equal the managed stride: four floats, 4 * 4 = 16 bytes. A padded or
// extended Plane would make every element after the first land at the wrong offset.
static_assert(sizeof(Plane) == 16, "a managed Plane is a normal and a distance");
// TestPlanesAABB reads the managed Bounds through an AABB pointer with no conversion, which works
// only while both are two vectors of three floats, 2 * 12 = 24 bytes.
static_assert(sizeof(AABB) == 24, "managed Bounds are a centre and extents");

// Looks the manager up anew on each call and keeps no pointer, so a binding works on whatever
// settings are current when it runs. The raise has to leave the function, since the return below
// it dereferences the pointer.
RenderSettings& Atmosphere()
{
    RenderSettings* settings = GetRenderSettings();
    if (settings == nullptr)
        RaiseVexelException("There are no render settings: no level is loaded.");
    return *settings;
}

// The counterpart of Atmosphere for the lightmap calls, with the same rule: callers get a usable
// reference or a managed exception, and need no null test of their own.
LightmapSettings& BakedLighting()
{
    LightmapSettings* settings = TryGetLightmapSettings();
    if (settings == nullptr)
        RaiseVexelException("There are no lightmap settings: no level is loaded.");
    return *settings;
}

// RenderSettings

ScriptingObjectPtr GetSkybox()
{
    // Loaded on demand: the reference may name a material not yet in memory.
    return Scripting::GetManagedWrapper(DereferencePPtr<Material>(Atmosphere().GetSkyboxMaterial()));
}

// The wrapper is resolved to its native material before the settings are touched. One that
// resolves to nothing stores instance ID 0, which empties the skybox reference instead of raising.
void SetSkybox(ScriptingObjectPtr material)
{
    const Material* native = ScriptingObjectToNative<Material>(material);
    Atmosphere().SetSkyboxMaterial(native != nullptr ? native->GetInstanceID() : 0);
}

// LightmapSettings

// The managed LightmapData's fields, in declaration order: two texture references.
struct ManagedLightmapData
{
    // This struct is laid over the fields of a managed object, so the order and types of its
    // members are the contract. Swapping the two would exchange the textures silently, in both
    // GetLightmaps and SetLightmaps.
    ScriptingObjectPtr lightmap;
    ScriptingObjectPtr indirectLightmap;
};

// Turns a texture wrapper into the ID that a PPtr stores. A wrapper with no native texture behind
// it gives 0, the empty reference, so a lightmap entry may lack either of its textures.
int32_t InstanceIDOf(ScriptingObjectPtr wrapper)
{
    const Object* object = ScriptingObjectToNative<Texture2D>(wrapper);
    return object != nullptr ? object->GetInstanceID() : 0;
}

// Builds a new managed array with one LightmapData object per stored entry. The callback receives
// the native entry and the address of the new object's fields, and fills both references; scripts
// therefore hold a copy, and changing it has no effect until it is assigned back through
// SetLightmaps.
ScriptingArrayPtr GetLightmaps()
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("VexelEngine", "LightmapData");
    return VectorToScriptingClassArray(
        BakedLighting().GetLightmaps(), klass,
        [](const LightmapSettings::LightmapData& data, void* fields)
        {
            auto* managed = static_cast<ManagedLightmapData*>(fields);
            // The stored ID is dereferenced first, so that the wrapper is made from the texture
            // object itself. The result goes through StoreScriptingReference, not a plain
            // assignment, because the destination is a field inside a managed object.
            StoreScriptingReference(
                &managed->lightmap,
                Scripting::GetManagedWrapper(DereferencePPtr<Texture2D>(data.m_Lightmap.GetInstanceID())));
            StoreScriptingReference(&managed->indirectLightmap,
                                    Scripting::GetManagedWrapper(
                                        DereferencePPtr<Texture2D>(data.m_IndirectLightmap.GetInstanceID())));
        });
}

// Converts the managed array into a temporary native list and hands it over in a single call at
// the end, so the settings never see a half-converted list. Only instance IDs are carried across;
// the managed objects themselves are not kept.
void SetLightmaps(ScriptingArrayPtr array)
{
    LightmapSettings& settings = BakedLighting();
    // Every element is checked before the list is built: a null one raises "(null)" with
    // nothing converted and the lightmaps as they were.
    LightmapSettings::Lightmaps lightmaps(kMemTempAlloc);
    ScriptingClassArrayToVector(array, lightmaps,
                                [](const void* fields, LightmapSettings::LightmapData& data)
                                {
                                    const auto* managed = static_cast<const ManagedLightmapData*>(fields);
                                    data.m_Lightmap = PPtr<Texture2D>(InstanceIDOf(managed->lightmap));
                                    data.m_IndirectLightmap =
                                        PPtr<Texture2D>(InstanceIDOf(managed->indirectLightmap));
                                });
    settings.SetLightmaps(lightmaps);
}

// The accepted modes are the unbroken range from kSingleLightmaps to kRNM, both included. The test
// runs before BakedLighting, so a bad value raises the argument error even when no level is
// loaded.
void SetLightmapsMode(int32_t mode)
{
    if (mode < LightmapSettings::kSingleLightmaps || mode > LightmapSettings::kRNM)
        RaiseArgumentException("Invalid value for lightmapsmode");
    BakedLighting().SetLightmapsMode(mode);
}

// Stores a reference by instance ID. Null passes through as ID 0 and detaches the probes from the
// level.
void SetLightProbes(ScriptingObjectPtr probes)
{
    const LightProbes* native = ScriptingObjectToNative<LightProbes>(probes);
    BakedLighting().SetLightProbes(native != nullptr ? native->GetInstanceID() : 0);
}

// LightProbes

constexpr auto kProbesOf = &ScriptingObjectOfClassOrRaise<LightProbes>;

// Evaluates the baked probes at a position and writes the coefficients straight into the caller's
// array, which is why its length is checked up front: 9 * 3 = 27 floats are needed, and a longer
// array is accepted too.
void GetInterpolatedLightProbe(ScriptingObjectPtr self, const Vector3f* position, ScriptingObjectPtr renderer,
                               ScriptingArrayPtr coefficients)
{
    // The array is checked first: a short one raises even for a dead `this`.
    if (coefficients == nullptr ||
        GetScriptingArrayLengthUnchecked(coefficients) < static_cast<size_t>(LightProbeCoefficients::kCount))
        RaiseArgumentException("Coefficients array must have 9*3 elements");
    const LightProbes& probes = *kProbesOf(self);
    // Unlike `this`, the renderer is optional: a null one is passed on as a null target and does
    // not raise.
    Renderer* target = ScriptingObjectToNative<Renderer>(renderer);
    // The look-up also reports a cell, weights and a blend value. The managed call has no place
    // for them, so they are dropped on return, and each call starts again from cell -1.
    int32_t cell = -1;
    Vector4f weights;
    float t = 0.0f;
    probes.GetInterpolatedLightProbe(*position, target, ScriptingArrayElementAddress<float>(coefficients, 0),
                                     cell, weights, t);
}

ScriptingArrayPtr GetPositions(ScriptingObjectPtr self)
{
    const dynamic_array<Vector3f>& positions = kProbesOf(self)->GetPositions();
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().vector3, positions.size());
    // An empty array has no element 0 whose address could be taken, so the copy is skipped and the
    // empty array is returned as it is.
    if (!positions.empty())
        std::memcpy(ScriptingArrayElementAddress<Vector3f>(array, 0), positions.data(),
                    positions.size() * sizeof(Vector3f));
    return array;
}

// Flattens the probes into one float array, probe after probe: coefficient c of probe p is at p *
// 27 + c, so two probes give 54 floats and the second starts at index 27. SetCoefficients takes
// the same layout.
ScriptingArrayPtr GetCoefficients(ScriptingObjectPtr self)
{
    const dynamic_array<LightProbeCoefficients>& coefficients = kProbesOf(self)->GetCoefficients();
    const size_t count = coefficients.size() * LightProbeCoefficients::kCount;
    ScriptingArrayPtr array = NewScriptingArray(GetScriptingManager().GetCommonClasses().floatSingle, count);
    if (count != 0)
        std::memcpy(ScriptingArrayElementAddress<float>(array, 0), coefficients.data(),
                    count * sizeof(float));
    return array;
}

void SetCoefficients(ScriptingObjectPtr self, ScriptingArrayPtr array)
{
    // `this` is resolved first here because the required length depends on its probe count.
    LightProbes& probes = *kProbesOf(self);
    const size_t count = GetScriptingArrayLength(array);
    // The length has to match exactly, not just be large enough: four probes take 4 * 27 = 108
    // floats, and 107 or 109 are both refused. This keeps the coefficients in step with the
    // positions, whose number this call cannot change.
    if (array == nullptr || count != probes.GetPositions().size() * LightProbeCoefficients::kCount)
        RaiseArgumentException("Coefficients array must have probeCount*9*3 elements");
    probes.SetBakedCoefficients(count != 0 ? ScriptingArrayElementAddress<float>(array, 0) : nullptr,
                                static_cast<int32_t>(count));
}

// GeometryUtility

void ExtractPlanes(ScriptingArrayPtr planes, const Matrix4x4f* worldToProjection)
{
    // Six planes are written: a shorter array is refused before anything is stored.
    if (planes == nullptr || GetScriptingArrayLengthUnchecked(planes) < kPlaneCount)
        RaiseArgumentException("Planes array must have at least 6 elements");
    ExtractProjectionPlanes(*worldToProjection, ScriptingArrayElementAddress<Plane>(planes, 0));
}

// Tests a box against the planes of a managed array, reading them in place. A null array raises;
// planes past the thirty-second are ignored.
bool TestPlanesAABB(ScriptingArrayPtr planes, const AABB* bounds)
{
    // Only the first 32 planes take part: the mask has a bit for each.
    const size_t count = std::min<size_t>(GetScriptingArrayLength(RequireNonNull(planes)), 32);
    // With no planes there is nothing to reject the box, so it passes. Returning here also avoids
    // taking the address of element 0 in an empty array.
    if (count == 0)
        return true;
    // Sets one low bit per plane: 6 planes give (1 << 6) - 1 = 63, bits 0 to 5. The full count is
    // handled apart because shifting a 32-bit value by 32 is undefined in C++.
    const uint32_t mask = count == 32 ? ~0u : (1u << count) - 1u;
    return IntersectAABBPlaneMask(*bounds, ScriptingArrayElementAddress<Plane>(planes, 0), mask);
}

// These four objects supply the class name for the entries below. They have to stay above the
// table, since objects in one source file are initialised in order of definition and the table's
// initialiser calls them.
const ScriptingClassCalls kRenderSettings("VexelEngine.RenderSettings");
const ScriptingClassCalls kLightmapSettings("VexelEngine.LightmapSettings");
const ScriptingClassCalls kLightProbes("VexelEngine.LightProbes");
const ScriptingClassCalls kGeometryUtility("VexelEngine.GeometryUtility");

// Ties each managed method name to its native body. Colours travel through pointers in the
// INTERNAL_ entries, while scalars are passed and returned by value. The lambdas capture nothing
// and fetch the manager inside the body, so building the table needs no level.
const ScriptingInternalCall kSettingsCalls[] = {
    kRenderSettings.Call("get_fog", [] { return Atmosphere().GetUseFog(); }),
    kRenderSettings.Call("set_fog", [](bool fog) { Atmosphere().SetUseFog(fog); }),
    kRenderSettings.Call("get_fogMode", [] { return Atmosphere().GetFogMode(); }),
    kRenderSettings.Call("set_fogMode", [](int32_t mode) { Atmosphere().SetFogMode(mode); }),
    kRenderSettings.Call("INTERNAL_get_fogColor",
                         [](ColorRGBAf* value) { *value = Atmosphere().GetFogColor(); }),
    kRenderSettings.Call("INTERNAL_set_fogColor",
                         [](const ColorRGBAf* value) { Atmosphere().SetFogColor(*value); }),
    kRenderSettings.Call("get_fogDensity", [] { return Atmosphere().GetFogDensity(); }),
    kRenderSettings.Call("set_fogDensity", [](float density) { Atmosphere().SetFogDensity(density); }),
    kRenderSettings.Call("get_fogStartDistance", [] { return Atmosphere().GetLinearFogStart(); }),
    kRenderSettings.Call("set_fogStartDistance", [](float start) { Atmosphere().SetLinearFogStart(start); }),
    kRenderSettings.Call("get_fogEndDistance", [] { return Atmosphere().GetLinearFogEnd(); }),
    kRenderSettings.Call("set_fogEndDistance", [](float end) { Atmosphere().SetLinearFogEnd(end); }),
    kRenderSettings.Call("INTERNAL_get_ambientLight",
                         [](ColorRGBAf* value) { *value = Atmosphere().GetAmbientLight(); }),
    kRenderSettings.Call("INTERNAL_set_ambientLight",
                         [](const ColorRGBAf* value) { Atmosphere().SetAmbientLight(*value); }),
    kRenderSettings.Call("get_haloStrength", [] { return Atmosphere().GetHaloStrength(); }),
    kRenderSettings.Call("set_haloStrength", [](float strength) { Atmosphere().SetHaloStrength(strength); }),
    kRenderSettings.Call("get_flareStrength", [] { return Atmosphere().GetFlareStrength(); }),
    kRenderSettings.Call("set_flareStrength",
                         [](float strength) { Atmosphere().SetFlareStrength(strength); }),
    kRenderSettings.Call("get_flareFadeSpeed", [] { return Atmosphere().GetFlareFadeSpeed(); }),
    kRenderSettings.Call("set_flareFadeSpeed", [](float speed) { Atmosphere().SetFlareFadeSpeed(speed); }),
    kRenderSettings.Call("get_skybox", &GetSkybox),
    kRenderSettings.Call("set_skybox", &SetSkybox),

    kLightmapSettings.Call("get_lightmaps", &GetLightmaps),
    kLightmapSettings.Call("set_lightmaps", &SetLightmaps),
    kLightmapSettings.Call("get_lightmapsMode", [] { return BakedLighting().GetLightmapsMode(); }),
    kLightmapSettings.Call("set_lightmapsMode", &SetLightmapsMode),
    kLightmapSettings.Call("get_bakedColorSpace", [] { return BakedLighting().GetBakedColorSpace(); }),
    // The colour space is the bake's: setting it changes nothing.
    kLightmapSettings.Call("set_bakedColorSpace", [](int32_t) {}),
    kLightmapSettings.Call("get_lightProbes",
                           [] { return Scripting::GetManagedWrapper(BakedLighting().GetLightProbes()); }),
    kLightmapSettings.Call("set_lightProbes", &SetLightProbes),

    kLightProbes.Call("INTERNAL_CALL_GetInterpolatedLightProbe", &GetInterpolatedLightProbe),
    kLightProbes.Call("get_positions", &GetPositions),
    kLightProbes.Call("get_coefficients", &GetCoefficients),
    kLightProbes.Call("set_coefficients", &SetCoefficients),
    kLightProbes.Call("get_count", [](ScriptingObjectPtr self)
                      { return static_cast<int32_t>(kProbesOf(self)->GetPositions().size()); }),
    kLightProbes.Call("get_cellCount", [](ScriptingObjectPtr self)
                      { return static_cast<int32_t>(kProbesOf(self)->GetTetrahedra().size()); }),

    kGeometryUtility.Call("INTERNAL_CALL_Internal_ExtractPlanes", &ExtractPlanes),
    kGeometryUtility.Call("INTERNAL_CALL_TestPlanesAABB", &TestPlanesAABB),
};
// Adding or removing an entry means updating this total and the breakdown in the message: 22 + 8 +
// 6 + 2 = 38.
static_assert(sizeof(kSettingsCalls) / sizeof(kSettingsCalls[0]) == 38,
              "22 calls of RenderSettings, 8 of LightmapSettings, 6 of LightProbes, 2 of GeometryUtility");
} // namespace

// The table is local to this file, so this function is how its entries reach the scripting
// runtime.
void AddSettingsInternalCalls()
{
    AddScriptingInternalCalls(kSettingsCalls);
}
