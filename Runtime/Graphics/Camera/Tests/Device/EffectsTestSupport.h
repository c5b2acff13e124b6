#pragma once

// The halo and flare device tests' fixture: the forward-loop scene with the built-in
// resources file the data builder made for these tests, its shaders known to the script
// mapper by name, and the built-in textures. Each test executable includes it once.

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
inline int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

class EffectsTest : public ForwardLoopTest
{
protected:
    void SetUp() override
    {
        ForwardLoopTest::SetUp();
        if (IsSkipped())
            return;
        CreatePathNamePersistentManager();
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
        InitializeBuiltinTextures();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            CleanupBuiltinTextures();
            for (Shader* shader : m_BuiltinShaders)
                DeleteObject(shader);
        }
        ForwardLoopTest::TearDown();
        if (!IsSkipped())
            DestroyPersistentManager();
    }

    // The built-in shader of the file name, known to the mapper as `name`.
    Shader* UseBuiltinShader(const char* fileName, const char* name)
    {
        auto* shader = static_cast<Shader*>(
            InstanceIDToObject(GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Shader, fileName)));
        if (shader == nullptr)
            return nullptr;
        EXPECT_TRUE(shader->IsSupported()) << name;
        m_Mapper->GetShaders().Add(shader->GetInstanceID(), name);
        m_BuiltinShaders.push_back(shader);
        return shader;
    }

    std::vector<Shader*> m_BuiltinShaders;
};
} // namespace
