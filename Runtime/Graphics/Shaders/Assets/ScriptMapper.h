#pragma once

// The registry of the game's shaders by name, a global manager read from "mainData"
// (manager-context index 4): each shader with its name, and an index from name to shaders.
// Names of former built-in shaders reach their current names through a fixed table. Also
// the look-up the shader builder resolves fallbacks, use-passes and dependencies with.
// Main thread.

#include <cstdint>
#include <map>

#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Serialize/SortedPairArray.h"

// One registration: a shader and its name.
struct ShaderNameEntry
{
    DECLARE_SERIALIZE(pair)

    PPtr<Shader> first;
    core::string second;
};

class NameToObjectMap
{
public:
    DECLARE_SERIALIZE(NameToObjectMap)

    // The shader registered under `name`: of the live ones the last in instance-ID order,
    // unless that one is hidden and unsaved (hide flags 13) and an earlier one is not.
    Shader* FindByName(core::string_view name) const;
    // Registers `shader` unless it is already registered (tests and tools; reading fills it).
    void Add(int32_t shaderInstanceID, core::string_view name);
    const core::vector<ShaderNameEntry>& GetObjectToName() const { return m_ObjectToName.entries; }

private:
    // Sorts the entries by instance ID, drops repeats of a shader (the first read wins) and
    // rebuilds the name index.
    void RebuildAfterReading();
    void RebuildNameIndex();

    // By instance ID, one entry per shader.
    SortedPairArray<ShaderNameEntry> m_ObjectToName;
    // Not stored; equal names in instance-ID order.
    std::multimap<core::string, PPtr<Shader>> m_NameToShader;
};

class ScriptMapper : public GlobalGameManager
{
public:
    explicit ScriptMapper(MemoryLabel label) : GlobalGameManager(label) {}

    DECLARE_OBJECT_SERIALIZE(ScriptMapper)
    int32_t GetClassID() const override { return ClassID::ScriptMapper; }
    bool ClassQuery10() const override { return true; }

    // The shader registered under `name`, else under the current name of a former built-in
    // name; null when none.
    Shader* FindShader(core::string_view name) const;
    NameToObjectMap& GetShaders() { return m_Shaders; }

private:
    NameToObjectMap m_Shaders;
};

// The manager of the context, null before the global managers are loaded.
ScriptMapper* GetScriptMapper();

// The current name of a former built-in shader name (compared exactly), null for others.
const char* LookupCurrentBuiltinShaderName(core::string_view name);

namespace ShaderKit
{
// The shader a fallback, use-pass or dependency statement names. Baked: only `dependencies`
// are searched (by parsed name, or the current name of a former built-in name); else the
// script mapper, and the shader found joins `dependencies` once. A found shader waiting for
// parsing is parsed first; one whose own build is running counts as not found.
Shader* FindNamedShader(core::string_view name, Shader::Dependencies& dependencies, bool baked);
// Parses a shader that waits for its first use. Nested parses stop 32 deep.
void EnsureShaderParsed(Shader& shader);
} // namespace ShaderKit
