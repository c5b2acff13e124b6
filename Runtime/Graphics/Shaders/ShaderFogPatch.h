#pragma once

// Fog for OpenGL ES programs written without it: the vertex and fragment texts of a GLSL
// program are rewritten for one fog mode (1 linear, 2 exponential, 3 exponential squared).
// The vertex text gets the uniform "_vexel_FogParams" (density x 1.2011224, density x
// 1.442695, -1 / (end - start), end / (end - start)), a fog-factor varying and the mode's
// factor computed after its "gl_Position =" statement; the fragment text gets the uniform
// "_vexel_FogColor" and the varying, and mixes the fog colour into gl_FragColor at the end of
// its main. This is the least form: texts must write gl_FragColor and end main with the
// text's last "}". Pure text work.

#include "Runtime/Core/Utilities/CoreString.h"

// False, leaving both texts as they were, when the vertex text has no "gl_Position ="
// statement or the fragment text no closing brace. `roomForVaryings` says whether the
// driver has two varyings to spare; the least form needs one, and refuses without room.
bool PatchShaderFogGLES(core::string& vertexText, core::string& fragmentText, int fogMode,
                        bool roomForVaryings);

// Whether the driver has two varyings (maxVaryingVectors of the capabilities) beyond those
// `vertexText` declares ("varying ").
bool HasRoomForFogVaryings(core::string_view vertexText);
