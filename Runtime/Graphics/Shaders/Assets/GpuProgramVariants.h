#pragma once

// The variants of one GPU program of a pass (one program kind: 1 vertex, 2 fragment, ...):
// each `SubProgram` owns the device program made from one compiled text with its parameter
// sets and channel map; a `Program` keeps the variants with the keyword set each was built
// for and picks, per requested keyword set, the best-scoring one (each matched keyword +1,
// each keyword the variant needs but was not requested -16, the first added winning ties),
// remembering every answer. Programs are shared by counted references (any thread); the
// variants, the cache and everything else belong to the main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/Assets/KeywordVariantCache.h"
#include "Runtime/Graphics/Shaders/ThreadSharedObject.h"

class GpuProgram;
class GpuProgramParameters;
class ParseErrors;
class ShaderKeywordSet;
struct PropertyNamesSet;

namespace ShaderKit
{
class PropertySheet;

// Fog modes a variant keeps a parameter set for: 0 none, 1 linear, 2 exp, 3 exp squared.
constexpr int kProgramFogModeCount = 4;

// Binds what fixed-function vertex processing supplies to texture `index` under tex-gen mode
// `texGen`: normals for sphere and cube maps (1, 4, 5), nothing for object-linear (2), the
// first texture coordinates into input 5 + index otherwise (none, eye-linear, unknown -1).
void BindTexGenChannels(VertexChannelMap& channels, int32_t texGen, int index);

// The 64-bit mask of a keyword set, low word first.
uint64_t KeywordMask(const ShaderKeywordSet& keywords);

class SubProgram
{
public:
    // Has the current device make its program from `source` (none without a device); the
    // program's parameter description goes into fog mode 0's set, its channel map into the
    // variant's, and its errors, when it reports any, replace those of `errors`. The names of
    // the parameters the device registers are added to `usedProperties` (the pass's record of
    // the properties it reads) when given.
    SubProgram(const core::string& source, ParseErrors* errors, PropertyNamesSet* usedProperties = nullptr);
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Releases the sets held, then makes one empty set per fog mode when `perFogMode` (the
    // OpenGL ES programs, which link a program object per fog mode), else one set shared by
    // all four.
    void AllocateParameterSets(bool perFogMode);
    // For a fragment-only pass: binds what fixed-function vertex processing must supply to
    // each texture parameter (by the tex-gen mode of its property in `sheet`).
    void AddTextureChannels(VertexChannelMap& channels, const PropertySheet& sheet) const;

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    GpuProgramParameters& GetParameters(int fogMode) const { return *parameterSets[fogMode]; }
    const VertexChannelMap& GetChannels() const { return m_Channels; }
    void SetChannels(const VertexChannelMap& channels) { m_Channels = channels; }

private:
    void ReleaseParameterSets();

    GpuProgramParameters* parameterSets[kProgramFogModeCount] = {};
    VertexChannelMap m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
};

class Program : public ThreadSharedObject
{
public:
    // Room for `reservedVariants`; no GPU program ID.
    Program(int32_t reservedVariants, int32_t programKind);
    ~Program() override;

    // Drops a reference; the last destroys the program and its variants.
    void Release() { ReleaseWithLabel(kMemShader); }

    // Takes ownership of `variant` (null ignored): kept when its device program exists and
    // runs here, or on the null device (which runs everything); otherwise destroyed, and
    // the program becomes unsupported. Variants are added only before the first lookup.
    void AddSubProgram(SubProgram* variant, uint32_t keywordsLow, uint32_t keywordsHigh);
    // The variant for `request`, cached per distinct request; null without variants (not
    // cached when there is no GPU program ID either).
    SubProgram* FindSubProgram(const ShaderKeywordSet& request);
    // The uncached scored choice; null without variants.
    SubProgram* FindBestMatch(uint64_t request) const;

    // Whether some variant was offered (or a GPU program ID is set) and none was dropped.
    bool IsSupported() const;
    // Refreshes the shadow-keyword flag; the union of the variants' channel masks.
    uint32_t ComputeChannelsAndShadowFlag();
    void AddTextureChannels(VertexChannelMap& channels, const PropertySheet& sheet) const;

    void SetGpuProgramID(int32_t id) { m_GpuProgramID = id; }
    int32_t GetGpuProgramID() const { return m_GpuProgramID; }
    int32_t GetProgramKind() const { return m_ProgramKind; }
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }
    int32_t GetSubProgramCount() const { return static_cast<int32_t>(m_SubPrograms.size()); }
    // The keyword masks the variants were compiled for (KeywordMask), in the order added.
    const dynamic_array<uint64_t>& GetKeywordMasks() const { return keywordSets; }
    SubProgram* GetSubProgram(int32_t index) const { return m_SubPrograms[index]; }
    const KeywordVariantCache& GetVariantCache() const { return variantCache; }

private:
    void UpdateShadowKeywordFlag();

    dynamic_array<SubProgram*> m_SubPrograms{kMemShader};
    dynamic_array<uint64_t> keywordSets{kMemShader};
    KeywordVariantCache variantCache;
    int32_t m_GpuProgramID = -1;
    int32_t m_ProgramKind;
    bool hasSubPrograms = false;
    bool hadUnsupportedSubProgram = false;
    bool m_UsesShadowKeywords = false;
};
} // namespace ShaderKit
