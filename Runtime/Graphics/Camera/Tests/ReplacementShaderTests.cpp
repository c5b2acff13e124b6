/*
 * Tests drawing visible nodes with a replacement shader: which objects take part, with which
 * sub-shader, in what order and under which view matrix. The renderers draw nothing and append
 * their name and subset to a shared log, one entry for each pass, and the tests compare that log
 * with the expected sequence. The log and the current camera are global, so the fixture resets
 * both when a test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/ReplacementShaders.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// Each draw as "<name>/<subset>", in draw order.
std::vector<std::string>& ReplacementDraws()
{
    static std::vector<std::string> draws;
    return draws;
}

class NamedRenderer final : public BaseRenderer
{
public:
    explicit NamedRenderer(const char* inName) : BaseRenderer(kRendererMesh), name(inName) {}
    void Render(int32_t subset, const VertexChannelMap&) override
    {
        ReplacementDraws().push_back(name + "/" + std::to_string(subset));
    }
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(materials.size()); }
    // The slot is not range-checked and has to be below the material count. The value is an
    // instance ID.
    int32_t GetMaterial(int32_t slot) const override { return materials[static_cast<size_t>(slot)]; }

    std::string name;
    std::vector<int32_t> materials;
};

// Sub-shaders of the replacement: "Opaque" with two passes, "TransparentCutout" with one.
constexpr const char* kReplacement =
    "Shader \"Replacement\" {"
    " SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } Pass { } }"
    " SubShader { Tags { \"RenderType\" = \"TransparentCutout\" } Pass { } } }";

class ReplacementShaderTest : public testing::Test
{
protected:
    // Shaders look their error shader up in the built-in resources (none here).
    ReplacementShaderTest() { CreateBuiltinResourceTables(); }
    ~ReplacementShaderTest() override
    {
        // The manager is global and the fixture's camera is destroyed after this body, so the
        // manager must not go on naming it as current.
        GetRenderManager()->SetCurrentCamera(0);
        for (Object* object : m_Objects)
            DeleteObject(object);
        Shader::DestroyErrorShaderForm();
        DestroyBuiltinResourceTables();
        ReplacementDraws().clear();
    }
    Shader& MakeShader(const std::string& text)
    {
        Shader* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(text.c_str()));
        m_Objects.push_back(shader);
        return *shader;
    }
    // A material on a shader of the sub-shaders' text.
    int32_t MakeMaterial(const std::string& subShaders)
    {
        Material* material =
            Material::CreateMaterial(&MakeShader("Shader \"Object\" { " + subShaders + " }"), 0);
        m_Objects.push_back(material);
        return material->GetInstanceID();
    }
    // The node stores the renderer's address. Holding renderers by unique_ptr keeps that address
    // fixed while the vector of them grows; the caller gets the renderer for further settings,
    // such as a sorting key.
    NamedRenderer& AddNode(const char* name, float z, std::vector<int32_t> materials)
    {
        m_Renderers.push_back(std::make_unique<NamedRenderer>(name));
        NamedRenderer& renderer = *m_Renderers.back();
        renderer.materials = std::move(materials);
        VisibleNode& node = m_Nodes.emplace_back();
        node.worldAABB = AABB(Vector3f(0, 0, z), Vector3f(0.5f, 0.5f, 0.5f));
        node.renderer = &renderer;
        return renderer;
    }

    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    std::vector<Object*> m_Objects;
    std::vector<std::unique_ptr<NamedRenderer>> m_Renderers;
    std::vector<VisibleNode> m_Nodes;
};

// An object is drawn when the tag value of its active sub-shader also occurs in the replacement.
// "Opaque" picks the two-pass sub-shader and logs A/0 twice, "TransparentCutout" logs it once. In
// the third case the untagged first sub-shader is the active one, so the "Opaque" tag on the
// second does not count and nothing is drawn.
TEST_F(ReplacementShaderTest, ObjectsAreMatchedOnTheirActiveSubShadersTag)
{
    Shader& replacement = MakeShader(kReplacement);
    struct Case
    {
        const char* subShaders;
        const char* tag;
        std::vector<std::string> draws;
    };
    const Case cases[] = {
        {"SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } }", "RenderType", {"A/0", "A/0"}},
        {"SubShader { Tags { \"RenderType\" = \"TransparentCutout\" } Pass { } }", "RenderType", {"A/0"}},
        {"SubShader { Pass { } } SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } }",
         "RenderType",
         {}},
        {"SubShader { Pass { } }", "RenderType", {}},
        {"SubShader { Tags { \"RenderType\" = \"Transparent\" } Pass { } }", "RenderType", {}},
        // An empty tag draws everything with the first sub-shader.
        {"SubShader { Tags { \"RenderType\" = \"Transparent\" } Pass { } }", "", {"A/0", "A/0"}},
        {"SubShader { Pass { } }", "", {"A/0", "A/0"}},
    };
    for (const Case& c : cases)
    {
        // Nodes decide what is drawn, so clearing them is enough; the renderers of earlier cases
        // stay in the fixture unused.
        m_Nodes.clear();
        ReplacementDraws().clear();
        AddNode("A", 5.0f, {MakeMaterial(c.subShaders)});
        RenderSceneShaderReplacement(m_Nodes, replacement, c.tag);
        EXPECT_EQ(ReplacementDraws(), c.draws) << c.subShaders << " tag '" << c.tag << "'";
    }
}

TEST_F(ReplacementShaderTest, EverySlotDrawsItsSubsetAndTheOrderIsLayerThenSubShaderThenNearest)
{
    Shader& replacement = MakeShader(kReplacement);
    const int32_t opaque = MakeMaterial("SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } }");
    const int32_t cutout =
        MakeMaterial("SubShader { Tags { \"RenderType\" = \"TransparentCutout\" } Pass { } }");
    GetRenderManager()->SetCurrentCamera(camera.GetInstanceID());
    // Front has sorting key 1 and comes last although it is nearest. Among the rest the
    // replacement's first sub-shader goes first: slots 0 and 2 of Slots, two passes each. The
    // one-pass cutout draws follow by distance: Near at 5, Slots/1 at 10, Far at 20.
    AddNode("Far", 20.0f, {cutout});
    AddNode("Near", 5.0f, {cutout});
    AddNode("Slots", 10.0f, {opaque, cutout, opaque});
    AddNode("Front", 1.0f, {cutout}).SetSortingKey(1);
    RenderSceneShaderReplacement(m_Nodes, replacement, "RenderType");
    EXPECT_EQ(ReplacementDraws(), (std::vector<std::string>{"Slots/0", "Slots/0", "Slots/2", "Slots/2",
                                                            "Near/0", "Slots/1", "Far/0", "Front/0"}));
}

TEST_F(ReplacementShaderTest, WithoutACurrentCameraTheDevicesViewStays)
{
    Shader& replacement = MakeShader(kReplacement);
    AddNode("A", 5.0f, {MakeMaterial("SubShader { Pass { } }")});
    Matrix4x4f view = Matrix4x4f::identity;
    // A translation that differs from the camera's own view, so the check can tell whether the
    // device's matrix was left alone or replaced.
    view.SetTranslate(Vector3f(1, 2, 3));
    GfxDevice& device = *GetGfxDevice();
    for (const bool current : {false, true})
    {
        // An ID of 0 stands for no current camera.
        GetRenderManager()->SetCurrentCamera(current ? camera.GetInstanceID() : 0);
        // Set anew in each round, so that both start from the same device state.
        device.SetViewMatrix(view);
        RenderSceneShaderReplacement(m_Nodes, replacement, "");
        const Matrix4x4f expected = current ? camera.GetWorldToCameraMatrix() : view;
        // With a current camera its world-to-camera matrix has to be on the device after the draw;
        // without one, the matrix set above.
        EXPECT_TRUE(CompareApproximately(device.GetViewMatrix(), expected, 1e-6f)) << current;
    }
    // The empty tag selects the first, two-pass sub-shader, so one node over two rounds gives 2 *
    // 2 = 4 draws. The round without a camera therefore draws as well.
    EXPECT_EQ(ReplacementDraws().size(), 4u);
}
} // namespace
