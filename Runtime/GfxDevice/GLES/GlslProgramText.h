#pragma once

// Reading a GLSL program text, which holds a vertex and a fragment shader in one text: each
// in an "#ifdef VERTEX" or "#ifdef FRAGMENT" block, the text outside both shared by the two.
// Pure text work on data read from files; no GL.

#include "Runtime/Core/Utilities/CoreString.h"

struct GlslProgramTexts
{
    core::string vertex;
    core::string fragment;
};

// The text between "#ifdef " + name and its matching "#endif" (nested if-directives stay
// whole inside); empty when the block is absent or never closed. `rest`, when given and the
// block is found and closed, becomes the text without the block (the "#ifdef" line's start
// through the character after "#endif", normally its line feed).
core::string ExtractShaderSection(core::string_view text, core::string_view name, core::string* rest);

// The two shaders of a program text: each is the shared text followed by its own section.
GlslProgramTexts SplitGlslProgramText(core::string_view text);

// The fragment text with the default precision line ("precision highp float;\n" or
// "precision mediump float;\n") put after its leading run of white space and preprocessor
// lines, so that "#version" and "#extension" stay first.
core::string InsertFragmentPrecision(core::string_view fragment, bool highp);
