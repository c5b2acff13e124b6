#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"

#include <algorithm>
#include <cctype>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCache.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr GLenum kMaxSamplesQueryDefault = 0x8D57;
constexpr GLenum kMaxSamplesQueryIMG = 0x9135;
constexpr GLenum kHalfFloatOES = 0x8D61;
constexpr GLenum kHalfFloat = 0x140B;
constexpr int32_t kMaxTextureUnits = 16;
constexpr int32_t kMaxGLES30Attributes = 11;

core::string StringOrUnknown(const GLubyte* text)
{
    return text != nullptr ? core::string(reinterpret_cast<const char*>(text)) : core::string("<unknown>");
}

bool Contains(const core::string& text, const char* part)
{
    return text.find(part) != core::string::npos;
}

GLint GetInteger(GLenum name, GLint fallback)
{
    GLint value = fallback;
    GL().glGetIntegerv(name, &value);
    return value;
}

// Loads the extension record, caches the extension list and makes the table current.
void PrepareTable(GLFunctions& table, GLProcLookup lookup, bool gles30)
{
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

    GraphicsCapsGLES& gles = caps.gles;
    gles.maxAttributes = GetInteger(GL_MAX_VERTEX_ATTRIBS, 0);
    caps.maxVaryingVectors = GetInteger(GL_MAX_VARYING_VECTORS, 0);
    gles.maxVertexTextureUnits = GetInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, 0);
    if (gles.maxSamplesQuery == 0)
        gles.maxSamplesQuery = kMaxSamplesQueryDefault;
    gles.isMali = Contains(caps.rendererName, "Mali");
    gles.isAdreno = Contains(caps.rendererName, "Adreno");
    gles.isTegra = Contains(caps.rendererName, "Tegra");
    gles.isPowerVR = true;
    const GlesExtensionEntryPoints& ext = gl.ext;
    gles.hasDebugMarkers = IsGLExtensionSupported("GL_EXT_debug_marker") && ext.pushGroupMarker != nullptr &&
                           ext.popGroupMarker != nullptr;
    gles.hasAlphaTestQCOM = IsGLExtensionSupported("GL_QCOM_alpha_test") && ext.alphaFuncQCOM != nullptr;
    gles.hasDebugOutput = IsGLExtensionSupported("GL_KHR_debug") && ext.debugMessageControl != nullptr &&
                          ext.debugMessageCallback != nullptr;
    gles.avoidBufferSubData = false;
    gles.forceVertexBufferObjects = false;

    caps.maxTexUnits =
        std::clamp(GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, kMaxTextureUnits), 1, kMaxTextureUnits);
    caps.maxTexImageUnits = caps.maxTexUnits;

    LogPrintf("Renderer: %s\n", caps.rendererName.c_str());
    LogPrintf("Vendor:   %s\n", caps.vendorName.c_str());
    LogPrintf("Version:  %s\n", caps.versionString.c_str());
    const GLubyte* extensions = gl.glGetString(GL_EXTENSIONS);
    if (extensions != nullptr)
        PrintLongMessageLines(reinterpret_cast<const char*>(extensions));
    else
        ErrorString("glGetString(GL_EXTENSIONS) - failure");
}
} // namespace

core::string ParseDriverVersion(core::string_view version)
{
    const size_t first = version.find(' ');
    const size_t second = first == core::string_view::npos ? first : version.find(' ', first + 1);
    const size_t third = second == core::string_view::npos ? second : version.find(' ', second + 1);
    if (third == core::string_view::npos)
        return "n/a";
    const core::string_view api = version.substr(0, first);
    const core::string_view profile = version.substr(first + 1, second - first - 1);
    const core::string_view number = version.substr(second + 1, third - second - 1);
    if (!api.starts_with("OpenGL") || profile != "ES" || number.empty() ||
        !std::isdigit(static_cast<unsigned char>(number[0])))
        return "n/a";
    return core::string(version.substr(third + 1));
}

void FillGraphicsCapsGLES20(GraphicsCaps& caps, GLFunctions& table, GLProcLookup lookup)
{
    PrepareTable(table, lookup, false);
    FillCommonCaps(caps);
    GraphicsCapsGLES& gles = caps.gles;
    gles.halfFloatType = kHalfFloatOES;
    gles.hasBinaryShaderCache =
        IsGLExtensionSupported("GL_OES_get_program_binary") && InitShaderBinaryCache();
    gles.useUniformBlocksForFixedFunction = false;
    gles.useHighpFragmentPrecision = gles.isTegra || gles.isAdreno;
}

void FillGraphicsCapsGLES30(GraphicsCaps& caps, GLFunctions& table, GLProcLookup lookup)
{
    PrepareTable(table, lookup, true);
    FillCommonCaps(caps);
    GraphicsCapsGLES& gles = caps.gles;
    gles.maxAttributes = std::min(gles.maxAttributes, kMaxGLES30Attributes);
    gles.halfFloatType = kHalfFloat;
    gles.hasBinaryShaderCache = InitShaderBinaryCache();
    gles.useUniformBlocksForFixedFunction = true;
    gles.useHighpFragmentPrecision = true;
}

void InitGraphicsCapsGLES20(GraphicsCaps& caps)
{
    GLFunctions& table = GetDriverGLFunctions();
    LoadGLCoreFunctions(table, &GetGLProcAddress);
    FillGraphicsCapsGLES20(caps, table, &GetGLProcAddress);
}

void InitGraphicsCapsGLES30(GraphicsCaps& caps)
{
    GLFunctions& table = GetDriverGLFunctions();
    LoadGLCoreFunctions(table, &GetGLProcAddress);
    FillGraphicsCapsGLES30(caps, table, &GetGLProcAddress);
}
