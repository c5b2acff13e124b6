#pragma once

// What the procedural texture tests share: the scene start-up with the procedural classes,
// a recording null device, a test system in place of the engine's (over the scripted kit
// double or the stand-in kit, with or without its worker); the procedural objects come from
// the procedural test support.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Graphics/Textures/Substance/Testing/ProceduralTestObjects.h"
#include "Runtime/Graphics/Textures/Substance/Testing/ScriptedSubstanceKit.h"

class SubstanceTest : public testing::Test
{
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
