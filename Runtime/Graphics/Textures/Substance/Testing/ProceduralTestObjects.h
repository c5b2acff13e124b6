#pragma once

// Procedural objects made in code for tests and benchmarks: a package archive of the stand-in
// kit's text, a material of one of its graphs with its output textures and inputs, and the
// clean-up of every procedural object made. Main thread, with the procedural classes
// installed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"

// One output of a test material: its package UID and Format.
struct TestOutput
{
    uint32_t uid = 0x10;
    int32_t format = 1;
};

// One input: name, kit type, UID and value.
struct TestInput
{
    std::string name;
    int32_t internalType = 0;
    uint32_t uid = 0;
    float value[4] = {0, 0, 0, 0};
};

SubstanceArchive* NewTestArchive(const std::string& package);
// A material named after its graph, one texture per output (linked UID = package UID), the
// inputs in order (each altering every output), bound.
ProceduralMaterial* NewTestMaterial(SubstanceArchive* archive, const std::string& graph,
                                    const std::vector<TestOutput>& outputs,
                                    const std::vector<TestInput>& inputs,
                                    int32_t loadingBehavior = kProceduralGenerateAfterLoad,
                                    uint32_t flags = 0);
ProceduralTexture* OutputTextureOf(const ProceduralMaterial& material, size_t index = 0);
// Destroys every procedural object (and 2D texture) that exists.
void DeleteProceduralTestObjects();
