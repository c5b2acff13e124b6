/*
 * Sorts program texts by their prefix and uses the resulting kind twice: to tell whether a text
 * can run on the current renderer, and to choose between creating a program, logging, and
 * reporting an error. Program creation itself goes through a hook, which receives the text without
 * its prefix. The creation record owns what a program reports about itself and frees it when
 * destroyed.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include <string_view>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"

namespace
{
enum class ProgramKind
{
    // Desktop and other platforms' programs: never usable, nothing reported.
    kForeign,
    kGLES3,
    kGLES,
    kATIfs,
    kUnrecognized,
};

constexpr std::string_view kGLES3Prefix = "!!GLES3";
constexpr std::string_view kGLESPrefix = "!!GLES";

constexpr std::string_view kDesktopPrefixes[] = {
    "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL",
};
constexpr std::string_view kOtherPlatformPrefixes[] = {
    "vs_1_1",         "vs_2_0",     "vs_3_0",     "ps_2_0",  "ps_3_0",  "vs_4_0_level_9",
    "ps_4_0_level_9", "vs_dx11",    "vs_4_0",     "vs_5_0",  "ps_dx11", "ps_4_0",
    "ps_5_0",         "gs_4_0",     "gs_5_0",     "hs_5_0",  "ds_5_0",  "vs_360",
    "ps_360",         "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps", "sce_vp_psp2",
    "sce_fp_psp2",    "sce_vs",     "sce_ps",     "sce_hs",  "sce_ds",  "sce_gs",
};

// The longer "!!GLES3" is tested before "!!GLES".
ProgramKind ClassifyProgram(std::string_view text)
{
    // Text that matches no prefix at all, including the empty string and "!!error", ends as
    // kUnrecognized, which the callers treat differently from a known but unusable kind.
    for (std::string_view prefix : kDesktopPrefixes)
    {
        if (text.starts_with(prefix))
            return ProgramKind::kForeign;
    }
    if (text.starts_with(kGLES3Prefix))
        return ProgramKind::kGLES3;
    if (text.starts_with(kGLESPrefix))
        return ProgramKind::kGLES;
    if (text.starts_with("!!ATIfs1.0"))
        return ProgramKind::kATIfs;
    for (std::string_view prefix : kOtherPlatformPrefixes)
    {
        if (text.starts_with(prefix))
            return ProgramKind::kForeign;
    }
    return ProgramKind::kUnrecognized;
}

// Kinds other than the two OpenGL ES ones match no renderer, which is how CanUseGpuProgram turns
// down kForeign and kATIfs.
bool IsRendererOfKind(ProgramKind kind, int32_t renderer)
{
    if (kind == ProgramKind::kGLES3)
        return renderer == kGfxRendererOpenGLES30;
    if (kind == ProgramKind::kGLES)
        return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES2Family;
    return false;
}

// How many characters of an unrecognised text its error shows.
constexpr size_t kUnrecognizedShownCharacters = 10;
} // namespace

GpuProgramCreationRecord::~GpuProgramCreationRecord()
{
    VEXEL_DELETE(m_Parameters, kMemShader);
    VEXEL_DELETE(m_Errors, kMemShader);
    VEXEL_DELETE(m_ChannelMap, kMemShader);
}

// Calling this again frees the earlier object, so pointers from a previous call or from
// GetParameters must not be kept across it.
GpuProgramParameters* GpuProgramCreationRecord::CreateParameters()
{
    VEXEL_DELETE(m_Parameters, kMemShader);
    m_Parameters = VEXEL_NEW(GpuProgramParameters, kMemShader);
    return m_Parameters;
}

VertexChannelMap* GpuProgramCreationRecord::CreateChannelMap()
{
    VEXEL_DELETE(m_ChannelMap, kMemShader);
    m_ChannelMap = VEXEL_NEW(VertexChannelMap, kMemShader);
    return m_ChannelMap;
}

// Unlike the two Create methods this keeps an existing object, so errors from several reports
// gather in one list.
ParseErrors& GpuProgramCreationRecord::GetOrCreateErrors()
{
    if (m_Errors == nullptr)
        m_Errors = VEXEL_NEW(ParseErrors, kMemShader);
    return *m_Errors;
}

bool CanUseGpuProgram(const core::string& text)
{
    const GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const int32_t renderer = device->GetRenderer();
    // The null device accepts every text before its prefix is even looked at.
    if (renderer == kGfxRendererNull)
        return true;
    const ProgramKind kind = ClassifyProgram(text);
    // Accepted so that creation goes ahead and can report the bad text; answering false here would
    // hide the error.
    if (kind == ProgramKind::kUnrecognized)
        return true;
    return IsRendererOfKind(kind, renderer);
}

GpuProgram* CreateGpuProgramFromSource(const core::string& text, GpuProgramCreationRecord& record)
{
    const ProgramKind kind = ClassifyProgram(text);
    switch (kind)
    {
    case ProgramKind::kGLES3:
    case ProgramKind::kGLES:
    {
        // The renderer is checked again because this asks the real device, while CanUseGpuProgram
        // asks the current one.
        const GfxDevice* device = GetRealGfxDevice();
        if (device == nullptr || !IsRendererOfKind(kind, device->GetRenderer()))
            return nullptr;
        const auto create = HookSlot<GlslProgramHooks>::Get().createGlslProgram;
        // The hook stays empty until the OpenGL ES programs are installed, and then no program can
        // be made.
        if (create == nullptr)
            return nullptr;
        // Seven characters are skipped for "!!GLES3" and six for "!!GLES", so the source starts
        // right after the prefix.
        const size_t prefixLength = kind == ProgramKind::kGLES3 ? kGLES3Prefix.size() : kGLESPrefix.size();
        return create(text.c_str() + prefixLength, record);
    }
    case ProgramKind::kATIfs:
        LogPrintf("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
        return nullptr;
    case ProgramKind::kForeign:
        return nullptr;
    case ProgramKind::kUnrecognized:
        break;
    }
    // The whole text must equal "!!error"; anything longer, such as "!!error x", is reported as
    // unrecognised instead.
    if (text == "!!error")
        LogPrintf("Shader had programs with errors, disabling subshader\n");
    else if (!text.empty())
        ShaderKit::ReportError(record.GetOrCreateErrors(),
                               core::string("Unrecognized program string: ") +
                                   text.substr(0, kUnrecognizedShownCharacters) + " ...",
                               -1, false, false);
    else
        ShaderKit::ReportError(record.GetOrCreateErrors(), "Empty program string", -1, false, false);
    return nullptr;
}
