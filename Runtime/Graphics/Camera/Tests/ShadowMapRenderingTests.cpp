// Rendering one light's shadow map on the recording device: what it takes from the pool and
// gives back, and casters that scripts destroy or disable between the cull and the map.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Graphics/Camera/CullResults.h"
#include "Runtime/Graphics/Camera/ShadowMapRendering.h"
#include "Runtime/Graphics/Camera/Testing/BorrowedTemporaries.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
class ShadowMapRenderingTest : public testing::Test
{
protected:
    ShadowMapRenderingTest()
    {
        if (GetRenderTexturePool() == nullptr)
        {
            CreateRenderTexturePool();
            m_OwnPool = true;
        }
        CreateBuiltinResourceTables();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.shaderLevel = 30;
        caps.hasRenderToTexture = true;
        caps.hasRenderToCubemap = true;
        caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
        caps.npotSupport = 2;
        caps.maxRenderTextureSize = 4096;
        caps.maxCubeMapSize = 1024;
        caps.videoMemoryMB = 512.0f;
        quality->SetShadowDistance(50.0f);
        quality->SetShadowProjection(0);
        const_cast<QualitySetting&>(quality->GetCurrent()).shadows = 1;
        light.SetShadows(1);
        receivers.Encapsulate(Vector3f(-5.0f, -5.0f, 15.0f));
        receivers.Encapsulate(Vector3f(5.0f, 5.0f, 25.0f));
    }
    ~ShadowMapRenderingTest() override
    {
        GetRendererScene()->FlushDeferredRemovals();
        GetRenderTexturePool()->Cleanup();
        if (m_OwnPool)
            DestroyRenderTexturePool();
        for (Object* object : m_Objects)
            DeleteObject(object);
        Shader::DestroyErrorShaderForm();
        DestroyBuiltinResourceTables();
        GetGraphicsCaps() = m_SavedCaps;
    }

    int32_t CasterMaterial()
    {
        Shader* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(
            "Shader \"Caster\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }");
        m_Objects.push_back(shader);
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        return material->GetInstanceID();
    }
    TestRenderer& AddCaster(const char* name, float x)
    {
        TestRenderer& renderer = scene.AddRenderer(name, Vector3f(x, 0.0f, 20.0f));
        renderer.materials = {CasterMaterial()};
        return renderer;
    }
    CulledLight Culled() const
    {
        CulledLight culled;
        culled.light = &light;
        culled.type = light.GetType();
        culled.screenRect = Rectf{0.0f, 0.0f, 1.0f, 1.0f};
        return culled;
    }
    // Culls the camera, lets the test act as a script after the cull, then renders the map;
    // whether one came back. Every texture borrowed goes back to the pool.
    bool RenderMap(const std::function<void()>& afterCull = {})
    {
        CullResults results;
        camera.Cull(results);
        if (afterCull)
            afterCull();
        const std::vector<int32_t> borrowed = BorrowedTemporaries();
        ShadowCullData data = *results.GetShadowCullData();
        Matrix4x4f matrices[kMaxShadowCascades];
        RenderTexture* map = RenderLightShadowMap(data, Culled(), receivers, matrices);
        RenderTexture::SetActive(nullptr);
        GetRenderTexturePool()->ReleaseTemporary(map);
        EXPECT_EQ(TemporariesKeptSince(borrowed), "");
        return map != nullptr;
    }

    GraphicsCaps m_SavedCaps = GetGraphicsCaps();
    bool m_OwnPool = false;
    std::vector<Object*> m_Objects;
    ScopedLightingObject<QualitySettings> quality{ClassID::QualitySettings, kQualitySettingsIndex};
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    Light& light = AddLight(scene, Light::kDirectional);
    MinMaxAABB receivers;
};

TEST_F(ShadowMapRenderingTest, AMapComesOnlyForReceiversAndCasters)
{
    EXPECT_FALSE(RenderMap()) << "no caster";
    AddCaster("Caster", 0.0f);
    EXPECT_TRUE(RenderMap());
    receivers = MinMaxAABB();
    EXPECT_FALSE(RenderMap()) << "no receivers";
}

TEST_F(ShadowMapRenderingTest, ACasterDestroyedOrDisabledByAScriptCastsNothing)
{
    struct Case
    {
        const char* name;
        // When the script acts: while the camera culls ("OnWillRenderObject", the scene
        // locked) or after it ("OnPreRender").
        bool duringCull;
        bool destroy;
    };
    const Case cases[] = {
        {"destroyed in OnWillRenderObject", true, true},
        {"disabled in OnWillRenderObject", true, false},
        {"destroyed in OnPreRender", false, true},
        {"disabled in OnPreRender", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestRenderer& caster = AddCaster("Caster", 0.0f);
        // A renderer made later moves the node arrays the cull looked at.
        AddCaster("Other", 5000.0f);
        const auto act = [&caster, destroy = c.destroy]
        {
            if (destroy)
                DestroyObjectChecked(&caster);
            else
                caster.SetEnabled(false);
        };
        caster.Node().wantsWillRender = 1;
        CameraListener& listener = *static_cast<CameraListener*>(
            caster.GetGameObject().QueryComponentExactClassID(kCameraListenerClassID));
        listener.onMessage = [&](const char* message)
        {
            if (c.duringCull && std::string(message) == "OnWillRenderObject")
                act();
        };
        EXPECT_FALSE(RenderMap(c.duringCull ? std::function<void()>() : act));
        listener.onMessage = nullptr;
        if (!c.destroy)
            DestroyObjectChecked(&caster);
    }
}
} // namespace
