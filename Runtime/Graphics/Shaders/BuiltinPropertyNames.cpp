/*
 * Ties each built-in parameter name to a fixed index and answers queries both ways. From name to
 * index, BuildBuiltinParamNameTables turns each canonical list, plus any aliases, into a heap
 * array in g_Tables, and the lookup functions reach it through Lookup and the binary search in
 * FindBuiltinParamName. From index to name, NameAt reads the unsorted canonical arrays, so it
 * works before the build and does not return an alias. A lookup made before the build, or after
 * the release, finds nothing.
 */
#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
// Canonical names in index order.
const char* const kVectorNames[] = {
    "vexel_LightColor0",
    "vexel_LightColor1",
    "vexel_LightColor2",
    "vexel_LightColor3",
    "vexel_LightColor4",
    "vexel_LightColor5",
    "vexel_LightColor6",
    "vexel_LightColor7",
    "vexel_LightPosition0",
    "vexel_LightPosition1",
    "vexel_LightPosition2",
    "vexel_LightPosition3",
    "vexel_LightPosition4",
    "vexel_LightPosition5",
    "vexel_LightPosition6",
    "vexel_LightPosition7",
    "vexel_SpotDirection0",
    "vexel_SpotDirection1",
    "vexel_SpotDirection2",
    "vexel_SpotDirection3",
    "vexel_SpotDirection4",
    "vexel_SpotDirection5",
    "vexel_SpotDirection6",
    "vexel_SpotDirection7",
    "vexel_LightAtten0",
    "vexel_LightAtten1",
    "vexel_LightAtten2",
    "vexel_LightAtten3",
    "vexel_LightAtten4",
    "vexel_LightAtten5",
    "vexel_LightAtten6",
    "vexel_LightAtten7",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0",
    "_LightColor0",
    "_WorldSpaceCameraPos",
    "_ProjectionParams",
    "_ScreenParams",
    "_ZBufferParams",
    "_LightPositionRange",
    "vexel_Ambient",
    "vexel_LightmapFade",
    "_ShadowOffsets0",
    "_ShadowOffsets1",
    "_ShadowOffsets2",
    "_ShadowOffsets3",
    "_LightShadowData",
    "vexel_LightShadowBias",
    "_LightSplitsNear",
    "_LightSplitsFar",
    "vexel_ShadowSplitSpheres0",
    "vexel_ShadowSplitSpheres1",
    "vexel_ShadowSplitSpheres2",
    "vexel_ShadowSplitSpheres3",
    "vexel_ShadowSplitSqRadii",
    "vexel_ShadowFadeCenterAndType",
    "vexel_SHAr",
    "vexel_SHAg",
    "vexel_SHAb",
    "vexel_SHBr",
    "vexel_SHBg",
    "vexel_SHBb",
    "vexel_SHC",
    "_Time",
    "_SinTime",
    "_CosTime",
    "_PiTime",
    "vexel_DeltaTime",
    "vexel_4LightPosX0",
    "vexel_4LightPosY0",
    "vexel_4LightPosZ0",
    "vexel_4LightAtten0",
    "vexel_LightmapST",
    "vexel_FogStart",
    "vexel_FogEnd",
    "vexel_FogDensity",
    "vexel_FogColor",
    "vexel_ColorSpaceGrey",
    "vexel_NPOTScale",
    "vexel_CameraWorldClipPlanes0",
    "vexel_CameraWorldClipPlanes1",
    "vexel_CameraWorldClipPlanes2",
    "vexel_CameraWorldClipPlanes3",
    "vexel_CameraWorldClipPlanes4",
    "vexel_CameraWorldClipPlanes5",
    "white_TexelSize",
    "black_TexelSize",
    "red_TexelSize",
    "gray_TexelSize",
    "grey_TexelSize",
    "grayscaleRamp_TexelSize",
    "greyscaleRamp_TexelSize",
    "bump_TexelSize",
    "lightmap_TexelSize",
    "vexel_Lightmap_TexelSize",
    "vexel_LightmapInd_TexelSize",
    "vexel_LightmapThird_TexelSize",
    "_LightTextureB0_TexelSize",
    "_GUIClipTexture_TexelSize",
    "_DitherMaskLOD_TexelSize",
    "vexel_RandomRotation16_TexelSize",
    "_glesFFColor",
    "_glesTextureEnvColor0",
    "_glesTextureEnvColor1",
    "_glesTextureEnvColor2",
    "_glesTextureEnvColor3",
    "_glesTextureEnvColor4",
    "_glesTextureEnvColor5",
    "_glesTextureEnvColor6",
    "_glesTextureEnvColor7",
    "_glesFrontMaterial.emission",
    "_glesFrontMaterial.ambient",
    "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular",
    "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference",
    "_glesFogColor",
    "_glesFogParams",
};

// Each number is the position of the canonical name in kVectorNames, so both names share one value
// slot: "glstate_light2_position" has 10, and kVectorNames[10] is "vexel_LightPosition2". The runs
// start at 0, 8, 16 and 24 because each quantity takes eight lights, of which the first four have
// aliases. Reordering kVectorNames means renumbering here.
const BuiltinParamName kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},        {"glstate_light1_diffuse", 1},
    {"glstate_light2_diffuse", 2},        {"glstate_light3_diffuse", 3},
    {"glstate_light0_position", 8},       {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},      {"glstate_light3_position", 11},
    {"glstate_light0_spotDirection", 16}, {"glstate_light1_spotDirection", 17},
    {"glstate_light2_spotDirection", 18}, {"glstate_light3_spotDirection", 19},
    {"glstate_light0_attenuation", 24},   {"glstate_light1_attenuation", 25},
    {"glstate_light2_attenuation", 26},   {"glstate_light3_attenuation", 27},
};

// Position is the index, and BuiltinMatrixParam fixes the first three as view, projection and
// view-projection, so a new name must not go ahead of them.
const char* const kMatrixNames[] = {
    "vexel_MatrixV",  "glstate_matrix_projection",
    "vexel_MatrixVP", "_WorldToCamera",
    "_CameraToWorld", "_World2Shadow",
    "_World2Shadow1", "_World2Shadow2",
    "_World2Shadow3", "vexel_LightmapMatrix",
    "_Projector",     "_ProjectorDistance",
    "_ProjectorClip", "_GUIClipTextureMatrix",
    "_LightMatrix0",
};

// Both "vexel_World2Shadow" and "vexel_World2Shadow0" resolve to 5, the slot of "_World2Shadow";
// suffixes 1 to 3 follow at 6 to 8.
const BuiltinParamName kMatrixAliases[] = {
    {"vexel_World2Shadow", 5},  {"vexel_World2Shadow0", 5}, {"vexel_World2Shadow1", 6},
    {"vexel_World2Shadow2", 7}, {"vexel_World2Shadow3", 8},
};

// The two spellings are separate entries, not aliases: "gray" is 3 and "grey" is 4, each with its
// own slot in BuiltinShaderParamValues::textures.
const char* const kTextureNames[] = {
    "white",
    "black",
    "red",
    "gray",
    "grey",
    "grayscaleRamp",
    "greyscaleRamp",
    "bump",
    "lightmap",
    "vexel_Lightmap",
    "vexel_LightmapInd",
    "vexel_LightmapThird",
    "_DitherMaskLOD",
    "vexel_RandomRotation16",
};

const char* const kInstanceMatrixNames[] = {
    "glstate_matrix_mvp",
    "glstate_matrix_modelview0",
    "_Object2World",
    "_World2Object",
    "glstate_matrix_transpose_modelview0",
    "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0",
    "glstate_matrix_texture1",
    "glstate_matrix_texture2",
    "glstate_matrix_texture3",
    "glstate_matrix_texture4",
    "glstate_matrix_texture5",
    "glstate_matrix_texture6",
    "glstate_matrix_texture7",
    "_glesNormalMatrix",
};

const char* const kInstanceVectorNames[] = {
    "vexel_Scale",
};

// The arrays take their size from their initialisers, so a name added or dropped without changing
// its constant fails to compile here. Only the count is checked: two swapped names would compile
// and exchange indices.
static_assert(std::size(kVectorNames) == kBuiltinVectorCount);
static_assert(std::size(kMatrixNames) == kBuiltinMatrixCount);
static_assert(std::size(kTextureNames) == kBuiltinTextureCount);
static_assert(std::size(kInstanceMatrixNames) == kBuiltinInstanceMatrixCount);
static_assert(std::size(kInstanceVectorNames) == kBuiltinInstanceVectorCount);

// The five tables, by BuiltinParamTable; all empty while they are not built.
struct BuiltinParamNameTables
{
    BuiltinParamNameTable tables[kBuiltinParamTableCount];
};

// Main thread.
BuiltinParamNameTables g_Tables;

// The result owns one array whose names still point at the string literals, so freeing the array
// is the whole clean-up. For the vectors, count is 118 + 16 = 134.
BuiltinParamNameTable BuildTable(std::span<const char* const> canonical,
                                 std::span<const BuiltinParamName> aliases)
{
    const size_t count = canonical.size() + aliases.size();
    BuiltinParamName* entries =
        static_cast<BuiltinParamName*>(VEXEL_MALLOC(kMemShader, count * sizeof(BuiltinParamName)));
    // The index is stored before sorting, since afterwards an entry's place no longer tells it.
    for (size_t i = 0; i < canonical.size(); ++i)
        entries[i] = {canonical[i], static_cast<int32_t>(i)};
    std::copy(aliases.begin(), aliases.end(), entries + canonical.size());
    // Must order names exactly as the strcmp in FindBuiltinParamName does, or the binary search
    // misses some. Being stable, the sort would keep a canonical name ahead of an alias spelled
    // the same, so the search would land on the canonical one.
    std::stable_sort(entries, entries + count,
                     [](const BuiltinParamName& a, const BuiltinParamName& b)
                     { return std::strcmp(a.name, b.name) < 0; });
    return {entries, count};
}

bool Lookup(BuiltinParamTable table, const char* name, int32_t* index)
{
    const int32_t found = FindBuiltinParamName(g_Tables.tables[table], name);
    if (found < 0)
        return false;
    *index = found;
    return true;
}

const char* NameAt(std::span<const char* const> names, int32_t index)
{
    // With the 118 vectors, 117 gives "_glesFogParams" while 118 and -1 give null.
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : nullptr;
}
} // namespace

void BuildBuiltinParamNameTables()
{
    // The vector table stands for all five, as they are built and released together; a second call
    // returns here instead of leaking the arrays.
    if (g_Tables.tables[0].entries != nullptr)
        return;
    g_Tables.tables[kBuiltinVectorTable] = BuildTable(kVectorNames, kVectorAliases);
    g_Tables.tables[kBuiltinMatrixTable] = BuildTable(kMatrixNames, kMatrixAliases);
    g_Tables.tables[kBuiltinTextureTable] = BuildTable(kTextureNames, {});
    g_Tables.tables[kBuiltinInstanceMatrixTable] = BuildTable(kInstanceMatrixNames, {});
    g_Tables.tables[kBuiltinInstanceVectorTable] = BuildTable(kInstanceVectorNames, {});
}

void ReleaseBuiltinPropertyNameTables()
{
    for (BuiltinParamNameTable& table : g_Tables.tables)
    {
        if (table.entries != nullptr)
            VEXEL_FREE(kMemShader, const_cast<BuiltinParamName*>(table.entries));
        // Back to null and zero, so lookups miss, a second release frees nothing and the next
        // build starts afresh.
        table = {};
    }
}

BuiltinParamNameTable GetBuiltinParamNameTable(BuiltinParamTable table)
{
    // Copies the pointer and count, not the entries, so the result dangles after
    // ReleaseBuiltinPropertyNameTables.
    return g_Tables.tables[table];
}

int32_t FindBuiltinParamName(const BuiltinParamNameTable& table, const char* name)
{
    // Sorted by name, so the first exact match is where the lower bound lands.
    const BuiltinParamName* end = table.entries + table.count;
    // For an unbuilt table both ends are null: the range is empty, found equals end and no name is
    // compared.
    const BuiltinParamName* found = std::lower_bound(table.entries, end, name,
                                                     [](const BuiltinParamName& entry, const char* key)
                                                     { return std::strcmp(entry.name, key) < 0; });
    // The search may stop at the next greater name, so equality is tested too, after ruling out
    // end, which must not be dereferenced.
    return found != end && std::strcmp(found->name, name) == 0 ? found->index : -1;
}

bool LookupBuiltinPropertyNameKind1(const char* name, int32_t* index)
{
    return Lookup(kBuiltinVectorTable, name, index);
}

bool LookupBuiltinPropertyNameKind2(const char* name, int32_t* index)
{
    return Lookup(kBuiltinMatrixTable, name, index);
}

bool LookupBuiltinPropertyNameKind3(const char* name, int32_t* index)
{
    return Lookup(kBuiltinTextureTable, name, index);
}

bool FindBuiltinInstanceMatrix(const char* name, int32_t* index)
{
    return Lookup(kBuiltinInstanceMatrixTable, name, index);
}

bool LookupBuiltinPerDrawVectorName(const char* name, int32_t* index)
{
    // The table has one entry, so the only index this can give is 0, for "vexel_Scale".
    return Lookup(kBuiltinInstanceVectorTable, name, index);
}

const char* GetBuiltinVectorName(int32_t index)
{
    // An alias does not survive the round trip: "glstate_light0_position" looks up as 8, which
    // comes back as "vexel_LightPosition0".
    return NameAt(kVectorNames, index);
}

const char* GetBuiltinMatrixName(int32_t index)
{
    return NameAt(kMatrixNames, index);
}

const char* GetBuiltinTextureName(int32_t index)
{
    return NameAt(kTextureNames, index);
}

const char* GetBuiltinInstanceMatrixName(int32_t index)
{
    return NameAt(kInstanceMatrixNames, index);
}
