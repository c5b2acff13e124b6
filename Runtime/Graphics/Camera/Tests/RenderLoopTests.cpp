/*
 * Tests how a render loop turns visible nodes into opaque and transparent records, how it keys
 * transparent records for sorting, how LOD fade reaches the device and how borrowed temporary
 * textures are tracked. The fixture holds a scene, one camera and that camera's loop; a test fills
 * the cull results with nodes, runs the prepare step and reads the record lists back. The texture
 * tests use the global pool, which they create only if none exists and then take down themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"
#include "Runtime/Graphics/Camera/Testing/BorrowedTemporaries.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// A renderer with material slots and a sorting fudge of its own, drawn nowhere.
class SlotRenderer final : public BaseRenderer
{
public:
    SlotRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int32_t, const VertexChannelMap&) override {}
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    float GetSortingFudge() const override { return fudge; }
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(materials.size()); }
    // The slot is not range-checked: it has to lie between 0 and GetMaterialCount() - 1. The value
    // is a material's instance ID, not a pointer.
    int32_t GetMaterial(int32_t slot) const override { return materials[static_cast<size_t>(slot)]; }

    // Instance IDs, one for each slot. A test may replace the vector between two prepares to
    // change how many records can result.
    std::vector<int32_t> materials;
    float fudge = 0.0f;
};

class RenderLoopTest : public testing::Test
{
protected:
    // Shaders look their error shader up in the built-in resources (none here).
    RenderLoopTest() { CreateBuiltinResourceTables(); }
    ~RenderLoopTest() override
    {
        // Runs before the members are destroyed, so the scene still exists here. MakeMaterial()
        // puts a material ahead of its shader, so the material is deleted while its shader is
        // still alive.
        for (Object* object : m_Objects)
            DeleteObject(object);
        // Comes after the loop above, so that no shader made by a test outlives the error shader
        // form or the tables.
        Shader::DestroyErrorShaderForm();
        DestroyBuiltinResourceTables();
    }
    // A material on a shader whose one sub-shader has the queue tag.
    Material& MakeMaterial(const char* queue)
    {
        Shader* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        // The queue text goes into both the shader's name and its tag, so "Geometry" and
        // "Geometry+500" give differently named shaders.
        const std::string text = std::string("Shader \"Queue ") + queue +
                                 "\" { SubShader { Tags { \"Queue\" = \"" + queue + "\" } Pass { } } }";
        shader->SetScript(core::string(text.c_str()));
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        m_Objects.push_back(shader);
        return *material;
    }
    // The node stores the renderer's address, so the renderer has to outlive the prepare step. Use
    // the returned reference at once: clearing the visible nodes ends its life.
    VisibleNode& AddNode(SlotRenderer& renderer, const Vector3f& centre)
    {
        VisibleNode& node = results.visibleNodes.emplace_back();
        node.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
        node.renderer = &renderer;
        return node;
    }
    // Tests call this several times on one loop and count on the new records replacing those of
    // the call before, not adding to them.
    void Prepare() { loop.PrepareRenderObjects(results, false); }

    // The order of these members matters: the camera is created by the scene and the loop is
    // looked up from the camera, and members are initialised from top to bottom.
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    RenderLoop& loop = GetCameraRenderLoop(camera);
    CullResults results;
    std::vector<Object*> m_Objects;
};

TEST_F(RenderLoopTest, QueuesSplitTheSlotsIntoOpaqueAndTransparent)
{
    SlotRenderer renderer;
    // Geometry stands for 2000, so the three slots get the queues 2000, 2500 and 2501. The border
    // lies between the last two: 2500 is still opaque and 2501 is transparent.
    renderer.materials = {MakeMaterial("Geometry").GetInstanceID(),
                          MakeMaterial("Geometry+500").GetInstanceID(),
                          MakeMaterial("Geometry+501").GetInstanceID()};
    AddNode(renderer, Vector3f(0.0f, 0.0f, 5.0f));
    Prepare();
    // The sizes are asserted because the lines below index into these lists; a wrong size has to
    // end the test first.
    ASSERT_EQ(loop.GetOpaqueObjects().size(), 2u);
    ASSERT_EQ(loop.GetTransparentObjects().size(), 1u);
    EXPECT_EQ(loop.GetOpaqueObjects()[1].queue, 2500);
    EXPECT_EQ(loop.GetOpaqueObjects()[1].materialIndex, 1);
    EXPECT_EQ(loop.GetTransparentObjects()[0].queue, 2501);
    EXPECT_EQ(loop.GetTransparentObjects()[0].subShaderIndex, -1);
    EXPECT_EQ(loop.GetTransparentObjects()[0].shader, loop.GetTransparentObjects()[0].material->GetShader());

    // The material's own queue overrides the shader's from 0 up.
    const struct
    {
        // 3000 moves the single slot to the transparent list. -1 counts as not set and gives back
        // the shader's 2000, while 0 is a real override and yields queue 0, still opaque.
        int32_t custom;
        size_t opaque, transparent;
        int16_t queue;
    } customs[] = {{3000, 0, 1, 3000}, {-1, 1, 0, 2000}, {0, 1, 0, 0}};
    Material& material = MakeMaterial("Geometry");
    renderer.materials = {material.GetInstanceID()};
    for (const auto& c : customs)
    {
        material.SetCustomRenderQueue(c.custom);
        Prepare();
        EXPECT_EQ(loop.GetOpaqueObjects().size(), c.opaque) << c.custom;
        EXPECT_EQ(loop.GetTransparentObjects().size(), c.transparent) << c.custom;
        const RenderObjectDataList& list =
            c.opaque != 0 ? loop.GetOpaqueObjects() : loop.GetTransparentObjects();
        EXPECT_EQ(list[0].queue, c.queue) << c.custom;
    }
}

// Infinity and NaN are what 1/0 and 0/0 give in floating point. The same node with an ordinary
// scale would yield one opaque record, so the empty list is due to the scale alone.
TEST_F(RenderLoopTest, ANodeScaledToZeroMakesNoRecord)
{
    SlotRenderer renderer;
    renderer.materials = {MakeMaterial("Geometry").GetInstanceID()};
    for (const float invScale : {std::numeric_limits<float>::infinity(), std::nanf("")})
    {
        // Leaves just the node of this round, so each value is tested by itself.
        results.visibleNodes.clear();
        AddNode(renderer, Vector3f(0.0f, 0.0f, 5.0f)).invScale = invScale;
        Prepare();
        EXPECT_TRUE(loop.GetOpaqueObjects().empty());
    }
}

TEST_F(RenderLoopTest, SortModesPickDistancesOrViewDepths)
{
    // The camera at the origin looks down +z: a centre at (3, 0, 4) is 4 deep, 25 squared away.
    SlotRenderer renderer;
    renderer.materials = {MakeMaterial("Transparent").GetInstanceID()};
    renderer.fudge = 2.0f;
    AddNode(renderer, Vector3f(3.0f, 0.0f, 4.0f));
    const struct
    {
        // Mode 0 follows the projection. Mode 1 keeps distances under an orthographic camera and
        // mode 2 keeps view depths under a perspective one, so each is tried where mode 0 would
        // choose the other.
        int32_t mode;
        bool orthographic, viewDepth;
    } cases[] = {{0, false, false}, {0, true, true}, {1, true, false}, {2, false, true}};
    for (const auto& c : cases)
    {
        camera.SetTransparencySortMode(c.mode);
        camera.SetOrthographic(c.orthographic);
        Prepare();
        ASSERT_EQ(loop.GetTransparentObjects().size(), 1u);
        // By distance the key is -(3*3 + 4*4) - 2 = -27, by view depth -4 - 2 = -6. Keys are
        // negated, so a farther record has the smaller key and subtracting the fudge moves it
        // farther still.
        const RenderObjectData& record = loop.GetTransparentObjects()[0];
        EXPECT_EQ(loop.SortsByViewDepth(), c.viewDepth) << c.mode << " " << c.orthographic;
        // The fudge pushes the record away by its amount in the key's own units.
        EXPECT_FLOAT_EQ(record.sortDistance, (c.viewDepth ? -4.0f : -25.0f) - 2.0f) << c.mode;
        // Stays the plain depth in front of the camera, whatever the sort mode and the fudge.
        EXPECT_FLOAT_EQ(record.viewDepth, 4.0f);
    }
}

// The keyword goes off at exactly 0.999; 0.998 and even 1.0 turn it on. The closing 0.999 shows
// that it is cleared again after being on, and leaves the global keyword off.
TEST(SetupLODFadeAndScaleTest, TheFullyShownFadeAloneDrawsWithoutCrossFading)
{
    GfxDevice& device = *GetGfxDevice();
    const ShaderKeyword keyword = GetOrCreateShaderKeyword("ENABLE_LOD_FADE");
    const struct
    {
        float fade;
        bool enabled;
    } cases[] = {{0.999f, false}, {0.998f, true}, {1.0f, true}, {0.999f, false}};
    for (const auto& c : cases)
    {
        SetupLODFadeAndScale(device, c.fade, 0.5f);
        EXPECT_EQ(GlobalShaderKeywordSet().IsEnabled(keyword), c.enabled) << c.fade;
        const Vector4f& vector = device.GetBuiltinParamValues().instanceVector;
        EXPECT_EQ(vector.z, c.fade);
        EXPECT_EQ(vector.w, 0.5f);
        EXPECT_EQ(vector.x, 0.0f);
    }
}

TEST_F(RenderLoopTest, ANinthTemporaryTextureGoesBackToThePool)
{
    const bool ownPool = GetRenderTexturePool() == nullptr;
    // Decides the end of the test as well: a pool that was already there is left in place.
    if (ownPool)
        CreateRenderTexturePool();
    RenderTexturePool& pool = *GetRenderTexturePool();
    std::vector<RenderTexture*> textures;
    // Nothing is released in between, so nine equal requests have to give nine different textures.
    for (int i = 0; i < 9; ++i)
        textures.push_back(pool.GetTemporary(16, 16, 0, 0, 0, kReadWriteLinear, 1));
    // Opened after the requests, so it hears only what adding and cleaning up have to say.
    LogCapture log;
    for (RenderTexture* texture : textures)
        loop.AddTemporaryTexture(texture);
    EXPECT_EQ(loop.GetTemporaryTextureCount(), 8);
    EXPECT_EQ(log.Count("A render keeps at most 8 temporary textures; the texture was returned to the pool"),
              1);
    // The ninth is free again: the next request of its description gets it back.
    EXPECT_EQ(pool.GetTemporary(16, 16, 0, 0, 0, kReadWriteLinear, 1), textures[8]);
    // The line above borrowed it again and the loop does not hold it, so the clean-up below would
    // not give it back.
    pool.ReleaseTemporary(textures[8]);
    loop.CleanupAfterRenderLoop();
    EXPECT_EQ(loop.GetTemporaryTextureCount(), 0);
    EXPECT_EQ(log.Messages().size(), 1u);
    if (ownPool)
    {
        pool.Cleanup();
        DestroyRenderTexturePool();
    }
}
// The check the camera renders of the device tests pass: a texture borrowed since and kept
// is named until the render loop's clean-up gives it back; one borrowed before is not.
TEST_F(RenderLoopTest, TheBorrowCheckNamesWhatARenderKeeps)
{
    const bool ownPool = GetRenderTexturePool() == nullptr;
    if (ownPool)
        CreateRenderTexturePool();
    RenderTexturePool& pool = *GetRenderTexturePool();
    // Borrowed before the snapshot, so it belongs to what the check must not report.
    RenderTexture* earlier = pool.GetTemporary(16, 16, 0, 0, 0, kReadWriteLinear, 1);
    const std::vector<int32_t> before = BorrowedTemporaries();
    RenderTexture* kept = pool.GetTemporary(16, 16, 0, 0, 0, kReadWriteLinear, 1);
    // Its size differs from the others, so it cannot be mistaken for them. Returned before the
    // check, it must not be named either, which leaves the kept texture's name as the whole
    // result.
    RenderTexture* returned = pool.GetTemporary(32, 32, 0, 0, 0, kReadWriteLinear, 1);
    pool.ReleaseTemporary(returned);
    loop.AddTemporaryTexture(kept);
    EXPECT_EQ(TemporariesKeptSince(before), kept->GetName());
    loop.CleanupAfterRenderLoop();
    EXPECT_EQ(TemporariesKeptSince(before), "");
    // The loop was never given this one, so its clean-up left it borrowed; without the release the
    // pool would not end up with nothing borrowed.
    pool.ReleaseTemporary(earlier);
    EXPECT_TRUE(BorrowedTemporaries().empty());
    if (ownPool)
    {
        pool.Cleanup();
        DestroyRenderTexturePool();
    }
}
} // namespace
