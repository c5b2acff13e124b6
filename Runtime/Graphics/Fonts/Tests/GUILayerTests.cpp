// The GUI element registry and the GUI layer over a camera of an 800 x 600 window, with stand-in
// elements that record their draws and answer a fixed rectangle: when registration changes
// take effect, the draw order, the layer masks, the hit test's edges and ties, and the
// camera's call of its layer.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Fonts/GUILayer.h"
#include "Runtime/Graphics/Fonts/GUITexture.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
std::vector<int32_t>& Drawn()
{
    static std::vector<int32_t> s_Drawn;
    return s_Drawn;
}

// Installed in the place of the text element: draws are recorded by instance ID.
class StubElement : public GUIElement
{
public:
    explicit StubElement(MemoryLabel label) : GUIElement(label) {}
    void RenderGUIElement(const Rectf&) override { Drawn().push_back(GetInstanceID()); }
    Rectf GetScreenRect(const Rectf&) override { return m_Rect; }
    Rectf m_Rect{0, 0, 0, 0};
};

void InstallStubElement()
{
    InstallClassImplementation(ClassID::GUIText, LabelConstructedClass<StubElement>());
}

constexpr const EngineSubsystem* kLayerRows[] = {&kFontsSubsystem};

class GUILayerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartCameraDrawingScene(kLayerRows, &InstallStubElement, 800.0f, 600.0f);
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        // The texture elements' shared material, made on first use.
        dynamic_array<Object*> materials(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::Material, &materials, false);
        for (Object* material : materials)
            DeleteObject(material);
        CleanupGUITextureMaterial();
        DestroyBuiltinResourceTables();
        StopCameraDrawingScene();
    }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new GUILayerEnvironment);

class GUILayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameObject& cameraObject = m_Scene.CreateGameObject("camera");
        m_Camera = &m_Scene.AddComponent<Camera>(cameraObject, ClassID::Camera);
        m_Layer = &m_Scene.AddComponent<GUILayer>(cameraObject, ClassID::GUILayer);
        Drawn().clear();
    }
    void TearDown() override { Drawn().clear(); }

    StubElement& AddElement(Rectf rect = Rectf{100, 100, 50, 20}, float z = 0.0f)
    {
        GameObject& gameObject = m_Scene.CreateGameObject("element");
        gameObject.GetTransform()->SetLocalPosition(Vector3f(0, 0, z));
        auto& element = m_Scene.AddComponent<StubElement>(gameObject, ClassID::GUIText);
        element.m_Rect = rect;
        return element;
    }
    std::vector<int32_t> Draw()
    {
        Drawn().clear();
        m_Layer->Render();
        return Drawn();
    }
    int32_t HitID(float x, float y)
    {
        GUIElement* hit = m_Layer->HitTest(Vector2f(x, y));
        return hit != nullptr ? hit->GetInstanceID() : 0;
    }

    SceneBuilder m_Scene;
    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
};

TEST_F(GUILayerTest, TheLastChangeBeforeADrawWinsAndTakesEffectAtThatDraw)
{
    StubElement& toggledOn = AddElement();
    StubElement& toggledOff = AddElement();
    toggledOn.SetEnabled(false);
    toggledOn.SetEnabled(true);
    toggledOff.SetEnabled(true);
    toggledOff.SetEnabled(false);
    EXPECT_EQ(Draw(), std::vector<int32_t>{toggledOn.GetInstanceID()});

    // Disabled after a draw: still hit until the next draw. Enabled after a draw: drawn by
    // the next one, hit only after it.
    toggledOn.SetEnabled(false);
    toggledOff.SetEnabled(true);
    EXPECT_EQ(HitID(100, 100), toggledOn.GetInstanceID());
    EXPECT_EQ(Draw(), std::vector<int32_t>{toggledOff.GetInstanceID()});
    EXPECT_EQ(HitID(100, 100), toggledOff.GetInstanceID());
}

TEST_F(GUILayerTest, LargerLocalZDrawsLaterAndWinsTheHit)
{
    GameObject& parent = m_Scene.CreateGameObject("parent");
    parent.GetTransform()->SetPosition(Vector3f(0, 0, 10));
    StubElement& front = AddElement(Rectf{100, 100, 50, 20}, 2.0f);
    StubElement& back = AddElement(Rectf{100, 100, 50, 20}, 1.0f);
    // The parent's z would put the back one in front by world position.
    back.GetGameObject().GetTransform()->SetParent(parent.GetTransform(), kNoSetParentOption);
    back.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(0, 0, 1));
    EXPECT_EQ(Draw(), (std::vector<int32_t>{back.GetInstanceID(), front.GetInstanceID()}));
    EXPECT_EQ(HitID(120, 110), front.GetInstanceID());
}

TEST_F(GUILayerTest, EqualZDrawsInAscendingIDOrderAndTheSameOrderEveryFrame)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(AddElement().GetInstanceID());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(Draw(), ids);
    // Equal z under the point: the lowest ID.
    EXPECT_EQ(HitID(100, 100), ids.front());

    for (int i = 0; i < 35; ++i)
        AddElement();
    const std::vector<int32_t> first = Draw();
    EXPECT_EQ(first.size(), 40u);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Draw(), first);
}

TEST_F(GUILayerTest, LayersOutsideTheMaskAreNeitherDrawnNorHitAndLayerTwoIsNeverHit)
{
    StubElement& outside = AddElement();
    outside.GetGameObject().SetLayer(5);
    StubElement& ignoreRaycast = AddElement();
    ignoreRaycast.GetGameObject().SetLayer(2);
    m_Camera->SetCullingMask(~(1u << 5));
    EXPECT_EQ(Draw(), std::vector<int32_t>{ignoreRaycast.GetInstanceID()});
    EXPECT_EQ(HitID(100, 100), 0);
}

TEST_F(GUILayerTest, HitTestsTakeTheLeftAndBottomEdgesOnly)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kMinusInfinity = -std::numeric_limits<float>::infinity();
    struct Case
    {
        Rectf rect;
        float z;
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {{100, 100, 50, 20}, 0, 100, 100, true},
        {{100, 100, 50, 20}, 0, 149.5f, 119.5f, true},
        {{100, 100, 50, 20}, 0, 150, 110, false},
        {{100, 100, 50, 20}, 0, 120, 120, false},
        {{100, 100, 0, 20}, 0, 100, 100, false},
        {{100, 100, -5, 20}, 0, 98, 100, false},
        {{100, 100, 50, -5}, 0, 100, 98, false},
        {{0, 0, 800, 600}, 0, 800, 300, false},
        {{0, 0, 800, 600}, 0, 400, 600, false},
        {{100, 100, 50, 20}, kNaN, 100, 100, false},
        {{100, 100, 50, 20}, kMinusInfinity, 100, 100, false},
    };
    for (const Case& c : cases)
    {
        SceneBuilder scene;
        GameObject& gameObject = scene.CreateGameObject("element");
        gameObject.GetTransform()->SetLocalPosition(Vector3f(0, 0, c.z));
        auto& element = scene.AddComponent<StubElement>(gameObject, ClassID::GUIText);
        element.m_Rect = c.rect;
        Draw();
        EXPECT_EQ(HitID(c.x, c.y), c.hit ? element.GetInstanceID() : 0)
            << c.rect.x << ", " << c.rect.y << ", " << c.rect.width << ", " << c.rect.height << " z " << c.z
            << " at " << c.x << ", " << c.y;
        element.SetEnabled(false);
        Draw();
    }
}

// An ID that no longer resolves is skipped; a layer without a camera draws and hits nothing.
TEST_F(GUILayerTest, UnresolvedIDsAndALayerWithoutACameraAreHarmless)
{
    StubElement& element = AddElement();
    GetGUIElementRegistry()->QueueChange(true, -987654);
    EXPECT_EQ(Draw(), std::vector<int32_t>{element.GetInstanceID()});
    EXPECT_EQ(HitID(100, 100), element.GetInstanceID());
    GetGUIElementRegistry()->QueueChange(false, -987654);

    GameObject& bare = m_Scene.CreateGameObject("no camera");
    auto& layer = m_Scene.AddComponent<GUILayer>(bare, ClassID::GUILayer);
    Drawn().clear();
    layer.Render();
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(layer.HitTest(Vector2f(100, 100)), nullptr);
}

// The camera's render calls its enabled layer after the picture; a disabled layer is skipped.
TEST_F(GUILayerTest, TheCameraDrawsItsEnabledLayer)
{
    StubElement& element = AddElement();
    m_Camera->SetEnabled(true);
    for (const bool enabled : {true, false})
    {
        m_Layer->SetEnabled(enabled);
        Drawn().clear();
        RenderScreenCameras();
        EXPECT_EQ(Drawn(), enabled ? std::vector<int32_t>{element.GetInstanceID()} : std::vector<int32_t>{})
            << enabled;
    }
}
} // namespace

namespace
{
// The texture element's rectangle: world position and scale in viewport terms of the camera
// rectangle's size, plus the pixel inset, relative to the camera rectangle's origin.
TEST_F(GUILayerTest, ATextureElementsRectangleComesFromItsPlacementAndInset)
{
    struct Case
    {
        Vector3f position;
        Vector3f scale;
        Rectf inset;
        Rectf expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0}, {0, 0, 0}, {-32, -32, 64, 64}, {368, 268, 64, 64}},
        {{0, 0, 0}, {1, 1, 1}, {0, 0, 0, 0}, {-400, -300, 800, 600}},
    };
    for (const Case& c : cases)
    {
        SceneBuilder scene;
        GameObject& gameObject = scene.CreateGameObject("texture");
        gameObject.GetTransform()->SetPosition(c.position);
        gameObject.GetTransform()->SetLocalScale(c.scale);
        auto& element = scene.AddComponent<GUITexture>(gameObject, ClassID::GUITexture);
        element.SetPixelInset(c.inset);
        const Rectf r = element.GetScreenRect(Rectf{50, 60, 800, 600});
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        // Reset: the shader's identity colour, 128 in every byte once packed.
        EXPECT_EQ(ToColorRGBA32(element.GetColor()).rgba, 0x80808080u);
        // Without a texture it draws nothing but can still be hit.
        element.RenderGUIElement(Rectf{0, 0, 800, 600});
        EXPECT_EQ(element.GetPropertySheet(), nullptr);
    }
}
} // namespace
