// VexelEngine.TerrainData: the asset's heightmap, detail layers, trees and splat layers.
// Every call but the constructor converts `this` first (the null-reference exception for a
// destroyed asset). Arrays are row-major, the row (along z) first; their sizes are checked
// against 32 bits before anything is made.

#include <cstdint>
#include <cstring>
#include <limits>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Scripting/TerrainBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/TerrainBindings/Internal/TerrainRecords.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
constexpr auto kDataOf = &ScriptingObjectToNativeOrRaise<TerrainData>;

Heightmap& HeightmapOf(ScriptingObjectPtr self)
{
    return kDataOf(self)->GetHeightmap();
}
SplatDatabase& SplatsOf(ScriptingObjectPtr self)
{
    return kDataOf(self)->GetSplatDatabase();
}
DetailDatabase& DetailsOf(ScriptingObjectPtr self)
{
    return kDataOf(self)->GetDetailDatabase();
}
TreeDatabase& TreesOf(ScriptingObjectPtr self)
{
    return kDataOf(self)->GetTreeDatabase();
}

template <auto Member> constexpr auto kHeightmapGet = ScriptingGetter<&HeightmapOf, Member>;
template <auto Member> constexpr auto kSplatGet = ScriptingGetter<&SplatsOf, Member>;
template <auto Member> constexpr auto kDetailGet = ScriptingGetter<&DetailsOf, Member>;
template <auto Member> constexpr auto kDetailSet = ScriptingSetter<&DetailsOf, Member>;

const CommonScriptingClasses& Classes()
{
    return GetScriptingManager().GetCommonClasses();
}

// The element count of an array of the dimensions, which must be non-negative and hold no
// more than 32 bits of elements; raises the argument exception with `what` otherwise.
size_t CheckedCount(const char* what, int64_t a, int64_t b, int64_t c = 1)
{
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    if (a < 0 || b < 0 || c < 0 || (a != 0 && b > kLimit / a) || (a * b != 0 && c > kLimit / (a * b)))
        RaiseArgumentException("%s", what);
    return size_t(a * b * c);
}

// The array's elements, after checking that it holds at least `count` of them.
template <class T> T* ElementsOrRaise(ScriptingArrayPtr array, size_t count, const char* what)
{
    if (array == nullptr)
        RaiseNullReferenceException("(null)");
    if (GetScriptingArrayLength(array) < count)
        RaiseArgumentException("%s", what);
    return ScriptingArrayElementAddress<T>(array, 0);
}

ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? Scripting::GetManagedWrapper(object) : nullptr;
}

void CreateForScript(ScriptingObjectPtr self)
{
    auto* data = static_cast<TerrainData*>(
        CreateObjectOfClass(ClassID::TerrainData, 0, kMemTerrain, kCreateObjectDefault));
    if (data == nullptr)
        RaiseNullReferenceException("(null)");
    data->Reset();
    data->GetHeightmap().SetResolution(0);
    Scripting::BindManagedWrapper(self, *data);
    data->PostLoad(kPostLoadCreatedAtRunTime);
}

// Heightmap

Vector3f TerrainSize(const Heightmap& map)
{
    const Vector3f& scale = map.GetScale();
    return Vector3f(scale.x * float(map.GetWidth() - 1), scale.y, scale.z * float(map.GetHeight() - 1));
}

ScriptingArrayPtr HeightsToArray(ScriptingObjectPtr self, int32_t xBase, int32_t yBase, int32_t width,
                                 int32_t height)
{
    const Heightmap& map = HeightmapOf(self);
    const int64_t right = int64_t(xBase) + width, top = int64_t(yBase) + height;
    // A negative size would pass the corner tests with a base inside the map.
    if (xBase < 0 || yBase < 0 || width < 0 || height < 0 || right > map.GetWidth() || top > map.GetHeight())
        RaiseArgumentException("Trying to access out-of-bounds terrain height information.");
    ScriptingArrayPtr array = NewScriptingArray2D(size_t(height), size_t(width), Classes().floatSingle);
    if (array != nullptr && width > 0 && height > 0)
        map.GetHeights(xBase, yBase, width, height, ScriptingArrayElementAddress<float>(array, 0));
    return array;
}

void SetHeightsFromArray(ScriptingObjectPtr self, int32_t xBase, int32_t yBase, int32_t width, int32_t height,
                         ScriptingArrayPtr heights, bool delayed)
{
    TerrainData& data = *kDataOf(self);
    const size_t count = CheckedCount("The heights do not fit the block", width, height);
    const float* values = ElementsOrRaise<float>(heights, count, "The heights do not fit the block");
    data.GetHeightmap().SetHeights(xBase, yBase, width, height, values, delayed);
    if (!delayed)
        data.GetTreeDatabase().RecalculateTreePositions();
}

// Details

ScriptingArrayPtr SupportedLayers(ScriptingObjectPtr self, int32_t xBase, int32_t yBase, int32_t totalWidth,
                                  int32_t totalHeight)
{
    const DetailDatabase& details = DetailsOf(self);
    const int32_t count = details.GetSupportedLayers(xBase, yBase, totalWidth, totalHeight, nullptr);
    ScriptingArrayPtr array = NewScriptingArray(Classes().int32, size_t(count));
    if (count > 0)
        details.GetSupportedLayers(xBase, yBase, totalWidth, totalHeight,
                                   ScriptingArrayElementAddress<int32_t>(array, 0));
    return array;
}

ScriptingArrayPtr DetailLayerToArray(ScriptingObjectPtr self, int32_t xBase, int32_t yBase, int32_t width,
                                     int32_t height, int32_t layer)
{
    const DetailDatabase& details = DetailsOf(self);
    const size_t count = CheckedCount("Invalid argument for GetDetailLayer", width, height);
    // New arrays are zeroed: cells no patch covers read 0.
    ScriptingArrayPtr array = NewScriptingArray2D(size_t(height), size_t(width), Classes().int32);
    if (array != nullptr && count != 0)
        details.GetLayer(xBase, yBase, width, height, layer, ScriptingArrayElementAddress<int32_t>(array, 0));
    return array;
}

void SetDetailLayerFromArray(ScriptingObjectPtr self, int32_t xBase, int32_t yBase, int32_t totalWidth,
                             int32_t totalHeight, int32_t detailIndex, ScriptingArrayPtr data)
{
    DetailDatabase& details = DetailsOf(self);
    const size_t count = CheckedCount("The detail counts do not fit the block", totalWidth, totalHeight);
    const int32_t* values = ElementsOrRaise<int32_t>(data, count, "The detail counts do not fit the block");
    details.SetLayers(xBase, yBase, totalWidth, totalHeight, detailIndex, values);
}

ScriptingArrayPtr DetailPrototypesOf(ScriptingObjectPtr self)
{
    return DetailPrototypesToScript(DetailsOf(self).GetDetailPrototypes());
}

void SetDetailPrototypesFromArray(ScriptingObjectPtr self, ScriptingArrayPtr array)
{
    DetailDatabase& details = DetailsOf(self);
    dynamic_array<DetailPrototype> prototypes(kMemTempAlloc);
    DetailPrototypesFromScript(array, prototypes);
    details.SetDetailPrototypes(prototypes);
}

// Trees

ScriptingArrayPtr TreeInstancesToArray(ScriptingObjectPtr self)
{
    const dynamic_array<TreeInstance>& trees = TreesOf(self).GetInstances();
    ScriptingArrayPtr array = NewScriptingArray(Classes().treeInstance, trees.size());
    if (array != nullptr && !trees.empty())
        std::memcpy(ScriptingArrayElementAddress<TreeInstance>(array, 0), trees.data(),
                    trees.size() * sizeof(TreeInstance));
    return array;
}

void SetTreeInstancesFromArray(ScriptingObjectPtr self, ScriptingArrayPtr array)
{
    TreeDatabase& trees = TreesOf(self);
    if (array == nullptr)
        RaiseNullReferenceException("(null)");
    const size_t count = GetScriptingArrayLength(array);
    dynamic_array<TreeInstance> instances(kMemTempAlloc);
    instances.resize_uninitialized(count);
    if (count != 0)
        std::memcpy(instances.data(), ScriptingArrayElementAddress<TreeInstance>(array, 0),
                    count * sizeof(TreeInstance));
    trees.SetTreeInstances(instances);
}

ScriptingArrayPtr TreePrototypesOf(ScriptingObjectPtr self)
{
    return TreePrototypesToScript(TreesOf(self).GetTreePrototypes());
}

void SetTreePrototypesFromArray(ScriptingObjectPtr self, ScriptingArrayPtr array)
{
    TreeDatabase& trees = TreesOf(self);
    dynamic_array<TreePrototype> prototypes(kMemTempAlloc);
    TreePrototypesFromScript(array, prototypes);
    trees.SetTreePrototypes(prototypes);
}

// Splats

ScriptingArrayPtr AlphamapsToArray(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t width,
                                   int32_t height)
{
    SplatDatabase& splats = SplatsOf(self);
    if (x < 0 || y < 0 || width < 0 || height < 0)
        RaiseArgumentException("Invalid argument for GetAlphaMaps");
    const int32_t layers = splats.GetDepth();
    const size_t count = CheckedCount("Invalid argument for GetAlphaMaps", height, width, layers);
    ScriptingArrayPtr array =
        NewScriptingArray3D(size_t(height), size_t(width), size_t(layers), Classes().floatSingle);
    if (array != nullptr && count != 0)
        splats.GetAlphamaps(x, y, width, height, ScriptingArrayElementAddress<float>(array, 0));
    return array;
}

void SetAlphamapsFromArray(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t width, int32_t height,
                           ScriptingArrayPtr map)
{
    SplatDatabase& splats = SplatsOf(self);
    const size_t count = CheckedCount("The weights do not fit the block", height, width, splats.GetDepth());
    const float* values = ElementsOrRaise<float>(map, count, "The weights do not fit the block");
    splats.SetAlphamaps(x, y, width, height, values);
}

ScriptingArrayPtr SplatPrototypesOf(ScriptingObjectPtr self)
{
    return SplatPrototypesToScript(SplatsOf(self).GetSplatPrototypes());
}

void SetSplatPrototypesFromArray(ScriptingObjectPtr self, ScriptingArrayPtr array)
{
    SplatDatabase& splats = SplatsOf(self);
    dynamic_array<SplatPrototype> prototypes(kMemTempAlloc);
    SplatPrototypesFromScript(array, prototypes);
    splats.SetSplatPrototypes(prototypes);
}

const ScriptingClassCalls kTerrainData("VexelEngine.TerrainData");

// In the order of the managed declarations.
const ScriptingInternalCall kTerrainDataCalls[] = {
    kTerrainData.Call("Internal_Create", &CreateForScript),
    kTerrainData.Call("HasUser", [](ScriptingObjectPtr self, ScriptingObjectPtr user) -> MonoBoolean
                      { return kDataOf(self)->HasUser(ScriptingObjectToNative<GameObject>(user)) ? 1 : 0; }),
    kTerrainData.Call("AddUser", [](ScriptingObjectPtr self, ScriptingObjectPtr user)
                      { kDataOf(self)->AddUser(ScriptingObjectToNative<GameObject>(user)); }),
    kTerrainData.Call("RemoveUser", [](ScriptingObjectPtr self, ScriptingObjectPtr user)
                      { kDataOf(self)->RemoveUser(ScriptingObjectToNative<GameObject>(user)); }),
    kTerrainData.Call("get_physicMaterial",
                      [](ScriptingObjectPtr self)
                      {
                          const int32_t id = HeightmapOf(self).GetDefaultPhysicMaterial().GetInstanceID();
                          return WrapperOf(DereferencePPtr<PhysicMaterial>(id));
                      }),
    kTerrainData.Call("set_physicMaterial",
                      [](ScriptingObjectPtr self, ScriptingObjectPtr material)
                      {
                          Heightmap& map = HeightmapOf(self);
                          const PhysicMaterial* native = ScriptingObjectToNative<PhysicMaterial>(material);
                          map.SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(native != nullptr ? native->GetInstanceID() : 0));
                      }),
    kTerrainData.Call("get_heightmapWidth", kHeightmapGet<&Heightmap::GetWidth>),
    kTerrainData.Call("get_heightmapHeight", [](ScriptingObjectPtr self) { return HeightmapOf(self).GetHeight(); }),
    kTerrainData.Call("get_heightmapResolution", kHeightmapGet<&Heightmap::GetWidth>),
    kTerrainData.Call("set_heightmapResolution",
                      [](ScriptingObjectPtr self, int32_t value) { HeightmapOf(self).SetResolution(value); }),
    kTerrainData.Call("get_heightmapScale", [](ScriptingObjectPtr self) { return HeightmapOf(self).GetScale(); }),
    kTerrainData.Call("INTERNAL_get_size",
                      [](ScriptingObjectPtr self, Vector3f* size) { *size = TerrainSize(HeightmapOf(self)); }),
    kTerrainData.Call("INTERNAL_set_size",
                      [](ScriptingObjectPtr self, const Vector3f& size) { HeightmapOf(self).SetSize(size); }),
    kTerrainData.Call("GetHeight", [](ScriptingObjectPtr self, int32_t x, int32_t y)
                      { return HeightmapOf(self).GetHeight(x, y); }),
    kTerrainData.Call("GetInterpolatedHeight", [](ScriptingObjectPtr self, float x, float y)
                      { return HeightmapOf(self).GetInterpolatedHeight(x, y); }),
    kTerrainData.Call("GetHeights", &HeightsToArray),
    kTerrainData.Call("Internal_SetHeights",
                      [](ScriptingObjectPtr self, int32_t xBase, int32_t yBase, int32_t width, int32_t height,
                         ScriptingArrayPtr heights) { SetHeightsFromArray(self, xBase, yBase, width, height, heights, false); }),
    kTerrainData.Call("Internal_SetHeightsDelayLOD",
                      [](ScriptingObjectPtr self, int32_t xBase, int32_t yBase, int32_t width, int32_t height,
                         ScriptingArrayPtr heights) { SetHeightsFromArray(self, xBase, yBase, width, height, heights, true); }),
    kTerrainData.Call("GetSteepness", [](ScriptingObjectPtr self, float x, float y)
                      { return HeightmapOf(self).GetSteepness(x, y); }),
    kTerrainData.Call("GetInterpolatedNormal", [](ScriptingObjectPtr self, float x, float y)
                      { return HeightmapOf(self).GetInterpolatedNormal(x, y); }),
    kTerrainData.Call("GetAdjustedSize", [](ScriptingObjectPtr self, int32_t size)
                      {
                          kDataOf(self);
                          return Heightmap::GetAdjustedSize(size);
                      }),
    kTerrainData.Call("get_wavingGrassStrength", kDetailGet<&DetailDatabase::GetWavingGrassStrength>),
    kTerrainData.Call("set_wavingGrassStrength", kDetailSet<&DetailDatabase::SetWavingGrassStrength>),
    kTerrainData.Call("get_wavingGrassAmount", kDetailGet<&DetailDatabase::GetWavingGrassAmount>),
    kTerrainData.Call("set_wavingGrassAmount", kDetailSet<&DetailDatabase::SetWavingGrassAmount>),
    kTerrainData.Call("get_wavingGrassSpeed", kDetailGet<&DetailDatabase::GetWavingGrassSpeed>),
    kTerrainData.Call("set_wavingGrassSpeed", kDetailSet<&DetailDatabase::SetWavingGrassSpeed>),
    kTerrainData.Call("INTERNAL_get_wavingGrassTint", kDetailGet<&DetailDatabase::GetWavingGrassTint>),
    kTerrainData.Call("INTERNAL_set_wavingGrassTint", kDetailSet<&DetailDatabase::SetWavingGrassTint>),
    kTerrainData.Call("get_detailWidth", kDetailGet<&DetailDatabase::GetResolution>),
    kTerrainData.Call("get_detailHeight", kDetailGet<&DetailDatabase::GetResolution>),
    kTerrainData.Call("SetDetailResolution", ScriptingMemberCall<&DetailsOf, &DetailDatabase::SetDetailResolution>),
    kTerrainData.Call("get_detailResolution", kDetailGet<&DetailDatabase::GetResolution>),
    kTerrainData.Call("get_detailResolutionPerPatch", kDetailGet<&DetailDatabase::GetPatchSamples>),
    kTerrainData.Call("ResetDirtyDetails", ScriptingMemberCall<&DetailsOf, &DetailDatabase::ResetDirtyDetails>),
    kTerrainData.Call("RefreshPrototypes",
                      [](ScriptingObjectPtr self)
                      {
                          TerrainData& data = *kDataOf(self);
                          data.GetDetailDatabase().RefreshPrototypes();
                          data.GetTreeDatabase().RefreshPrototypes();
                      }),
    kTerrainData.Call("get_detailPrototypes", &DetailPrototypesOf),
    kTerrainData.Call("set_detailPrototypes", &SetDetailPrototypesFromArray),
    kTerrainData.Call("GetSupportedLayers", &SupportedLayers),
    kTerrainData.Call("GetDetailLayer", &DetailLayerToArray),
    kTerrainData.Call("Internal_SetDetailLayer", &SetDetailLayerFromArray),
    kTerrainData.Call("get_treeInstances", &TreeInstancesToArray),
    kTerrainData.Call("set_treeInstances", &SetTreeInstancesFromArray),
    kTerrainData.Call("get_treePrototypes", &TreePrototypesOf),
    kTerrainData.Call("set_treePrototypes", &SetTreePrototypesFromArray),
    kTerrainData.Call("RemoveTreePrototype", ScriptingMemberCall<&TreesOf, &TreeDatabase::RemoveTreePrototype>),
    kTerrainData.Call("RecalculateTreePositions",
                      ScriptingMemberCall<&TreesOf, &TreeDatabase::RecalculateTreePositions>),
    kTerrainData.Call("RemoveDetailPrototype",
                      ScriptingMemberCall<&DetailsOf, &DetailDatabase::RemoveDetailPrototype>),
    kTerrainData.Call("get_alphamapLayers", kSplatGet<&SplatDatabase::GetDepth>),
    kTerrainData.Call("GetAlphamaps", &AlphamapsToArray),
    kTerrainData.Call("get_alphamapResolution", kSplatGet<&SplatDatabase::GetAlphamapResolution>),
    kTerrainData.Call("set_alphamapResolution",
                      ScriptingMemberCall<&SplatsOf, &SplatDatabase::SetAlphamapResolution>),
    kTerrainData.Call("get_alphamapWidth", kSplatGet<&SplatDatabase::GetAlphamapResolution>),
    kTerrainData.Call("get_alphamapHeight", kSplatGet<&SplatDatabase::GetAlphamapResolution>),
    kTerrainData.Call("get_baseMapResolution", kSplatGet<&SplatDatabase::GetBaseMapResolution>),
    kTerrainData.Call("set_baseMapResolution", ScriptingMemberCall<&SplatsOf, &SplatDatabase::SetBaseMapResolution>),
    kTerrainData.Call("Internal_SetAlphamaps", &SetAlphamapsFromArray),
    kTerrainData.Call("RecalculateBasemapIfDirty",
                      [](ScriptingObjectPtr self) { SplatsOf(self).RecalculateBasemapIfDirty(); }),
    kTerrainData.Call("SetBasemapDirty", ScriptingMemberCall<&SplatsOf, &SplatDatabase::SetBasemapDirty>),
    kTerrainData.Call("GetAlphamapTexture", [](ScriptingObjectPtr self, int32_t index)
                      { return WrapperOf(SplatsOf(self).GetAlphaTexture(index)); }),
    kTerrainData.Call("get_alphamapTextureCount", [](ScriptingObjectPtr self)
                      { return int32_t(SplatsOf(self).GetAlphaTextures().size()); }),
    kTerrainData.Call("get_splatPrototypes", &SplatPrototypesOf),
    kTerrainData.Call("set_splatPrototypes", &SetSplatPrototypesFromArray),
    kTerrainData.Call("HasTreeInstances", [](ScriptingObjectPtr self) -> MonoBoolean
                      { return TreesOf(self).GetInstances().empty() ? 0 : 1; }),
    kTerrainData.Call("AddTree", [](ScriptingObjectPtr self, const TreeInstance& tree) -> MonoBoolean
                      { return TreesOf(self).AddTree(tree) ? 1 : 0; }),
    kTerrainData.Call("INTERNAL_CALL_RemoveTrees",
                      [](ScriptingObjectPtr self, const Vector2f& position, float radius, int32_t prototypeIndex)
                      { return TreesOf(self).RemoveTrees(position, radius, prototypeIndex); }),
};
static_assert(sizeof(kTerrainDataCalls) / sizeof(kTerrainDataCalls[0]) == 66);

// The managed TreeInstance is the native record, field for field.
const ScriptingValueField kTreeInstanceFields[] = {
    {"m_Position", offsetof(TreeInstance, position)},
    {"m_WidthScale", offsetof(TreeInstance, widthScale)},
    {"m_HeightScale", offsetof(TreeInstance, heightScale)},
    {"m_Color", offsetof(TreeInstance, color)},
    {"m_LightmapColor", offsetof(TreeInstance, lightmapColor)},
    {"m_Index", offsetof(TreeInstance, index)},
    {"m_TemporaryDistance", offsetof(TreeInstance, temporaryDistance)},
};
const ScriptingValueLayout kTerrainValueLayouts[] = {
    {"VexelEngine", "TreeInstance", sizeof(TreeInstance), kTreeInstanceFields,
     sizeof(kTreeInstanceFields) / sizeof(kTreeInstanceFields[0])},
};
} // namespace

void AddTerrainDataInternalCalls()
{
    AddScriptingInternalCalls(kTerrainDataCalls);
}

void AddTerrainValueLayouts()
{
    AddScriptingValueLayouts(kTerrainValueLayouts);
}
