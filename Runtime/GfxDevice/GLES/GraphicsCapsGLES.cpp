/*
 * Fills the GraphicsCaps record for an OpenGL ES 2.0 or 3.0 device from the driver's strings,
 * limits, extensions and entry points. The Init functions load the core functions and pass the
 * platform's lookup to the Fill function of their API. That one calls PrepareTable first, since
 * the helpers read the extension list and the current function table it sets. Then come
 * multisampling, the common strings and limits, the formats and the single flags, several of which
 * are worked out from flags set a few lines earlier, so the order of the steps matters. A fixed
 * record per API is written last.
 */
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"

#include <algorithm>
#include <cctype>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/PrintWordsWrapped.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/GfxDevice/GLES/FramebufferProbe.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCache.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Two names for the sample limit: the IMG extension has a query value of its own.
// FillMultisampleGLES20 stores the one that fits the entry points it found, and FillMaxSamples
// asks with it.
constexpr GLenum kMaxSamplesQueryDefault = 0x8D57;
constexpr GLenum kMaxSamplesQueryIMG = 0x9135;
// The half-float type of the 2.0 extension and that of core 3.0 have different values, and a
// driver rejects the wrong one. The chosen value is kept in `halfFloatType`.
constexpr GLenum kHalfFloatOES = 0x8D61;
constexpr GLenum kHalfFloat = 0x140B;
constexpr int32_t kMaxTextureUnits = 16;
constexpr int32_t kMaxGLES30Attributes = 11;
constexpr int32_t kMaxRenderTargets = 4;
// The device generation whose drivers need the colour-mask workaround, on system versions
// from 4.3 up to 5.0.
constexpr int32_t kColorMaskWorkaroundGeneration = 10;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;
constexpr GLenum kMaxDrawBuffersNV = 0x8824;

// What the driver cannot tell: Mesa gives both APIs one desktop-class driver, so the
// properties of the devices the engine is built for are kept here, one record per API, and
// applied after the driver's answers. The texture units, formats and limits stay the
// driver's; the half-pixel offset and the inverted projection are clear on both devices
// (GfxDevice's defaults), and the default HDR render-texture format is RGBA16F (ARGBHalf),
// which the devices answer. The OpenGL ES 3.0 device allows deferred lighting (its depth
// textures, depth copy and RGBA16F light buffer are complete on the driver) and copies the
// base pass's depth for it; the 2.0 device does not, so a deferred camera there draws
// forward.
struct DeviceRecordGLES
{
    int32_t rendererKind;
    int32_t shaderLevel;
    bool rgbmLightmaps;
    bool screenSpaceShadows;
    bool noNativeSpotShadows;
    bool noFilteredShadowSampling;
    bool noShadowBlur;
    bool deferredLighting;
    bool deferredDepthCopy;
};

// Both records are initialised by position, so a field added or moved in the struct shifts the
// values after it without an error as long as the types still convert. The 2.0 record sets
// `noShadowBlur` and neither deferred flag; the 3.0 record has it the other way round.
constexpr DeviceRecordGLES kDeviceRecordGLES20{8, 30, false, false, false, false, true, false, false};
constexpr DeviceRecordGLES kDeviceRecordGLES30{11, 30, false, false, false, false, false, true, true};

void ApplyDeviceRecord(GraphicsCaps& caps, const DeviceRecordGLES& record)
{
    caps.rendererKind = record.rendererKind;
    caps.shaderLevel = record.shaderLevel;
    caps.hasRGBMLightmaps = record.rgbmLightmaps;
    caps.hasScreenSpaceShadows = record.screenSpaceShadows;
    caps.noNativeSpotShadows = record.noNativeSpotShadows;
    caps.noFilteredShadowSampling = record.noFilteredShadowSampling;
    caps.noShadowBlur = record.noShadowBlur;
    caps.allowsDeferredLighting = record.deferredLighting;
    caps.copiesDeferredDepth = record.deferredDepthCopy;
}

bool Has(const char* extension)
{
    // Looks in the extension list that PrepareTable stored, so it has no meaning before that call.
    return IsGLExtensionSupported(extension);
}

void SetFormats(bool* flags, int first, int last, bool value)
{
    // Both ends are included, which is why callers that clear a whole array pass its count minus
    // one. A range of formats relies on their enum values being consecutive.
    for (int code = first; code <= last; ++code)
        flags[code] = value;
}

core::string StringOrUnknown(const GLubyte* text)
{
    // glGetString answers null on failure, and a string must not be built from a null pointer.
    return text != nullptr ? core::string(reinterpret_cast<const char*>(text)) : core::string("<unknown>");
}

bool Contains(const core::string& text, const char* part)
{
    return text.find(part) != core::string::npos;
}

// The smallest power of two at or above `value` (1 for 0 and below).
uint32_t NextPowerOfTwo(int32_t value)
{
    uint32_t power = 1;
    // The second condition ends the loop at the top bit; one more shift would give 0, and the loop
    // would never finish. A value of 3000 gives 4096, and 4096 stays 4096.
    while (power < static_cast<uint32_t>(std::max(value, 1)) && power < (1u << 31))
        power <<= 1;
    return power;
}

GLint GetInteger(GLenum name, GLint fallback)
{
    // GL leaves the variable alone when a query fails, so the caller then gets `fallback` back.
    GLint value = fallback;
    GL().glGetIntegerv(name, &value);
    return value;
}

// Loads the extension record, caches the extension list and makes the table current.
void PrepareTable(GLFunctions& table, GLProcLookup lookup, bool gles30)
{
    // Called through `table` and not through GL(), because this table becomes the current one only
    // at the end of the function.
    const GLubyte* extensions = table.glGetString(GL_EXTENSIONS);
    SetGLExtensionString(extensions != nullptr ? reinterpret_cast<const char*>(extensions) : "");
    if (gles30)
        LoadGLES30EntryPoints(table.ext, lookup);
    else
        LoadGLExtensionEntryPoints(table.ext, lookup);
    SetCurrentGLFunctions(&table);
}

// Strings, limits, vendor flags and the console report, for both APIs.
void FillCommonCaps(GraphicsCaps& caps)
{
    const GLFunctions& gl = GL();
    caps.rendererName = StringOrUnknown(gl.glGetString(GL_RENDERER));
    caps.vendorName = StringOrUnknown(gl.glGetString(GL_VENDOR));
    caps.versionString = StringOrUnknown(gl.glGetString(GL_VERSION));
    caps.driverVersion = ParseDriverVersion(caps.versionString);
    caps.fullVersionString = caps.versionString;
    caps.vendorID = 0;
    caps.rendererID = 0;
    // A quarter of the physical memory after rounding it up to a power of two: 3000 MB becomes
    // 4096, and shifting right by 2 gives 1024.
    caps.videoMemoryMB = static_cast<float>(NextPowerOfTwo(GetPhysicalMemoryMB()) >> 2);

    GraphicsCapsGLES& gles = caps.gles;
    gles.maxAttributes = GetInteger(GL_MAX_VERTEX_ATTRIBS, 0);
    caps.maxVaryingVectors = GetInteger(GL_MAX_VARYING_VECTORS, 0);
    gles.maxVertexTextureUnits = GetInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, 0);
    // A value already chosen by FillMultisampleGLES20 is kept. The 3.0 path does not call that
    // function, so a zero there becomes the default query.
    if (gles.maxSamplesQuery == 0)
        gles.maxSamplesQuery = kMaxSamplesQueryDefault;
    gles.isMali = Contains(caps.rendererName, "Mali");
    gles.isAdreno = Contains(caps.rendererName, "Adreno");
    gles.isTegra = Contains(caps.rendererName, "Tegra");
    gles.isPowerVR = true;
    caps.clearSurfacesOnFirstUse = true;
    const GlesExtensionEntryPoints& ext = gl.ext;
    // The extension name alone is not enough: the lookup may still have found no function, and
    // calling a null pointer would crash. The other flags that stand for callable functions are
    // decided in the same way.
    gles.hasDebugMarkers = IsGLExtensionSupported("GL_EXT_debug_marker") && ext.pushGroupMarker != nullptr &&
                           ext.popGroupMarker != nullptr;
    gles.hasAlphaTestQCOM = IsGLExtensionSupported("GL_QCOM_alpha_test") && ext.alphaFuncQCOM != nullptr;
    gles.hasDebugOutput = IsGLExtensionSupported("GL_KHR_debug") && ext.debugMessageControl != nullptr &&
                          ext.debugMessageCallback != nullptr;
    // Only a starting value: FillGraphicsCapsGLES20 sets it again from the version string, so it
    // must do that after this function has run.
    gles.avoidBufferSubData = false;
    gles.forceVertexBufferObjects = false;

    // Holds the number between 1 and 16, so a driver that reports 96 combined units gives 16 and
    // one that reports 0 gives 1.
    caps.maxTexUnits =
        std::clamp(GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, kMaxTextureUnits), 1, kMaxTextureUnits);
    caps.maxTexImageUnits = caps.maxTexUnits;

    LogPrintf("Renderer: %s\n", caps.rendererName.c_str());
    LogPrintf("Vendor:   %s\n", caps.vendorName.c_str());
    LogPrintf("Version:  %s\n", caps.versionString.c_str());
    const GLubyte* extensions = gl.glGetString(GL_EXTENSIONS);
    if (extensions != nullptr)
        PrintWordsWrapped(reinterpret_cast<const char*>(extensions));
    else
        ErrorString("glGetString(GL_EXTENSIONS) - failure");
}

// The limits and flags both APIs read the same way, in the record's order.
void FillLimits(GraphicsCaps& caps)
{
    caps.maxLights = 4;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    // The query is valid only with the extension. A level of 1 means no anisotropic filtering.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInteger(kMaxTextureMaxAnisotropy, 1) : 1;
    caps.maxTexUnits =
        std::clamp(GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, kMaxTextureUnits), 1, kMaxTextureUnits);
    caps.maxTexImageUnits = caps.maxTexUnits;
    caps.maxTexCoords = caps.maxTexUnits;
    // The present value of the field is the fallback for these three limits, so a failed query
    // changes nothing.
    caps.maxTextureSize = GetInteger(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    caps.maxCubeMapSize = GetInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    caps.maxRenderTextureSize = GetInteger(GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);
    caps.hasBlendSrcDstColorFactors = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSubtract = true;
    caps.allowCompressOnLoad = false;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    // Grabs copy the current target with glCopyTexSubImage2D.
    caps.hasGrabPass = true;
    caps.shadowKeywordFlag = false;
    caps.lightingPassFlag = false;
    caps.meshColorFlag = false;
    caps.gles.rebindProgramOnEveryUse = false;
    caps.gles.fixTextureCubeLodEXT = false;
}

// The compressed formats both APIs decide by extension.
void FillCompressedFormats(bool* formats)
{
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    // DXT1 has an extension of its own and so have DXT3 and DXT5; the s3tc extension covers the
    // three together. A driver may therefore offer DXT1 without the others.
    formats[kTexFormatDXT1] = s3tc || Has("GL_EXT_texture_compression_dxt1");
    formats[kTexFormatDXT3] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3");
    formats[kTexFormatDXT5] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5");
    SetFormats(formats, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA4, Has("GL_IMG_texture_compression_pvrtc"));
    SetFormats(formats, kTexFormatATC_RGB4, kTexFormatATC_RGBA8,
               Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc"));
}

void FillTextureFormatsGLES20(bool* formats)
{
    SetFormats(formats, 0, kTextureFormatCount - 1, false);
    // Starts from nothing supported, switches on the whole range up to BGRA32 and then takes back
    // the exceptions. The single assignments below must stay after this line, or the range would
    // overwrite them.
    SetFormats(formats, 0, kTexFormatBGRA32, true);
    formats[kTexFormatARGB32] = false;
    formats[kTexFormatBGR24] = false;
    formats[kTexFormatAlpha16] = false;
    FillCompressedFormats(formats);
    // The range above has already set this flag; here the extensions alone decide it.
    formats[kTexFormatBGRA32] =
        Has("GL_APPLE_texture_format_BGRA8888") || Has("GL_EXT_texture_format_BGRA8888");
    formats[kTexFormatETC_RGB4] = Has("GL_OES_compressed_ETC1_RGB8_texture");
}

void FillTextureFormatsGLES30(bool* formats)
{
    SetFormats(formats, 0, kTextureFormatCount - 1, false);
    SetFormats(formats, 0, kTexFormatBGRA32, true);
    FillCompressedFormats(formats);
    formats[kTexFormatBGRA32] = Has("GL_APPLE_texture_format_BGRA8888");
    // ETC2 and EAC are part of core OpenGL ES 3.0, and an ETC2 decoder also reads ETC1 data, so
    // these formats need no extension test.
    formats[kTexFormatETC_RGB4] = true;
    SetFormats(formats, kTexFormatEAC_R, kTexFormatETC2_RGBA8, true);
    SetFormats(formats, kTexFormatASTC_4x4, kTexFormatASTC_12x12_B,
               Has("GL_KHR_texture_compression_astc_ldr"));
}

void FillRenderTextureFormatsGLES20(GraphicsCaps& caps)
{
    // Reads the depth texture flag, the shadow map flag and `halfFloatType` from the record, so
    // the caller must have set all three before.
    bool* formats = caps.supportsRenderTextureFormat;
    SetFormats(formats, 0, kRenderTextureFormatCount - 1, false);
    formats[kRTFormatDefault] = true;
    formats[kRTFormatDefaultHDR] = true;
    formats[kRTFormatARGB32] = true;
    formats[kRTFormatDepth] = caps.hasNativeDepthTexture;
    formats[kRTFormatShadowMap] = caps.hasNativeShadowMap;
    FramebufferProbe probe;
    // OpenGL ES 2.0 lets the driver decide which texture formats make a complete framebuffer, so
    // these formats are tried out and not looked up. One probe object serves all the tries.
    formats[kRTFormatRGB565] = ProbeRenderTextureFormat(probe, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    formats[kRTFormatARGB4444] = ProbeRenderTextureFormat(probe, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    formats[kRTFormatARGB1555] = ProbeRenderTextureFormat(probe, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    const bool rg = Has("GL_EXT_texture_rg");
    // The first extension lets float textures exist and the second lets them be rendered to, so
    // both are needed before a probe makes sense.
    if (Has("GL_OES_texture_float") && Has("GL_EXT_color_buffer_float"))
    {
        formats[kRTFormatARGBFloat] = ProbeRenderTextureFormat(probe, GL_RGBA, GL_RGBA, GL_FLOAT);
        // The one- and two-channel formats also need GL_EXT_texture_rg, which brings in the red
        // and red-green formats passed here.
        if (rg)
        {
            formats[kRTFormatRFloat] = ProbeRenderTextureFormat(probe, GL_RED_EXT, GL_RED_EXT, GL_FLOAT);
            formats[kRTFormatRGFloat] = ProbeRenderTextureFormat(probe, GL_RG_EXT, GL_RG_EXT, GL_FLOAT);
        }
    }
    if (Has("GL_OES_texture_half_float") && Has("GL_EXT_color_buffer_half_float"))
    {
        const GLenum half = caps.gles.halfFloatType;
        formats[kRTFormatARGBHalf] = ProbeRenderTextureFormat(probe, GL_RGBA, GL_RGBA, half);
        if (rg)
        {
            formats[kRTFormatRHalf] = ProbeRenderTextureFormat(probe, GL_RED_EXT, GL_RED_EXT, half);
            formats[kRTFormatRGHalf] = ProbeRenderTextureFormat(probe, GL_RG_EXT, GL_RG_EXT, half);
        }
    }
    formats[kRTFormatR8] = rg;
}

void FillRenderTextureFormatsGLES30(bool* formats)
{
    SetFormats(formats, 0, kRenderTextureFormatCount - 1, false);
    // These are render-texture format codes written as plain numbers, so a change to the order of
    // that enum must be carried into both lists. The codes here need no extension, those below
    // need float colour buffers, and code 10 is in neither list and stays false.
    for (const int code : {0, 1, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19})
        formats[code] = true;
    if (Has("GL_EXT_color_buffer_float"))
    {
        for (const int code : {2, 9, 11, 12, 13, 14, 15})
            formats[code] = true;
    }
}

// The APPLE resolve and the render-to-texture multisampling (IMG preferred over EXT); the
// multisample renderbuffer entry is the last one that succeeded.
void FillMultisampleGLES20(GraphicsCaps& caps, GlesExtensionEntryPoints& ext, GLProcLookup lookup)
{
    GraphicsCapsGLES& gles = caps.gles;
    // Cleared first, because the branches below are skipped entirely when their extension is
    // absent.
    gles.hasMultisampleResolveAPPLE = false;
    gles.hasMultisampleRenderToTexture = false;
    if (Has("GL_APPLE_framebuffer_multisample"))
    {
        const auto storage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(
            lookup("glRenderbufferStorageMultisampleAPPLE"));
        const auto resolve = reinterpret_cast<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(
            lookup("glResolveMultisampleFramebufferAPPLE"));
        // Storage and resolve are of use only together. When one of them is missing, both pointers
        // are stored as null, so the flag and the table cannot disagree.
        gles.hasMultisampleResolveAPPLE = storage != nullptr && resolve != nullptr;
        ext.renderbufferStorageMultisample = gles.hasMultisampleResolveAPPLE ? storage : nullptr;
        ext.resolveMultisampleFramebufferAPPLE = gles.hasMultisampleResolveAPPLE ? resolve : nullptr;
        if (gles.hasMultisampleResolveAPPLE)
            gles.maxSamplesQuery = kMaxSamplesQueryDefault;
    }
    const bool img = Has("GL_IMG_multisampled_render_to_texture");
    if (img || Has("GL_EXT_multisampled_render_to_texture"))
    {
        // `img` picks the names of both functions here and the sample query further down, so parts
        // of the two extensions are never mixed.
        const auto storage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(
            lookup(img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT"));
        const auto attach = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>(
            lookup(img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT"));
        const bool found = storage != nullptr && attach != nullptr;
        gles.hasMultisampleRenderToTexture = found;
        // The shared storage entry is replaced only on success; after a failure the APPLE function
        // found above stays in place.
        if (found)
        {
            ext.renderbufferStorageMultisample = storage;
            gles.maxSamplesQuery = img ? kMaxSamplesQueryIMG : kMaxSamplesQueryDefault;
        }
        ext.framebufferTexture2DMultisample = found ? attach : nullptr;
    }
    // Only render-to-texture multisampling resolves by itself. The APPLE way needs its resolve
    // call, so it counts for `hasMultiSample` but not here.
    caps.hasMultiSampleAutoResolve = gles.hasMultisampleRenderToTexture;
    caps.hasMultiSample = gles.hasMultisampleResolveAPPLE || gles.hasMultisampleRenderToTexture;
}

void FillMaxSamples(GraphicsCaps& caps)
{
    // Needs `hasMultiSample` and `maxSamplesQuery` to be settled, so it runs after the multisample
    // step and after FillCommonCaps. Without multisampling there is no query, and `maxSamples`
    // keeps its value.
    if (caps.hasMultiSample)
        caps.gles.maxSamples = GetInteger(static_cast<GLenum>(caps.gles.maxSamplesQuery), 0);
}
} // namespace

// Answers what follows the third space of a version string of the form "OpenGL ES number rest".
// For "OpenGL ES 3.0 Foo 1" the spaces are at 6, 9 and 13, and the answer is "Foo 1". A string
// that ends after the number has no third space and gives "n/a".
core::string ParseDriverVersion(core::string_view version)
{
    const size_t first = version.find(' ');
    // A failed search is passed on as npos and not searched from again: npos + 1 wraps to 0, and
    // the search would start over at the beginning of the string.
    const size_t second = first == core::string_view::npos ? first : version.find(' ', first + 1);
    const size_t third = second == core::string_view::npos ? second : version.find(' ', second + 1);
    if (third == core::string_view::npos)
        return "n/a";
    const core::string_view api = version.substr(0, first);
    const core::string_view profile = version.substr(first + 1, second - first - 1);
    const core::string_view number = version.substr(second + 1, third - second - 1);
    // The profile must be exactly "ES", so "ES-CM" is turned down. Only the first character of the
    // number is tested; the cast is needed because isdigit is undefined for negative char values.
    if (!api.starts_with("OpenGL") || profile != "ES" || number.empty() ||
        !std::isdigit(static_cast<unsigned char>(number[0])))
        return "n/a";
    return core::string(version.substr(third + 1));
}

void FillGraphicsCapsGLES20(GraphicsCaps& caps, GLFunctions& table, GLProcLookup lookup)
{
    // Has and GL() depend on this call, so nothing that uses them may come before it.
    PrepareTable(table, lookup, false);
    // Takes `lookup` because it resolves the vendor multisample functions itself and writes them
    // into the extension table.
    FillMultisampleGLES20(caps, table.ext, lookup);
    FillCommonCaps(caps);
    FillMaxSamples(caps);
    GraphicsCapsGLES& gles = caps.gles;
    const GlesExtensionEntryPoints& ext = table.ext;
    // Has to be set before the render-texture formats are filled, which probe half-float targets
    // with this type.
    gles.halfFloatType = kHalfFloatOES;
    // The cache is initialised only when the extension is present, because && stops at a false
    // left side.
    gles.hasBinaryShaderCache = Has("GL_OES_get_program_binary") && InitShaderBinaryCache();
    gles.useUniformBlocksForFixedFunction = false;
    // Highp in fragment shaders is optional in OpenGL ES 2.0, so this device uses it only on the
    // two families named here.
    gles.useHighpFragmentPrecision = gles.isTegra || gles.isAdreno;
    // Mesa's GL front end formats a performance message for each glBufferSubData into a
    // GL_STATIC_DRAW buffer after its first few, whether or not debug output is on, which
    // makes the call about 1.5 x a glBufferData of the same bytes; a buffer re-specified at
    // its size and usage is written in place there. So this device's buffers are
    // re-specified on Mesa.
    gles.avoidBufferSubData = Contains(caps.versionString, "Mesa");

    FillLimits(caps);
    caps.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Has("GL_APPLE_texture_max_level");
    caps.hasBlendMinMax = Has("GL_EXT_blend_minmax");
    caps.hasAutoMipMapGeneration = true;
    FillTextureFormatsGLES20(caps.supportsTextureFormat);
    caps.has3DTextures = false;
    // The conditional applies to the whole "or": either extension gives 2, and neither gives 1.
    caps.npotSupport = Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.npotRenderTextureSupport = caps.npotSupport;
    caps.hasSRGBReadWrite = Has("GL_EXT_sRGB") && Has("GL_NV_sRGB_formats");
    const bool packedDepthStencil = Has("GL_OES_packed_depth_stencil");
    caps.hasStencil = packedDepthStencil;
    // An Adreno also needs the cube map depth extension before its depth textures count as holding
    // stencil; other renderers need only the packed format.
    caps.hasStencilInDepthTexture =
        packedDepthStencil && !(gles.isAdreno && !Has("GL_OES_depth_texture_cube_map"));
    caps.hasNativeDepthTexture = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture");
    // Combines two flags set just above, so it has to follow them.
    caps.hasSampledDepthBuffer = caps.hasStencilInDepthTexture && caps.hasNativeDepthTexture;
    caps.hasNativeShadowMap = Has("GL_EXT_shadow_samplers");
    caps.hasTwoSidedStencil = caps.hasStencil;
    caps.hasHalfFloatVertices = Has("GL_OES_vertex_half_float");
    caps.shadowTestFlag = true;
    // Placed after the depth texture and shadow map flags, which it copies into the format table.
    FillRenderTextureFormatsGLES20(caps);

    gles.hasDepth24 = Has("GL_OES_depth24");
    // Unmapping is required along with mapping, since a buffer that stays mapped cannot be drawn
    // from.
    gles.hasMapBuffer = Has("GL_OES_mapbuffer") && ext.mapBuffer != nullptr && ext.unmapBuffer != nullptr;
    gles.hasMapBufferRange =
        Has("GL_EXT_map_buffer_range") && ext.mapBufferRange != nullptr && ext.unmapBuffer != nullptr;
    gles.hasDrawBuffersNV =
        Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments") && ext.drawBuffers != nullptr;
    // The limit may be queried only with the extension. It is held between 1 and 4, so a driver
    // that answers 8 gives 4.
    if (gles.hasDrawBuffersNV)
        caps.maxMRTs = std::clamp(GetInteger(kMaxDrawBuffersNV, 1), 1, kMaxRenderTargets);
    gles.needsColorMaskWorkaround =
        DeviceGenerationFromModel() == kColorMaskWorkaroundGeneration && IsSystemVersionInRange("4.3", "5.0");
    const bool tiled = gles.isPowerVR || gles.isAdreno;
    gles.disableAlphaTestForLowGreater = tiled;
    gles.useLargeDynamicPools = false;
    gles.hasDiscardFramebuffer = Has("GL_EXT_discard_framebuffer") && ext.discardFramebuffer != nullptr;
    gles.hasHalfFloatLinearFilter = Has("GL_OES_texture_half_float_linear");
    gles.useClientArraysForSmallDynamicData = tiled || gles.isMali;
    gles.allowClientIndexArrays = true;
    gles.useAdrenoUploadPath = tiled && gles.isAdreno;
    gles.hasDepthNonlinearNV = Has("GL_NV_depth_nonlinear");
    ApplyDeviceRecord(caps, kDeviceRecordGLES20);
}

void FillGraphicsCapsGLES30(GraphicsCaps& caps, GLFunctions& table, GLProcLookup lookup)
{
    PrepareTable(table, lookup, true);
    // Multisampled renderbuffers are core in OpenGL ES 3.0. The flag must be set before
    // FillMaxSamples, which otherwise asks nothing.
    caps.hasMultiSample = true;
    FillCommonCaps(caps);
    FillMaxSamples(caps);
    GraphicsCapsGLES& gles = caps.gles;
    // Lowers the driver's number to 11 at most: 16 becomes 11, and 8 stays 8.
    gles.maxAttributes = std::min(gles.maxAttributes, kMaxGLES30Attributes);
    gles.halfFloatType = kHalfFloat;
    // No extension test as on the 2.0 device, because program binaries are part of core 3.0.
    gles.hasBinaryShaderCache = InitShaderBinaryCache();
    // BindUniformsAndBlocks reads this flag, so on this device uniform blocks and their members
    // enter the parameter lists.
    gles.useUniformBlocksForFixedFunction = true;
    gles.useHighpFragmentPrecision = true;

    FillLimits(caps);
    // At most 4 targets are used: a driver with 8 colour attachments gives 4, and a failed query
    // gives 1.
    caps.maxMRTs = std::min(GetInteger(GL_MAX_COLOR_ATTACHMENTS, 1), kMaxRenderTargets);
    caps.hasMipLevelBias = true;
    caps.hasMipMaxLevel = true;
    caps.hasBlendMinMax = true;
    caps.hasAutoMipMapGeneration = false;
    FillTextureFormatsGLES30(caps.supportsTextureFormat);
    FillRenderTextureFormatsGLES30(caps.supportsRenderTextureFormat);
    caps.has3DTextures = true;
    caps.npotSupport = 2;
    caps.npotRenderTextureSupport = 2;
    caps.hasSRGBReadWrite = false;
    caps.hasStencil = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasNativeDepthTexture = true;
    caps.hasSampledDepthBuffer = true;
    caps.hasNativeShadowMap = true;
    caps.hasTwoSidedStencil = true;
    caps.hasHalfFloatVertices = true;
    caps.shadowTestFlag = false;
    caps.noCameraRenderToCubemap = false;

    // This name also contains "Mali", so FillCommonCaps has already set `isMali` for the emulator;
    // code that treats the two differently must test this flag as well.
    gles.isMaliEmulator = caps.rendererName.find("Mali OpenGL ES Emulator") != core::string::npos;
    // These three flags turn on one question. An Adreno gets no mapped vertex writes, no uniform
    // buffer skinning and no mapped dynamic buffers; other renderers get the opposite of each.
    gles.mapBuffersForVertexWrites = !gles.isAdreno;
    gles.allowUniformBufferSkinning = !gles.isAdreno;
    gles.avoidMappedDynamicBuffers = gles.isAdreno;
    gles.hasGPUSkinning = true;
    // A failed query leaves 0 here and in the next limit, which reads as no room at all and not as
    // no limit.
    gles.maxUniformBlockSize = GetInteger(GL_MAX_UNIFORM_BLOCK_SIZE, 0);
    gles.maxVertexUniformComponents = GetInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS, 0);
    ApplyDeviceRecord(caps, kDeviceRecordGLES30);
}

void InitGraphicsCapsGLES20(GraphicsCaps& caps)
{
    GLFunctions& table = GetDriverGLFunctions();
    // The core functions must be loaded first, since PrepareTable calls glGetString through this
    // table straight away.
    LoadGLCoreFunctions(table, &GetGLProcAddress);
    FillGraphicsCapsGLES20(caps, table, &GetGLProcAddress);
}

void InitGraphicsCapsGLES30(GraphicsCaps& caps)
{
    GLFunctions& table = GetDriverGLFunctions();
    LoadGLCoreFunctions(table, &GetGLProcAddress);
    // The same lookup goes in twice: above for the core functions, here for the extension entry
    // points.
    FillGraphicsCapsGLES30(caps, table, &GetGLProcAddress);
}
