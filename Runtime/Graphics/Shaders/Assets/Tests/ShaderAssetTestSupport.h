#pragma once

// Shader assets made from texts in the scene runtime of the shader asset tests: on the
// recording null device, with a script mapper of the tests' own at its context index.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

inline Shader* NewShader()
{
    return static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
}

class ShaderAssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
    }
    void TearDown() override
    {
        for (Shader* shader : m_Shaders)
            DeleteObject(shader);
        DeleteObject(m_Mapper);
        Shader::DestroyErrorShaderForm();
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }

    // A shader parsed from `text`, registered under `name` unless it is null.
    Shader* Make(const char* text, const char* name = nullptr)
    {
        Shader* shader = NewShader();
        m_Shaders.push_back(shader);
        if (name != nullptr)
            m_Mapper->GetShaders().Add(shader->GetInstanceID(), name);
        shader->SetScript(text);
        return shader;
    }
    // Registers a shader whose text is set later.
    Shader* Register(const char* name)
    {
        Shader* shader = NewShader();
        m_Shaders.push_back(shader);
        m_Mapper->GetShaders().Add(shader->GetInstanceID(), name);
        return shader;
    }

    NullGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Shader*> m_Shaders;
};
