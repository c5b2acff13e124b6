#pragma once

// Shaders built in code for the runtime shader tests: passes with tags and programs, on the
// recording null device, with a global sheet and a shader name in place.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

using TagList = std::initializer_list<std::pair<const char*, const char*>>;

inline void SetTags(ShaderKit::ShaderTagMap& map, TagList tags)
{
    for (const auto& [name, value] : tags)
        map[ShaderKit::GetShaderTagID(name)] = ShaderKit::GetShaderTagID(value);
}

inline ShaderKit::Pass* MakePass(const char* name, TagList tags, bool lighting = false)
{
    ShaderKit::Pass* pass = VEXEL_NEW(ShaderKit::Pass, kMemShader, ShaderKit::kPassNormal);
    pass->SetName(name);
    SetTags(pass->GetTags(), tags);
    pass->GetState().lighting = lighting;
    return pass;
}

// A program of `kind` with one variant for no keywords.
inline ShaderKit::Program* MakeProgram(int kind)
{
    ShaderKit::Program* program = VEXEL_NEW(ShaderKit::Program, kMemShader, 1, kind);
    program->AddSubProgram(VEXEL_NEW(ShaderKit::SubProgram, kMemShader, core::string("!!GLES"), nullptr), 0,
                           0);
    return program;
}

// Gives the pass a vertex and a fragment program.
inline void AddPrograms(ShaderKit::Pass& pass)
{
    for (int kind : {ShaderKit::kProgramKindVertex, ShaderKit::kProgramKindFragment})
    {
        ShaderKit::Program* program = MakeProgram(kind);
        pass.SetProgram(kind, program);
        program->Release();
    }
}

inline ShaderKit::SubShader* MakeSubShader(std::initializer_list<ShaderKit::Pass*> passes, int32_t lod = 0,
                                           TagList tags = {})
{
    ShaderKit::SubShader* subShader = VEXEL_NEW(ShaderKit::SubShader, kMemShader);
    for (ShaderKit::Pass* pass : passes)
        subShader->AddPass(pass);
    subShader->SetLOD(lod);
    SetTags(subShader->GetTags(), tags);
    return subShader;
}

class ShaderTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
        ShaderKit::CreateGlobalPropertySheet();
        gCurrentShaderName = "T";
    }
    void TearDown() override
    {
        ShaderKit::ReleaseGlobalPropertySheet();
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }

    NullGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
};
