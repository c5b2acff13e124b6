#pragma once

// A shader as it runs: its sub-shaders in order (the fallback's copies last), the render-path
// slots and the active sub-shader chosen by level of detail, the render queue, the ordinary
// properties the passes' states read, the default properties, the fallback name and the
// dependencies. The asset that owns it re-reads the tags after every parse and whenever the
// shader's or the global maximum LOD changes. Main thread.

#include <cstdint>
#include <utility>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/Assets/SubShader.h"

namespace ShaderKit
{
constexpr int32_t kDefaultRenderQueue = 2000;

class RuntimeShader
{
public:
    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    // Takes ownership.
    void AddSubShader(SubShader* subShader) { m_SubShaders.push_back(subShader); }
    // Destroys the sub-shader at `index`.
    void RemoveSubShader(int32_t index);
    // Re-reads the tags when `lod` differs from the stored one (-1: the global maximum).
    void SetMaximumLOD(int32_t lod);
    int32_t GetMaximumLOD() const { return m_MaximumLOD; }

    // The value of tag `name` in the active sub-shader, or in the first sub-shader having it;
    // -1 when none.
    ShaderTagID GetTag(ShaderTagID name, bool activeOnly) const;
    // The sub-shader's own queue, else the shader's.
    int32_t GetSubShaderRenderQueue(int32_t index) const;
    // The shader name of the first dependency called `name`, null when none.
    const core::string* FindDependencyShaderName(core::string_view name) const;
    // A new sheet holding the default properties (the caller releases it).
    PropertySheet* CreateDefaultPropertySheet() const;
    void CreateStateObjectsForKey(uint32_t key, const PropertySheet& sheet);
    void ReleaseDeviceResources();

    int32_t GetSubShaderCount() const { return static_cast<int32_t>(m_SubShaders.size()); }
    SubShader& GetSubShader(int32_t index) const { return *m_SubShaders[index]; }
    int32_t GetRenderPathSlot(int32_t slot) const { return m_RenderPathSlots[slot]; }
    int32_t GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    int32_t GetRenderQueue() const { return m_RenderQueue; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    dynamic_array<int32_t>& GetStateProperties() { return m_StateProperties; }
    const dynamic_array<int32_t>& GetStateProperties() const { return m_StateProperties; }
    PropertySheet& GetDefaultProperties() const { return *m_DefaultProperties; }
    core::string& GetFallbackName() { return m_FallbackName; }
    void AddDependency(core::string_view dependency, core::string_view shaderName);

private:
    friend void ReadShaderTags(RuntimeShader& shader);
    friend void SetGlobalMaximumLOD(int32_t lod);

    dynamic_array<SubShader*> m_SubShaders{kMemShader};
    int32_t m_RenderPathSlots[kRenderPathSlotCount] = {-1, -1, -1, -1};
    int32_t m_ActiveSubShader = 0;
    int32_t m_RenderQueue = kDefaultRenderQueue;
    int32_t m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    dynamic_array<int32_t> m_StateProperties{kMemShader};
    PropertySheet* m_DefaultProperties;
    core::string m_FallbackName;
    core::vector<std::pair<core::string, core::string>, kMemShader> m_Dependencies;
    // In the list of live shaders the global maximum LOD reaches.
    RuntimeShader* m_PreviousLive = nullptr;
    RuntimeShader* m_NextLive = nullptr;
};

// Recomputes every sub-shader's tag data, the render-path slots, the active sub-shader, the
// queue and the ignore-projector flag.
void ReadShaderTags(RuntimeShader& shader);

// The process-wide maximum LOD (initially 2147483647) of shaders without one of their own;
// a change re-reads those shaders' tags.
void SetGlobalMaximumLOD(int32_t lod);
int32_t GetGlobalMaximumLOD();
} // namespace ShaderKit
