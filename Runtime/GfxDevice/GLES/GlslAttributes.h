#pragma once

// The vertex-input convention of the OpenGL ES programs: each attribute name has a fixed
// location and the channel-map target that feeds it ("_glesVertex" at 0 for target 1 ...
// "_glesMultiTexCoord7" at 10 for target 12). Locations at or past maxAttributes of the
// capabilities are never bound. Main thread, with the context current.

#include <GLES2/gl2.h>

#include "Runtime/Core/Utilities/CoreString.h"

class VertexChannelMap;

// The convention's locations: position 0, colour 1, normal 2, the texture-coordinate sets
// (and further channels) 3-10.
constexpr int kPositionAttributeGLES = 0;
constexpr int kColorAttributeGLES = 1;
constexpr int kNormalAttributeGLES = 2;
constexpr int kFirstTexCoordAttributeGLES = 3;
constexpr int kAttributeCountGLES = 11;

struct GlslAttribute
{
    const char* glslName;
    // -1: the name is never bound.
    GLint location;
    int channelMapTarget;
    // The engine's input name; null for none.
    const char* inputName;
};

constexpr int kGlslAttributeCount = 12;
extern const GlslAttribute kGlslAttributes[kGlslAttributeCount];

// Binds every attribute name the vertex text mentions at its location and records in `map`
// which vertex channel feeds which target; a text that mentions "TANGENT" twice also gets
// the tangent at the first free texture-coordinate target from 7 on ("_glesTANGENT"). False,
// with "Shader uses too many vertex attributes for this platform", when a mentioned name's
// location is not below maxAttributes.
bool BindGlslAttributes(GLuint program, core::string_view vertexText, VertexChannelMap& map);

// Binds in `program` every active attribute of the linked `from` at its location there.
void CopyAttributeBindings(GLuint from, GLuint program);

// Binds the attribute names of the convention whose locations are below maxAttributes.
void BindConventionAttributes(GLuint program);
