/*
 * Holds the variants of a shader program and picks one for a set of keywords. A SubProgram creates
 * its device program from source and keeps the parameters and vertex channels that come back. A
 * Program owns the variants it accepts and keeps their keyword masks in a parallel list, so both
 * lists must grow together. FindSubProgram asks the cache first; on a miss FindBestMatch scores
 * the variants and the answer is cached under the requested mask.
 */
#include "Runtime/Graphics/Shaders/Assets/GpuProgramVariants.h"

#include <bit>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

namespace ShaderKit
{
namespace
{
// An invalid keyword gives an empty mask, as a shift by a negative count is undefined. Keyword 5
// gives 0x20.
uint64_t KeywordBit(ShaderKeyword keyword)
{
    return keyword >= 0 && keyword < kMaxShaderKeywords ? uint64_t{1} << keyword : 0;
}
} // namespace

// Modes 1, 4 and 5 need the normal and mode 2 binds nothing. Any other value, -1 included, binds
// the UV channel to the texture's own input: index 2 goes to input 7.
void BindTexGenChannels(VertexChannelMap& channels, int32_t texGen, int index)
{
    constexpr int kNormalChannel = 1;
    constexpr int kUVChannel = 3;
    constexpr int kNormalInput = 3;
    constexpr int kFirstTexCoordInput = 5;
    if (texGen == 1 || texGen == 4 || texGen == 5)
        channels.Bind(kNormalChannel, kNormalInput);
    else if (texGen != 2)
        channels.Bind(kUVChannel, kFirstTexCoordInput + index);
}

uint64_t KeywordMask(const ShaderKeywordSet& keywords)
{
    // Word 1 is the upper half: words 1 and 2, low first, give 0x0000000200000001. It is widened
    // before the shift, since shifting a 32-bit value by 32 is undefined.
    return uint64_t{keywords.GetWord(1)} << 32 | keywords.GetWord(0);
}

SubProgram::SubProgram(const core::string& source, ParseErrors* errors, PropertyNamesSet* usedProperties)
{
    GpuProgramCreationRecord record;
    record.usedProperties = usedProperties;
    if (GfxDevice* device = GetGfxDevice())
        m_GpuProgram = device->CreateGpuProgram(source, record);
    // The sets must exist before the parameters are copied into the first one.
    AllocateParameterSets(record.filled == 1);
    if (const GpuProgramParameters* parameters = record.GetParameters())
        *parameterSets[0] = *parameters;
    if (const VertexChannelMap* channels = record.GetChannelMap())
        m_Channels = *channels;
    // The caller's errors are replaced only when there are entries to report; otherwise they keep
    // their old content.
    if (errors != nullptr && record.GetErrors() != nullptr && !record.GetErrors()->GetEntries().empty())
        *errors = *record.GetErrors();
}

SubProgram::~SubProgram()
{
    if (m_GpuProgram != nullptr)
    {
        if (GfxDevice* device = GetGfxDevice())
            device->DestroyGpuProgram(m_GpuProgram);
        m_GpuProgram = nullptr;
    }
    ReleaseParameterSets();
}

void SubProgram::ReleaseParameterSets()
{
    // Slots may all point to the first set, which must be deleted once only. The pointer is kept
    // aside because the loop clears slot 0 before it reaches the others.
    GpuProgramParameters* shared = parameterSets[0];
    for (GpuProgramParameters*& set : parameterSets)
    {
        if (set != nullptr && (set != shared || &set == &parameterSets[0]))
            VEXEL_DELETE(set, kMemShader);
        set = nullptr;
    }
}

// Gives each fog mode its own set, or makes one for mode 0 and shares it with the rest. Mode 0
// comes first, so the shared pointer is there to copy.
void SubProgram::AllocateParameterSets(bool perFogMode)
{
    ReleaseParameterSets();
    for (int fogMode = 0; fogMode < kProgramFogModeCount; ++fogMode)
        parameterSets[fogMode] =
            perFogMode || fogMode == 0 ? VEXEL_NEW(GpuProgramParameters, kMemShader) : parameterSets[0];
}

void SubProgram::AddTextureChannels(VertexChannelMap& channels, const PropertySheet& sheet) const
{
    int index = 0;
    for (const GpuProgramParameters::TextureParameter& texture : parameterSets[0]->GetTextureParams())
    {
        int32_t dimension = -1;
        int32_t texGen = -1;
        sheet.LookupTexEnvDimensionAndTexGen(FastPropertyName{texture.name}, &dimension, &texGen);
        // The index advances for every texture, even one that binds nothing, so it stays the
        // texture's position in the parameter list.
        BindTexGenChannels(channels, texGen, index++);
    }
}

Program::Program(int32_t reservedVariants, int32_t programKind) : m_ProgramKind(programKind)
{
    m_SubPrograms.reserve(reservedVariants);
    keywordSets.reserve(reservedVariants);
}

Program::~Program()
{
    for (SubProgram* variant : m_SubPrograms)
    {
        if (variant != nullptr)
            VEXEL_DELETE(variant, kMemShader);
    }
}

// Takes ownership of the variant. One that cannot run is deleted here, so the caller must not use
// the pointer afterwards.
void Program::AddSubProgram(SubProgram* variant, uint32_t keywordsLow, uint32_t keywordsHigh)
{
    if (variant == nullptr)
        return;
    hasSubPrograms = true;
    const GfxDevice* device = GetGfxDevice();
    // The null renderer keeps every variant, even one without a device program.
    const bool runsEverything = device != nullptr && device->GetRenderer() == kGfxRendererNull;
    const GpuProgram* gpuProgram = variant->GetGpuProgram();
    if ((gpuProgram != nullptr && gpuProgram->IsSupported()) || runsEverything)
    {
        m_SubPrograms.push_back(variant);
        keywordSets.push_back(uint64_t{keywordsHigh} << 32 | keywordsLow);
        return;
    }
    // A single rejected variant makes IsSupported false for the whole program, even if others were
    // accepted.
    hadUnsupportedSubProgram = true;
    VEXEL_DELETE(variant, kMemShader);
}

SubProgram* Program::FindBestMatch(uint64_t request) const
{
    SubProgram* best = nullptr;
    int32_t bestScore = INT32_MIN;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        const uint64_t variant = keywordSets[i];
        const int32_t matched = std::popcount(variant & request);
        const int32_t extra = std::popcount(variant & ~request);
        // Each keyword that was not requested costs as much as 16 matches earn. For request 0b011,
        // variant 0b001 scores 1, an empty one 0 and 0b111 scores 2 - 16 = -14, so 0b001 wins. On
        // a tie the earlier variant stays.
        const int32_t score = matched - 16 * extra;
        if (best == nullptr || score > bestScore)
        {
            best = m_SubPrograms[i];
            bestScore = score;
        }
    }
    return best;
}

SubProgram* Program::FindSubProgram(const ShaderKeywordSet& request)
{
    if (m_GpuProgramID == -1 && m_SubPrograms.empty())
        return nullptr;
    const uint64_t mask = KeywordMask(request);
    SubProgram* variant = nullptr;
    if (variantCache.Find(mask, &variant))
        return variant;
    variant = FindBestMatch(mask);
    variantCache.Insert(mask, variant);
    return variant;
}

bool Program::IsSupported() const
{
    return (hasSubPrograms || m_GpuProgramID != -1) && !hadUnsupportedSubProgram;
}

void Program::UpdateShadowKeywordFlag()
{
    // The keywords are looked up once, on the first call, and their masks are reused from then on.
    static const uint64_t shadowDepth = KeywordBit(GetOrCreateShaderKeyword("SHADOWS_DEPTH"));
    static const uint64_t shadowCube = KeywordBit(GetOrCreateShaderKeyword("SHADOWS_CUBE"));
    static const uint64_t shadowScreen = KeywordBit(GetOrCreateShaderKeyword("SHADOWS_SCREEN"));
    const uint64_t shadowKeywords = shadowDepth | shadowCube | shadowScreen;
    m_UsesShadowKeywords = false;
    for (uint64_t keywords : keywordSets)
    {
        if ((keywords & shadowKeywords) != 0)
        {
            m_UsesShadowKeywords = true;
            return;
        }
    }
}

// Returns the union of the variants' channel masks and refreshes the shadow flag on the way.
// AddSubProgram updates neither, so call this after the last variant was added.
uint32_t Program::ComputeChannelsAndShadowFlag()
{
    UpdateShadowKeywordFlag();
    uint32_t channels = 0;
    for (const SubProgram* variant : m_SubPrograms)
        channels |= variant->GetChannels().channelMask;
    return channels;
}

void Program::AddTextureChannels(VertexChannelMap& channels, const PropertySheet& sheet) const
{
    for (const SubProgram* variant : m_SubPrograms)
        variant->AddTextureChannels(channels, sheet);
}
} // namespace ShaderKit
