/*
 * Resolves shader names to live Shader objects by two routes. The registry route searches a name
 * index derived from entries sorted by instance ID; the index is rebuilt after a read and after an
 * insertion, so the two stay in step. The baked route leaves the registry alone and walks the
 * dependency list it is given. A fixed table of former names supplies a second name to match. On
 * both routes a found shader that still waits for parsing is parsed before it is returned, and
 * since a parse can look up further shaders, nesting depth and the current shader name are kept
 * around it.
 */
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"

#include <algorithm>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"

namespace
{
// Three bits (8 + 4 + 1), and the test in FindByName needs all of them: flags 12 give 12 & 13 =
// 12, which does not count as hidden.
constexpr uint32_t kHideAndDontSave = 13;

struct FormerBuiltinShaderName
{
    const char* former;
    const char* current;
};

// Searched in order; several former names begin with a blank that is part of the name.
constexpr FormerBuiltinShaderName kFormerBuiltinShaderNames[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};
// Pins the row count, so a row lost or added by accident stops the build.
static_assert(std::size(kFormerBuiltinShaderNames) == 37);

// Ignores the name. The sort after reading and the binary search in Add must both use this order,
// or the search would miss entries.
bool ByInstanceID(const ShaderNameEntry& a, const ShaderNameEntry& b)
{
    return a.first.GetInstanceID() < b.first.GetInstanceID();
}

// Nested parses of shaders found while one is built.
int g_ParseDepth = 0;
// At this depth EnsureShaderParsed returns without parsing; the shader stays pending and
// FindNamedShader reports it as not found.
constexpr int kMaxParseDepth = 32;
} // namespace

template <class TransferFunction> void ShaderNameEntry::Transfer(TransferFunction& transfer)
{
    TRANSFER(first);
    TRANSFER(second);
}

template <class TransferFunction> void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ObjectToName);
    // The index is derived data, so only a read, which replaces the entries, has to rebuild it.
    if constexpr (TransferFunction::IsReading())
        RebuildAfterReading();
}

template <class TransferFunction> void ScriptMapper::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Shaders);
}

IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

void NameToObjectMap::RebuildAfterReading()
{
    core::vector<ShaderNameEntry>& entries = m_ObjectToName.entries;
    // Stability matters: std::unique keeps the first of each run, which must be the first one
    // read. Reading (7, A), (3, B), (7, C) sorts to (3, B), (7, A), (7, C) and ends as (3, B), (7,
    // A).
    std::stable_sort(entries.begin(), entries.end(), ByInstanceID);
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const ShaderNameEntry& a, const ShaderNameEntry& b)
                              { return a.first.GetInstanceID() == b.first.GetInstanceID(); }),
                  entries.end());
    RebuildNameIndex();
}

void NameToObjectMap::RebuildNameIndex()
{
    m_NameToShader.clear();
    // A multimap puts an equal key after those already present, so walking the sorted entries
    // leaves equal names in instance-ID order, which FindByName relies on.
    for (const ShaderNameEntry& entry : m_ObjectToName.entries)
        m_NameToShader.emplace(entry.second, entry.first);
}

void NameToObjectMap::Add(int32_t shaderInstanceID, core::string_view name)
{
    core::vector<ShaderNameEntry>& entries = m_ObjectToName.entries;
    ShaderNameEntry entry{PPtr<Shader>(shaderInstanceID), core::string(name)};
    // Finds either the shader's own entry or the place that keeps the order. A shader already
    // present keeps its first name, even if `name` differs.
    const auto at = std::lower_bound(entries.begin(), entries.end(), entry, ByInstanceID);
    if (at != entries.end() && at->first.GetInstanceID() == shaderInstanceID)
        return;
    entries.insert(at, entry);
    // A full rebuild, since emplacing just the new pair would put it last among equal names
    // whatever its ID.
    RebuildNameIndex();
}

Shader* NameToObjectMap::FindByName(core::string_view name) const
{
    Shader* result = nullptr;
    const auto [begin, end] = m_NameToShader.equal_range(core::string(name));
    for (auto it = begin; it != end; ++it)
    {
        Object* object = InstanceIDToObject(it->second.GetInstanceID());
        // An entry holds only a reference, so its object may be absent; the class check is what
        // makes the cast below valid.
        if (object == nullptr || object->GetClassIDFromFlags() != ClassID::Shader)
            continue;
        // The first live shader is taken whatever its flags, and later ones replace it only if not
        // fully hidden. Flags 0, 13, 0 give the third shader; 13, 13 give the first.
        if (result == nullptr || (object->GetHideFlags() & kHideAndDontSave) != kHideAndDontSave)
            result = static_cast<Shader*>(object);
    }
    return result;
}

Shader* ScriptMapper::FindShader(core::string_view name) const
{
    // The name as given goes first, so a shader registered under a former name wins over the
    // table.
    if (Shader* shader = m_Shaders.FindByName(name))
        return shader;
    if (const char* current = LookupCurrentBuiltinShaderName(name))
        return m_Shaders.FindByName(current);
    return nullptr;
}

ScriptMapper* GetScriptMapper()
{
    return static_cast<ScriptMapper*>(GetManagerPtrFromContext(kScriptMapperIndex));
}

const char* LookupCurrentBuiltinShaderName(core::string_view name)
{
    for (const FormerBuiltinShaderName& entry : kFormerBuiltinShaderNames)
    {
        // Blanks count: " Bumped" matches a row, "Bumped" does not.
        if (name == entry.former)
            return entry.current;
    }
    return nullptr;
}

namespace ShaderKit
{
Shader* FindNamedShader(core::string_view name, Shader::Dependencies& dependencies, bool baked)
{
    const core::string savedName = gCurrentShaderName;
    Shader* found = nullptr;
    if (baked)
    {
        const char* current = LookupCurrentBuiltinShaderName(name);
        for (const PPtr<Shader>& reference : dependencies)
        {
            Object* object = InstanceIDToObject(reference.GetInstanceID());
            if (object == nullptr || object->GetClassIDFromFlags() != ClassID::Shader)
                continue;
            Shader* shader = static_cast<Shader*>(object);
            // Must come before the name is read, because a shader gets its name from its parse.
            EnsureShaderParsed(*shader);
            const core::string_view shaderName = shader->GetName();
            // List order decides: a dependency with the current name that stands earlier beats a
            // later one with the exact name.
            if (shaderName == name || (current != nullptr && shaderName == current))
            {
                found = shader;
                break;
            }
        }
    }
    else if (const ScriptMapper* mapper = GetScriptMapper())
    {
        found = mapper->FindShader(name);
    }
    if (found != nullptr)
    {
        EnsureShaderParsed(*found);
        // Still pending here means the depth limit stopped the parse; being built means the
        // look-up came back to a shader whose build is under way.
        if (found->IsBeingBuilt() || found->IsParsePending())
            found = nullptr;
    }
    // A baked list is the search space itself and stays as it is; otherwise the list records what
    // the look-ups found.
    if (found != nullptr && !baked)
    {
        const PPtr<Shader> reference(found->GetInstanceID());
        if (std::find(dependencies.begin(), dependencies.end(), reference) == dependencies.end())
            dependencies.push_back(reference);
    }
    gCurrentShaderName = savedName;
    return found;
}

void EnsureShaderParsed(Shader& shader)
{
    if (!shader.IsParsePending() || shader.IsBeingBuilt() || g_ParseDepth >= kMaxParseDepth)
        return;
    // Parse takes a shader's name from this global once its build ends. A nested parse overwrites
    // it, so without the restore the outer shader would end up with the inner one's name.
    const core::string savedName = gCurrentShaderName;
    ++g_ParseDepth;
    shader.Parse(shader.GetScript().data(), shader.GetScript().size());
    shader.CacheShadowPasses();
    --g_ParseDepth;
    gCurrentShaderName = savedName;
}
} // namespace ShaderKit
