#pragma once

// The built-in vectors through which the OpenGL ES 2.0 device hands the fixed-function
// colour, texture-stage colours, material, alpha reference and fog to the programs: one run
// in the built-in vector table, from "_glesFFColor" to "_glesFogParams". Main thread.

#include <cstdint>

enum GlesBuiltinVector : int32_t
{
    kGlesFFColor = 0,
    kGlesTextureEnvColor0 = 1,
    kGlesMaterialEmission = 9,
    kGlesMaterialAmbient = 10,
    kGlesMaterialDiffuse = 11,
    kGlesMaterialSpecular = 12,
    kGlesMaterialShininess = 13,
    kGlesAlphaTestReference = 14,
    kGlesFogColor = 15,
    kGlesFogParams = 16,
};

// The built-in vector slot of one of them.
int32_t GlesBuiltinVectorSlot(GlesBuiltinVector vector);
