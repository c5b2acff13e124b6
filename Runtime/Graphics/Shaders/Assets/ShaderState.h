#pragma once

// The render state of a shader pass: fixed-function values (lighting, material colours,
// constant colour, fog, alpha-test reference), blend, depth, raster and stencil values, the
// pass's GPU programs, and the cache of device state objects. Each value is a constant or
// names a shader property resolved against a property sheet. State objects are made once
// per 32-bit key (a material's key, or one computed per draw when a value reads a property
// the shader does not declare) and kept in a cache of at most kMaxStateObjectEntries; a key
// hit compares the stored descriptors, so two value sets whose keys collide never share
// objects. Main thread, but for the programs' reference counts.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/RenderStates.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/Assets/GpuProgramVariants.h"
#include "Runtime/Graphics/Shaders/ShaderBoundValues.h"

class GfxDevice;

namespace ShaderKit
{
class PropertySheet;
class RuntimeShader;

// Comparison (8 Always), then the pass, fail and depth-fail stencil operations (0 Keep).
struct StencilOps
{
    FloatVal comparison{8.0f};
    FloatVal pass;
    FloatVal fail;
    FloatVal depthFail;

    bool IsDefault() const;
};

struct StencilValues
{
    FloatVal readMask{255.0f};
    FloatVal writeMask{255.0f};
    StencilOps both;
    StencilOps front;
    StencilOps back;
};

// One cache entry: the key and the device's objects (the device owns them).
struct StateObjects
{
    uint32_t key = 0;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;
    const DeviceStencilState* stencil = nullptr;
};

constexpr int kProgramKindCount = 6;
constexpr int kProgramKindVertex = 1;
constexpr int kProgramKindFragment = 2;
// Fog modes of a state: -1 follows the scene's fog mode.
constexpr int32_t kFogModeFromScene = -1;
constexpr size_t kMaxStateObjectEntries = 64;

// The 32-bit key of the values the listed float properties have in `sheet`: 0 for an empty
// list, else the hash of the floats in list order.
uint32_t ComputeStateKey(const dynamic_array<int32_t>& propertyNames, const PropertySheet& sheet);

class ShaderState
{
public:
    ShaderState() = default;
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Keeps a reference on `program` (null: nothing, 0) unless it cannot run here, which
    // makes the state unusable (0); its variants' channel mask otherwise.
    uint32_t SetProgram(int kind, Program* program);
    void ReleasePrograms();
    Program* GetProgram(int kind) const { return m_Programs[kind]; }
    bool HasProgram(int kind) const { return m_Programs[kind] != nullptr; }

    // Whether the device can draw the blend state of the first cache entry, and the programs.
    bool IsSupported() const;
    // Lists the ordinary float properties the blend, depth, raster and stencil values read
    // (into `shaderList` too, each once); a property `defaults` lacks makes the key per draw.
    void CollectStateProperties(const PropertySheet& defaults, dynamic_array<int32_t>& shaderList);
    // The cache entry of `key` for the values `sheet` gives, made by the device when new.
    const StateObjects& GetStateObjects(uint32_t key, const PropertySheet& sheet);
    // Sets fog, programs, fixed-function state and the state objects of `key` on the current
    // device for a draw of `shader`; the chosen vertex variant's channel map, or null.
    const VertexChannelMap* Apply(uint32_t key, const PropertySheet& sheet, const RuntimeShader* shader);

    // The descriptors the values give in `sheet`, clamped into their ranges.
    GfxBlendStateDesc MakeBlendDesc(const PropertySheet& sheet) const;
    GfxDepthStateDesc MakeDepthDesc(const PropertySheet& sheet) const;
    GfxRasterStateDesc MakeRasterDesc(const PropertySheet& sheet) const;
    GfxStencilStateDesc MakeStencilDesc(const PropertySheet& sheet) const;

    const dynamic_array<StateObjects>& GetCache() const { return m_Cache; }
    const dynamic_array<int32_t>& GetStateProperties() const { return m_StateProperties; }
    bool HasPerDrawKey() const { return m_PerDrawKey; }

    // The values, set by the builder (and tests).
    FloatVal alphaTestReference;
    FloatVal shininess;
    VectorVal constantColor = VectorVal::Constant(0, 0, 0, 1);
    VectorVal diffuse = VectorVal::Constant(0, 0, 0, 1);
    VectorVal ambient = VectorVal::Constant(0, 0, 0, 1);
    VectorVal specular = VectorVal::Constant(0, 0, 0, 1);
    VectorVal emission = VectorVal::Constant(0, 0, 0, 1);
    FloatVal stencilReference;
    bool lighting = false;
    bool separateSpecular = false;
    FloatVal fogStart;
    FloatVal fogEnd{1.0f};
    FloatVal fogDensity{1.0f};
    VectorVal fogColor = VectorVal::Constant(0, 0, 0, 0);
    int32_t fogMode = 0;
    int32_t colorMaterial = 0;

    FloatVal srcBlend{1.0f};
    FloatVal dstBlend{0.0f};
    FloatVal srcBlendAlpha{1.0f};
    FloatVal dstBlendAlpha{0.0f};
    FloatVal blendOp;
    FloatVal blendOpAlpha;
    FloatVal colorMask{15.0f};
    FloatVal alphaTest;
    FloatVal alphaToMask;
    FloatVal depthWrite{1.0f};
    FloatVal depthTest{4.0f};
    FloatVal cull{2.0f};
    FloatVal depthBias;
    FloatVal slopeDepthBias;
    StencilValues stencil;

private:
    // The variants for the active keywords; the error pass's on a failure, which records
    // `shader` as failed.
    void ChoosePrograms(const RuntimeShader* shader, SubProgram* chosen[kProgramKindCount]) const;
    void SetPrograms(GfxDevice& device, SubProgram* const chosen[kProgramKindCount],
                     const PropertySheet& sheet) const;
    const StateObjects& EntryForKey(uint32_t key, const PropertySheet& sheet);
    bool Matches(const StateObjects& entry, const PropertySheet& sheet) const;
    StateObjects MakeStateObjects(uint32_t key, const PropertySheet& sheet) const;

    dynamic_array<StateObjects> m_Cache{kMemShader};
    Program* m_Programs[kProgramKindCount] = {};
    bool m_ProgramUnusable = false;
    dynamic_array<int32_t> m_StateProperties{kMemShader};
    bool m_PerDrawKey = false;
};
} // namespace ShaderKit
