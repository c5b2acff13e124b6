/*
 * Gives vertex inputs their fixed locations by one of three routes. A program with its own text
 * gets the table names that the text mentions, and the channel map is filled alongside. A variant
 * copies the locations of an already linked program, so both read the same vertex layout. The
 * third route binds the convention's names without a text to look in. GL applies such bindings at
 * the next link, so these calls must come before it.
 */
#include "Runtime/GfxDevice/GLES/GlslAttributes.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

// The entry for target 4 keeps that target's place but has location -1, which the loops below
// skip. This is why a location is the target minus 1 up to the normal, and the target minus 2 from
// the texture coordinates on.
const GlslAttribute kGlslAttributes[kGlslAttributeCount] = {
    {"_glesVertex", 0, 1, "Vertex"},
    {"_glesColor", 1, 2, "Color"},
    {"_glesNormal", 2, 3, "Normal"},
    {"_gles_unused__", -1, 4, nullptr},
    {"_glesMultiTexCoord0", 3, 5, "TexCoord"},
    {"_glesMultiTexCoord1", 4, 6, "TexCoord1"},
    {"_glesMultiTexCoord2", 5, 7, "TexCoord2"},
    {"_glesMultiTexCoord3", 6, 8, "TexCoord3"},
    {"_glesMultiTexCoord4", 7, 9, "TexCoord4"},
    {"_glesMultiTexCoord5", 8, 10, "TexCoord5"},
    {"_glesMultiTexCoord6", 9, 11, "TexCoord6"},
    {"_glesMultiTexCoord7", 10, 12, "TexCoord7"},
};

namespace
{
constexpr int kTangentChannel = 5;
constexpr int kFirstTangentTarget = 7;
constexpr int kLastTangentTarget = 11;
// A texture-coordinate target's attribute location.
constexpr int kTargetToLocation = 2;

bool MentionsTwice(core::string_view text, core::string_view word)
{
    const size_t first = text.find(word);
    return first != core::string_view::npos && text.find(word, first + 1) != core::string_view::npos;
}
} // namespace

bool BindGlslAttributes(GLuint program, core::string_view vertexText, VertexChannelMap& map)
{
    const int32_t maxAttributes = GetGraphicsCaps().gles.maxAttributes;
    for (const GlslAttribute& attribute : kGlslAttributes)
    {
        if (attribute.location < 0 || vertexText.find(attribute.glslName) == core::string_view::npos)
            continue;
        if (attribute.location >= maxAttributes)
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        GL().glBindAttribLocation(program, attribute.location, attribute.glslName);
        const int channel = VertexChannelFromName(attribute.inputName);
        if (channel >= 0)
            map.Bind(channel, attribute.channelMapTarget);
    }
    if (!MentionsTwice(vertexText, "TANGENT"))
        return true;
    for (int target = kFirstTangentTarget; target <= kLastTangentTarget; ++target)
    {
        // With _glesMultiTexCoord0 to _glesMultiTexCoord2 in the text, targets 5 to 7 are taken,
        // so the tangent goes to target 8, which is location 6.
        if ((map.targetMask & (1u << target)) != 0)
            continue;
        map.Bind(kTangentChannel, target);
        GL().glBindAttribLocation(program, target - kTargetToLocation, "_glesTANGENT");
        break;
    }
    return true;
}

void CopyAttributeBindings(GLuint from, GLuint program)
{
    GLint count = 0;
    GL().glGetProgramiv(from, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[1024];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        GL().glGetActiveAttrib(from, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        const GLint location = GL().glGetAttribLocation(from, name);
        // Built-in inputs can be active too; they have no location and answer -1.
        if (location >= 0)
            GL().glBindAttribLocation(program, static_cast<GLuint>(location), name);
    }
}

void BindConventionAttributes(GLuint program)
{
    const int32_t maxAttributes = GetGraphicsCaps().gles.maxAttributes;
    for (const GlslAttribute& attribute : kGlslAttributes)
    {
        if (attribute.location >= 0 && attribute.location < maxAttributes)
            GL().glBindAttribLocation(program, attribute.location, attribute.glslName);
    }
}
