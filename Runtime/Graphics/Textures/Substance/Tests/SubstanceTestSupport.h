#pragma once

// What the procedural texture tests share: the scene start-up with the procedural classes,
// a recording null device, a test system in place of the engine's (over the scripted kit
// double or the stand-in kit, with or without its worker), and builders of packages,
// materials and their textures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Graphics/Textures/Substance/Testing/ScriptedSubstanceKit.h"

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

class SubstanceTest : public testing::Test
{
public:
    static SubstanceArchive* NewArchive(const std::string& package);
    static ProceduralMaterial* NewMaterial(SubstanceArchive* archive, const std::string& graph,
                                           const std::vector<TestOutput>& outputs,
                                           const std::vector<TestInput>& inputs,
                                           int32_t loadingBehavior = kProceduralGenerateAfterLoad,
                                           uint32_t flags = 0);
    static ProceduralTexture* TextureOf(const ProceduralMaterial& material, size_t index = 0);
    // Destroys every procedural object (and 2D texture) the test made.
    static void DeleteTestObjects();

protected:
    // The system over the scripted double (kit) or the stand-in kit, its worker running when asked.
    void StartSystem(bool standInKit, bool worker);
    void SetUp() override;
    void TearDown() override;

    // Runs the test-mode worker until nothing is left to link or generate.
    void DrainWorker();
    // The device's calls whose text starts with name.
    std::vector<std::string> DeviceCalls(const std::string& name) const;

    NullGfxDevice device;
    ScriptedSubstanceKit kit;
    std::unique_ptr<SubstanceSystem> system;

private:
    SubstanceSystem* m_EngineSystem = nullptr;
};

// An integer of the kit's answers as the double records them.
std::string FloatBits(float value);

// The bytes of output uid of the package as the stand-in kit renders it alone, with its
// defaults; empty when the kit refuses.
std::vector<uint8_t> RenderWithStandInKit(const std::string& package, uint32_t uid);
