// Rendering one light's shadow map on the recording device: what it takes from the pool and
// gives back, and casters that scripts destroy or disable between the cull and the map.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ForwardShadows.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowBlur.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMapRendering.h"
#include "Runtime/Graphics/Camera/Testing/BorrowedTemporaries.h"
#include "Runtime/Graphics/Camera/Testing/ShadowDrawingCaps.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Renders one directional light's shadow map over a small scene and checks both the map and the
// textures still borrowed from the pool. The fixture prepares the process-wide state the render
// reads (pool, built-in tables, device caps, quality settings) and its destructor undoes or
// restores it. RenderMap fixes the order the tests depend on: cull, let a callback change the
// scene, then render from the earlier cull results. The last test bypasses RenderMap and drives
// the cull, the render loop and the collector keys itself, because it needs real receivers.
class ShadowMapRenderingTest : public testing::Test
{
protected:
    ShadowMapRenderingTest()
    {
        // The pool is shared by the process, so one is created only when none exists; m_OwnPool
        // makes the destructor destroy only a pool created here.
        if (GetRenderTexturePool() == nullptr)
        {
            CreateRenderTexturePool();
            m_OwnPool = true;
        }
        CreateBuiltinResourceTables();
        SetShadowDrawingCaps(GetGraphicsCaps());
        quality->SetShadowDistance(50.0f);
        quality->SetShadowProjection(0);
        // GetCurrent gives the level as const, so the cast changes the active level in place.
        // Light and quality level both start at shadow type 1, hard shadows.
        const_cast<QualitySetting&>(quality->GetCurrent()).shadows = 1;
        light.SetShadows(1);
        // Two opposite corners grow the empty bounds to x and y from -5 to 5 and z from 15 to 25,
        // centred on z = 20, where AddCaster puts its renderers.
        receivers.Encapsulate(Vector3f(-5.0f, -5.0f, 15.0f));
        receivers.Encapsulate(Vector3f(5.0f, 5.0f, 25.0f));
    }
    ~ShadowMapRenderingTest() override
    {
        // This body runs before the members are destroyed, so the scene and quality objects still
        // exist while removals are flushed and the materials are deleted.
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

    // Builds a shader whose single pass carries the given LightMode tag and returns the ID of a
    // material using it, since renderers refer to materials by instance ID. The tag is what
    // decides whether a renderer casts or collects.
    int32_t MaterialWithPass(const char* lightMode)
    {
        Shader* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string("Shader \"Object\" { SubShader { Pass { Tags { \"LightMode\" = \"") +
                          lightMode + "\" } } } }");
        // Shader and material both go into m_Objects, which the destructor empties through
        // DeleteObject; callers own nothing.
        m_Objects.push_back(shader);
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        return material->GetInstanceID();
    }
    int32_t CasterMaterial() { return MaterialWithPass("ShadowCaster"); }
    // With x = 0 the caster stands in the middle of the receiver box; a large x such as 5000 puts
    // it far outside.
    TestRenderer& AddCaster(const char* name, float x)
    {
        TestRenderer& renderer = scene.AddRenderer(name, Vector3f(x, 0.0f, 20.0f));
        renderer.materials = {CasterMaterial()};
        return renderer;
    }
    // Describes the fixture's light as visible over the whole view, 0 to 1 both ways. The result
    // points at light, so it must not outlive the fixture.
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
        CullCamera(camera, results);
        if (afterCull)
            afterCull();
        // Taken after the cull and the callback, so only textures borrowed by the map's own
        // rendering are counted below.
        const std::vector<int32_t> borrowed = BorrowedTemporaries();
        ShadowCullData data = *results.GetShadowCullData();
        Matrix4x4f matrices[kMaxShadowCascades];
        RenderTexture* map = RenderLightShadowMap(data, Culled(), receivers, matrices);
        // The map may still be the active target, so it is unbound before it returns to the pool.
        // In the cases without a map the release is called with null.
        RenderTexture::SetActive(nullptr);
        GetRenderTexturePool()->ReleaseTemporary(map);
        EXPECT_EQ(TemporariesKeptSince(borrowed), "");
        return map != nullptr;
    }

    // Initialised before the constructor body runs, so it holds the caps as they were before
    // SetShadowDrawingCaps changed them.
    GraphicsCaps m_SavedCaps = GetGraphicsCaps();
    // Culled returns by value, but a ShadowLightEntry keeps a pointer, so the last test stores the
    // light here.
    CulledLight m_Culled;
    bool m_OwnPool = false;
    std::vector<Object*> m_Objects;
    ScopedLightingObject<QualitySettings> quality{ClassID::QualitySettings, kQualitySettingsIndex};
    CameraSceneBuilder scene;
    // camera and light refer to objects made through scene, so scene has to be declared before
    // both.
    Camera& camera = scene.AddCamera("Camera");
    Light& light = AddLight(scene, Light::kDirectional);
    MinMaxAABB receivers;
};

TEST_F(ShadowMapRenderingTest, AMapComesOnlyForReceiversAndCasters)
{
    EXPECT_FALSE(RenderMap()) << "no caster";
    AddCaster("Caster", 0.0f);
    EXPECT_TRUE(RenderMap());
    // Default bounds are empty. The caster from the previous step is still there, so only the
    // missing receivers can explain the null map.
    receivers = MinMaxAABB();
    EXPECT_FALSE(RenderMap()) << "no receivers";
}

// Each case leaves one caster near the receivers and removes it at a different moment. No map may
// come back, because the second renderer at x = 5000 is too far away to cast into the box. Those
// far renderers stay in the scene for the later cases.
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
        // The flag asks for the will-render message that the listener on the same game object
        // waits for.
        caster.Node().wantsWillRender = 1;
        CameraListener& listener = *static_cast<CameraListener*>(
            caster.GetGameObject().QueryComponentExactClassID(kCameraListenerClassID));
        // The lambda refers to c and act, which end with this iteration, so the listener is
        // cleared again after the render.
        listener.onMessage = [&](const char* message)
        {
            if (c.duringCull && std::string(message) == "OnWillRenderObject")
                act();
        };
        // In the cull-time cases RenderMap gets an empty callback, so the script action runs once,
        // from the listener, and not a second time afterwards.
        EXPECT_FALSE(RenderMap(c.duringCull ? std::function<void()>() : act));
        listener.onMessage = nullptr;
        // A disabled caster still exists and has to go before the next case; a destroyed one must
        // not be touched again.
        if (!c.destroy)
            DestroyObjectChecked(&caster);
    }
}

// Names the global vector that the last test zeroes and later reads to learn whether the blur ran.
FastPropertyName BlurParamsName()
{
    FastPropertyName name;
    name.Init("vexel_ShadowBlurParams");
    return name;
}

// The blur's shader, registered under its built-in name for the test's script mapper. The blur
// keeps its material for the process, so the shader lives as long.
Shader& BlurShader()
{
    // The initialiser runs once, on the first call. The shader stays out of m_Objects, so no
    // fixture deletes it.
    static Shader* s_Shader = []
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript("Shader \"Hidden/Shadow-ScreenBlur\" { SubShader { Pass { } } }");
        return shader;
    }();
    return *s_Shader;
}

// On a device that collects shadows in screen space: the receivers with a collector pass are
// drawn into the collection, the map goes back to the pool, and a soft light's collection is
// blurred into a texture of its own, the collection given back. The render keeps only what
// the light's receivers read.
TEST_F(ShadowMapRenderingTest, ScreenSpaceCollectionKeepsOnlyWhatTheReceiversRead)
{
    GetGraphicsCaps().hasScreenSpaceShadows = true;
    auto* mapper = static_cast<ScriptMapper*>(
        CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(mapper);
    SetManagerPtrInContext(kScriptMapperIndex, mapper);
    mapper->GetShaders().Add(BlurShader().GetInstanceID(), "Hidden/Shadow-ScreenBlur");
    AddCaster("Caster", 0.0f);
    // The collection is the size of the rendering camera's view.
    GetRenderManager()->SetCurrentCamera(camera.GetInstanceID());
    // Both renderers stand inside the receiver box and differ only in their pass tag, so the tag
    // alone decides which one is collected.
    TestRenderer& collected = scene.AddRenderer("Collected", Vector3f(-3.0f, -2.0f, 20.0f));
    collected.materials = {MaterialWithPass("ShadowCollector")};
    TestRenderer& skipped = scene.AddRenderer("Skipped", Vector3f(3.0f, -2.0f, 20.0f));
    skipped.materials = {MaterialWithPass("Always")};

    const struct
    {
        const char* what;
        int32_t shadows;
        bool blurred;
    } cases[] = {{"hard", 1, false}, {"soft", 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        light.SetShadows(c.shadows);
        const_cast<QualitySetting&>(quality->GetCurrent()).shadows = c.shadows;
        CullResults results;
        CullCamera(camera, results);
        RenderLoop& loop = GetCameraRenderLoop(camera);
        loop.PrepareRenderObjects(results, false);
        std::vector<int32_t> receiverIndices;
        // Offers every opaque object as a receiver, the caster included, and leaves the selection
        // to BuildShadowCollectorKeys.
        for (size_t i = 0; i < loop.GetOpaqueObjects().size(); ++i)
            receiverIndices.push_back(static_cast<int32_t>(i));
        const ShadowReceiverList run{loop, loop.GetOpaqueObjects(), receiverIndices};
        // Room for one key per receiver, enough as each material here has a single pass; the
        // return value tells how many were filled.
        std::vector<ShadowCollectorKey> keys(receiverIndices.size());
        ASSERT_EQ(BuildShadowCollectorKeys(run, keys.data()), 1u)
            << "only the receiver with a collector pass";
        EXPECT_EQ(loop.GetOpaqueObjects()[keys[0].objectIndex].node->renderer, &collected);

        ShaderKit::PropertySheet& global = *ShaderKit::GetGlobalPropertySheet();
        // Zeroed for each case, so a non-zero x afterwards can only come from this render, and
        // FindVector is sure to find the entry.
        global.SetVector(BlurParamsName(), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        const std::vector<int32_t> borrowed = BorrowedTemporaries();
        m_Culled = Culled();
        ShadowLightEntry entry;
        entry.light = &m_Culled;
        entry.receiverBounds = receivers;
        ShadowCullData data = *results.GetShadowCullData();
        LogCapture log;
        RenderShadowMapForLight(run, entry, data, SoftShadowBlurAllowed(), false, true);
        RenderTexture::SetActive(nullptr);
        EXPECT_TRUE(log.Empty()) << log.Console();
        ASSERT_NE(entry.texture, nullptr);
        // A colour format shows that the entry holds the collection and not the directional map
        // itself, which uses a depth or native shadow format.
        EXPECT_EQ(entry.texture->GetColorFormat(), kRTFormatARGB32);
        // Exactly one name may be left: the map, and in the soft case the unblurred collection,
        // have already gone back.
        EXPECT_EQ(TemporariesKeptSince(borrowed), entry.texture->GetName());
        EXPECT_EQ(global.FindVector(BlurParamsName())->x != 0.0f, c.blurred);
        GetRenderTexturePool()->ReleaseTemporary(entry.texture);
        loop.ClearCullResults();
        EXPECT_EQ(TemporariesKeptSince(borrowed), "");
    }
}
} // namespace
