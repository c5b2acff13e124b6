#include "Runtime/Serialize/TransferNameConversions.h"

#include <map>
#include <utility>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
using TypeNameConversions =
    std::multimap<core::string, core::string, std::less<>,
                  stl_allocator<std::pair<const core::string, core::string>, kMemSerialization>>;
using FieldKey = std::pair<core::string, core::string>;
using RenamedFields = core::map<FieldKey, core::set<core::string, kMemSerialization>, kMemSerialization>;

// Main thread only. Made on first use, because classes record their renamed fields from
// their static initialisation.
TypeNameConversions* g_TypeNameConversions = nullptr;
RenamedFields* g_RenamedFields = nullptr;

TypeNameConversions& GetConversions()
{
    if (g_TypeNameConversions == nullptr)
        g_TypeNameConversions = VEXEL_NEW(TypeNameConversions, kMemSerialization);
    return *g_TypeNameConversions;
}

RenamedFields& GetRenamedFields()
{
    if (g_RenamedFields == nullptr)
        g_RenamedFields = VEXEL_NEW(RenamedFields, kMemSerialization);
    return *g_RenamedFields;
}

void DestroyRegistries()
{
    VEXEL_DELETE(g_TypeNameConversions, kMemSerialization);
    VEXEL_DELETE(g_RenamedFields, kMemSerialization);
    g_TypeNameConversions = nullptr;
    g_RenamedFields = nullptr;
}

struct RegistryShutdown
{
    RegistryShutdown() { RegisterInitCleanupCallbacks(nullptr, &DestroyRegistries, 0); }
} g_RegistryShutdown;

const char* const kEngineConversions[][2] = {
    {"PPtr<TransformComponent>", "PPtr<Transform>"},
    {"PPtr<FileTexture>", "PPtr<Texture2D>"},
    {"PPtr<FileTexture>", "PPtr<Texture>"},
    {"PPtr<Animation>", "PPtr<AnimationClip>"},
    {"PPtr<GOComponent>", "PPtr<Component>"},
    {"PPtr<Script>", "PPtr<TextAsset>"},
    {"UniqueIdentifier", "GUID"},
    {"Vector3f", "Vector2f"},
    {"Vector3f", "Vector4f"},
    {"vector_set", "set"},
    {"vector_map", "map"},
    {"map", "vector"},
    {"set", "vector"},
    {"list", "vector"},
    {"deque", "vector"},
    {"dynamic_array", "vector"},
    {"TypelessData", "dynamic_array"},
    {"tricky_vector", "vector"},
    {"PPtr<DataTemplate>", "PPtr<Prefab>"},
    {"PPtr<EditorExtension>", "PPtr<Object>"},
    {"GUIStyle", "vector"},
    {"Generic Mono", "GUIStyle"},
    {"Generic Mono", "RectOffset"},
    {"Generic Mono", "GUIStyleState"},
    {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
    {"PPtr<$Font>", "PPtr<Font>"},
    {"PPtr<AvatarBodyMask>", "PPtr<AvatarMask>"},
    {"PPtr<AnimationSet>", "PPtr<AnimatorOverrideController>"},
    {"AvatarSkeletonMaskElement", "TransformMaskElement"},
    {"HumanLayerConstant", "LayerConstant"},
    {"PPtr<AnimatorController>", "PPtr<RuntimeAnimatorController>"},
};
} // namespace

void AddTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
    GetConversions().emplace(oldTypeName, newTypeName);
}

void RegisterTypeNameConversions()
{
    for (const auto& conversion : kEngineConversions)
        AddTypeNameConversion(conversion[0], conversion[1]);
}

void RegisterRenamedField(const char* className, const char* oldFieldName, const char* newFieldName)
{
    GetRenamedFields()[FieldKey(className, newFieldName)].insert(oldFieldName);
}

core::vector<core::string> GetTypeNameConversions(const char* oldTypeName)
{
    core::vector<core::string> result;
    if (g_TypeNameConversions == nullptr)
        return result;
    const auto range = g_TypeNameConversions->equal_range(oldTypeName);
    for (auto it = range.first; it != range.second; ++it)
        result.push_back(it->second);
    return result;
}

core::vector<core::string> GetRenamedFieldOldNames(const char* className, const char* newFieldName)
{
    core::vector<core::string> result;
    if (g_RenamedFields == nullptr)
        return result;
    const auto found = g_RenamedFields->find(FieldKey(className, newFieldName));
    if (found != g_RenamedFields->end())
        result.assign(found->second.begin(), found->second.end());
    return result;
}

void ClearTransferNameConversions()
{
    if (g_TypeNameConversions != nullptr)
        g_TypeNameConversions->clear();
    if (g_RenamedFields != nullptr)
        g_RenamedFields->clear();
}
