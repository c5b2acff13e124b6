/*
 * Checks how a projector corrects its settings, which render queue it registers with, and which
 * renderers it draws again. The fixture supplies a scene with one camera and builds materials from
 * inline shader source. Fake renderers append each draw to one shared list, so a test can compare
 * both the set of draws and their order. That list outlives a single test, so it has to be emptied
 * between uses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Camera/Projector.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// The list is a function-local static, created on first use and shared by all fake renderers. The
// fixture's destructor clears it so that no draws carry over into the next test.
std::vector<std::string>& ProjectedDraws()
{
    static std::vector<std::string> draws;
    return draws;
}

class ProjectedRenderer final : public BaseRenderer
{
public:
    ProjectedRenderer(const char* inName, const Vector3f& centre, int32_t inLayer)
        : BaseRenderer(kRendererMesh), name(inName), layer(inLayer)
    {
        // Bounds and matrix are set once here, because the empty UpdateTransformInfo never
        // recomputes them.
        GetTransformInfoForUpdate().worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
        GetTransformInfoForUpdate().worldMatrix.SetTranslate(centre);
    }
    void Render(int32_t subset, const VertexChannelMap&) override
    {
        ProjectedDraws().push_back(name + "/" + std::to_string(subset));
    }
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return layer; }
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(materials.size()); }
    // The slot must be below GetMaterialCount, as the index is not checked. An instance ID of 0
    // stands for a slot with no material.
    int32_t GetMaterial(int32_t slot) const override { return materials[static_cast<size_t>(slot)]; }

    std::string name;
    int32_t layer;
    std::vector<int32_t> materials;
};

class ProjectorTest : public testing::Test
{
protected:
    ProjectorTest() { CreateBuiltinResourceTables(); }
    ~ProjectorTest() override
    {
        // This body runs before the members are destroyed, so the scene and its projector still
        // exist while the materials and shaders are deleted.
        for (Object* object : m_Objects)
            DeleteObject(object);
        Shader::DestroyErrorShaderForm();
        DestroyBuiltinResourceTables();
        ProjectedDraws().clear();
    }
    Material& MakeMaterial(const std::string& subShader)
    {
        Shader* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(("Shader \"S\" { " + subShader + " }").c_str()));
        Material* material = Material::CreateMaterial(shader, 0);
        // The material goes in ahead of its shader, so the destructor deletes the user before the
        // shader it refers to.
        m_Objects.push_back(material);
        m_Objects.push_back(shader);
        return *material;
    }
    // A projector at the origin looking along +z, not yet enabled.
    Projector& AddProjector()
    {
        GameObject& gameObject = scene.CreateGameObject("Projector");
        return scene.AddComponent<Projector>(gameObject, ClassID::Projector);
    }

    // The scene must stay declared before the camera, whose initializer calls into it.
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    std::vector<Object*> m_Objects;
};

// A perspective projector gets a near plane of at least 0.01 and a far plane at least 0.01 beyond
// it, so 2 and 1 become 2 and 2.01. An orthographic one may have a negative near plane or a far
// plane behind the near one: 4.999 against 5 is pushed to 4.99, and 5.005 to 5.01. Angles too
// close to zero move to 1e-8 with their sign kept, though -0.0 becomes positive.
TEST_F(ProjectorTest, ConsistencyKeepsThePlanesApartAndTheAnglesOffZero)
{
    struct Case
    {
        bool orthographic;
        float near, far, fov;
        float expectedNear, expectedFar, expectedFov;
    };
    const Case cases[] = {
        {false, 0.0f, 0.0f, 60.0f, 0.01f, 0.02f, 60.0f},  {false, 2.0f, 1.0f, 0.0f, 2.0f, 2.01f, 1e-8f},
        {true, 5.0f, 4.999f, -0.0f, 5.0f, 4.99f, 1e-8f},  {true, 5.0f, 5.005f, -1e-9f, 5.0f, 5.01f, -1e-8f},
        {true, -3.0f, 7.0f, -20.0f, -3.0f, 7.0f, -20.0f},
    };
    Projector& projector = AddProjector();
    for (const Case& c : cases)
    {
        projector.SetOrthographic(c.orthographic);
        projector.SetNearClipPlane(c.near);
        projector.SetFarClipPlane(c.far);
        projector.SetFieldOfView(c.fov);
        projector.SetAspectRatio(0.0f);
        projector.CheckConsistency();
        EXPECT_FLOAT_EQ(projector.GetNearClipPlane(), c.expectedNear);
        EXPECT_NEAR(projector.GetFarClipPlane(), c.expectedFar, 1e-6f) << c.near << " " << c.far;
        // Compared exactly, because a tolerance like the one for the far plane could not tell 1e-8
        // from 0 or from -1e-8.
        EXPECT_EQ(projector.GetFieldOfView(), c.expectedFov) << c.fov;
        EXPECT_EQ(projector.GetAspectRatio(), 1e-8f);
    }
}

// Only the plain Geometry queue is moved to 2501, which is also the value without a material.
// Geometry+1 stays at 2001, before that point.
TEST_F(ProjectorTest, TheQueueIsTheMaterialsWithGeometryAndNoMaterialAfterOpaque)
{
    Projector& projector = AddProjector();
    EXPECT_EQ(projector.GetRenderQueue(), 2501);
    // The queue is taken when the projector joins the managers.
    projector.SetEnabled(false);
    struct Case
    {
        const char* queue;
        int32_t expected;
    };
    // The order matters: the last case leaves the Geometry+1 material in place, and the registered
    // queue of 2001 checked below depends on it.
    for (const Case& c : {Case{"Geometry", 2501}, Case{"Transparent", 3000}, Case{"Geometry+1", 2001}})
    {
        projector.SetMaterial(
            MakeMaterial(std::string("SubShader { Tags { \"Queue\" = \"") + c.queue + "\" } Pass { } }")
                .GetInstanceID());
        EXPECT_EQ(projector.GetRenderQueue(), c.expected) << c.queue;
    }
    projector.SetEnabled(true);
    const RenderManager::RenderableList& renderables = GetRenderManager()->GetRenderables();
    ASSERT_EQ(renderables.size(), 1u);
    EXPECT_EQ(renderables[0].queue, 2001);
    projector.SetEnabled(false);
    EXPECT_TRUE(GetRenderManager()->GetRenderables().empty());
}

// The camera's visible list is filled by hand with all three renderers, so whatever goes undrawn
// was dropped by the projector itself.
TEST_F(ProjectorTest, OnlyVisibleRenderersInsideTheFrustumOnKeptLayersAndSlotsAreRedrawn)
{
    Projector& projector = AddProjector();
    projector.SetMaterial(MakeMaterial("SubShader { Pass { } Pass { } }").GetInstanceID());
    projector.SetIgnoreLayers(1u << 4);
    const int32_t plain = MakeMaterial("SubShader { Pass { } }").GetInstanceID();
    const int32_t opted =
        MakeMaterial("SubShader { Tags { \"IgnoreProjector\" = \"True\" } Pass { } }").GetInstanceID();
    ProjectedRenderer inside("Inside", {0, 0, 10}, 0);
    // Slot 1 opts out through its IgnoreProjector tag, while slot 2 has no material and is still
    // drawn.
    inside.materials = {plain, opted, 0};
    // At x 50 and depth 10 this lies almost 79 degrees off the projector's axis.
    ProjectedRenderer outside("Outside", {50, 0, 10}, 0);
    outside.materials = {plain};
    ProjectedRenderer ignored("Ignored", {0, 0, 20}, 4);
    ignored.materials = {plain};
    CullResults results;
    for (BaseRenderer* renderer : {static_cast<BaseRenderer*>(&inside), static_cast<BaseRenderer*>(&outside),
                                   static_cast<BaseRenderer*>(&ignored)})
    {
        VisibleNode& node = results.visibleNodes.emplace_back();
        node.SetTransformInfo(renderer->GetTransformInfo());
        node.renderer = renderer;
    }
    projector.RenderRenderable(RenderableContext{camera, results.visibleNodes, results.replacementShader});
    // The projector's material has two passes, and each pass goes over all kept slots before the
    // next begins, hence 0, 2, 0, 2 and not 0, 0, 2, 2.
    EXPECT_EQ(ProjectedDraws(), (std::vector<std::string>{"Inside/0", "Inside/2", "Inside/0", "Inside/2"}));

    ProjectedDraws().clear();
    // A nonzero replacement shader makes the projector draw nothing.
    results.replacementShader = 1;
    projector.RenderRenderable(RenderableContext{camera, results.visibleNodes, results.replacementShader});
    // An empty culling mask also stops the projector, even though the visible nodes are still
    // passed in. The replacement shader is reset first so that the mask alone is the cause.
    camera.SetCullingMask(0);
    results.replacementShader = 0;
    projector.RenderRenderable(RenderableContext{camera, results.visibleNodes, results.replacementShader});
    EXPECT_TRUE(ProjectedDraws().empty());
}
} // namespace
