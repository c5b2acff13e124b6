/*
 * Exercises a Camera component inside a live scene: defaults, serialized layout, projection
 * matrices, viewport mapping, render targets and copying. A new fixture per test adds one camera
 * to the managers, then the test changes it through setters and reads the outcome back through
 * getters or the render manager's camera lists. Pixel and aspect expectations rest on a 1024 x 768
 * window until a target texture takes its place. Three matrices matter throughout: the implicit
 * projection built from the fields, one set by hand, and the culling projection, which can differ
 * from the one used for drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// The scene must be declared before the camera: members are initialized in declaration order, and
// the camera's initializer calls into the scene. The test framework builds a new fixture for each
// test, so settings made in one never reach another.
class CameraTest : public testing::Test
{
protected:
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
};

// Hands the new object to the scene through Adopt, then gives it a size and nothing more. No
// surfaces are requested here; a test that needs surface handles has to call Create itself. Zero
// is accepted for both dimensions and serves as the empty-target case.
RenderTexture& CreateRenderTexture(SceneBuilder& scene, int32_t width, int32_t height)
{
    RenderTexture& texture = *static_cast<RenderTexture*>(
        CreateObjectOfClass(ClassID::RenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(texture);
    texture.SetWidth(width);
    texture.SetHeight(height);
    return texture;
}

// Walks the matrix as a flat array of 16, so a failure names the flat index and not a row and
// column. The tolerance is absolute, which suits projection terms of about 1 in size.
void ExpectMatrix(const Matrix4x4f& actual, const Matrix4x4f& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "element " << i;
}

TEST_F(CameraTest, ResetGivesTheDefaults)
{
    EXPECT_EQ(camera.GetClearFlags(), 1u);
    // Fractions such as 49/255 = 0.19215687 have no exact float form, so the colour is compared
    // within a few units in the last place, while values such as 1.0 and 60.0 are compared
    // exactly.
    EXPECT_FLOAT_EQ(camera.GetBackgroundColor().r, 0.19215687f);
    EXPECT_FLOAT_EQ(camera.GetBackgroundColor().g, 0.3019608f);
    EXPECT_FLOAT_EQ(camera.GetBackgroundColor().b, 0.4745098f);
    EXPECT_FLOAT_EQ(camera.GetBackgroundColor().a, 0.019607844f);
    const Rectf& rect = camera.GetNormalizedViewportRect();
    EXPECT_EQ(rect.x, 0.0f);
    EXPECT_EQ(rect.width, 1.0f);
    EXPECT_EQ(rect.height, 1.0f);
    EXPECT_EQ(camera.GetNear(), 0.3f);
    EXPECT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_EQ(camera.GetFieldOfView(), 60.0f);
    EXPECT_EQ(camera.GetOrthographicSize(), 5.0f);
    EXPECT_FALSE(camera.GetOrthographic());
    EXPECT_EQ(camera.GetDepth(), 0.0f);
    // -1 is also the lowest path that CheckConsistency leaves in place, so a freshly reset camera
    // is already in range.
    EXPECT_EQ(camera.GetRenderingPath(), -1);
    EXPECT_EQ(camera.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_TRUE(camera.GetOcclusionCulling());
    EXPECT_EQ(camera.GetStereoConvergence(), 10.0f);
    EXPECT_EQ(camera.GetStereoSeparation(), 0.022f);
    // Added to the managers on the 1024 x 768 window: the aspect comes from its viewport.
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1024.0f / 768.0f);
    EXPECT_TRUE(camera.IsValidToRender());
}

// The expected list has 19 names: two that come before the camera's own data, then its seventeen.
// The vectors are compared in order, so swapping two transfers fails just as a missing field does.
TEST_F(CameraTest, DescribesItsSeventeenFieldsAfterTheBehaviour)
{
    TypeTreeNode tree;
    GenerateTypeTree(camera, tree, kNoTransferInstructionFlags);
    EXPECT_EQ(tree.typeName, "Camera");
    EXPECT_EQ(tree.version, 2);
    std::vector<std::string> names;
    for (const TypeTreeNode& child : tree.children)
        names.push_back(child.fieldName.c_str());
    const std::vector<std::string> expected = {"m_GameObject",
                                               "m_Enabled",
                                               "m_ClearFlags",
                                               "m_BackGroundColor",
                                               "m_NormalizedViewPortRect",
                                               "near clip plane",
                                               "far clip plane",
                                               "field of view",
                                               "orthographic",
                                               "orthographic size",
                                               "m_Depth",
                                               "m_CullingMask",
                                               "m_RenderingPath",
                                               "m_TargetTexture",
                                               "m_TargetDisplay",
                                               "m_HDR",
                                               "m_OcclusionCulling",
                                               "m_StereoConvergence",
                                               "m_StereoSeparation"};
    EXPECT_EQ(names, expected);
    for (const char* name : {"m_ClearFlags", "m_BackGroundColor", "field of view"})
        EXPECT_EQ(FindTypeTreeNodeByPath(tree, name)->metaFlags & 0x800, 0x800) << name;
    // Both bools are followed by a float, orthographic size and m_StereoConvergence, so the stream
    // has to be realigned after them. Dropping the flag would shift each later field in the
    // serialized data.
    for (const char* name : {"orthographic", "m_OcclusionCulling"})
        EXPECT_NE(FindTypeTreeNodeByPath(tree, name)->metaFlags & kMetaAlignAfter, 0) << name;
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_TargetTexture")->typeName, "PPtr<RenderTexture>");
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_NormalizedViewPortRect")->version, 2);
    // The dotted path steps into a child node, so this holds only while the mask is written as a
    // struct with an m_Bits member and not as a bare integer.
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "m_CullingMask.m_Bits"), nullptr);
    // Data saved under the former field name can only be matched to the present one while this
    // rename stays registered.
    const auto oldNames = GetRenamedFieldOldNames("Camera", "orthographic");
    EXPECT_NE(std::find(oldNames.begin(), oldNames.end(), "is ortho graphic"), oldNames.end());
}

TEST_F(CameraTest, BuildsItsImplicitProjections)
{
    // With the default 60 degree field of view, element (1,1) is cot(30) = 1.7320508 and (0,0) is
    // that over the aspect, 1.2990381. Planes 0.3 and 1000 give -(1000.3 / 999.7) = -1.0006002 and
    // -(2 x 1000 x 0.3) / 999.7 = -0.6001801 in the depth row.
    camera.SetAspect(4.0f / 3.0f);
    const Matrix4x4f& perspective = camera.GetProjectionMatrix();
    EXPECT_NEAR(perspective.Get(0, 0), 1.2990381f, 1e-6f);
    EXPECT_NEAR(perspective.Get(1, 1), 1.7320508f, 1e-6f);
    EXPECT_NEAR(perspective.Get(2, 2), -1.0006002f, 1e-6f);
    EXPECT_NEAR(perspective.Get(2, 3), -0.6001801f, 1e-6f);
    // The bottom row copies -z into w, which produces the perspective divide; the orthographic
    // matrix below has 1 in the corner instead and leaves w constant.
    EXPECT_EQ(perspective.Get(3, 2), -1.0f);
    EXPECT_EQ(perspective.Get(3, 3), 0.0f);

    // The half height is now the orthographic size, 5, so (1,1) is 1/5 = 0.2 and (0,0) is 1/(5 x
    // 2) = 0.1. Depth becomes linear: -2 / 999.7 = -0.0020006, with the offset -1.0006002.
    camera.SetOrthographic(true);
    camera.SetAspect(2.0f);
    const Matrix4x4f& orthographic = camera.GetProjectionMatrix();
    EXPECT_NEAR(orthographic.Get(0, 0), 0.1f, 1e-6f);
    EXPECT_NEAR(orthographic.Get(1, 1), 0.2f, 1e-6f);
    EXPECT_NEAR(orthographic.Get(2, 2), -0.0020006f, 1e-6f);
    EXPECT_NEAR(orthographic.Get(2, 3), -1.0006002f, 1e-6f);
    EXPECT_EQ(orthographic.Get(3, 3), 1.0f);
}

TEST_F(CameraTest, AnObliqueProjectionLeavesTheCullingProjectionAtTheLastImplicitOne)
{
    camera.SetAspect(1.0f);
    // Held by value, so this stays the projection from before the change even if the camera
    // rebuilds its own matrix.
    Matrix4x4f implicit = camera.GetCullingProjection(camera.GetNear());
    Matrix4x4f oblique = camera.GetProjectionMatrix();
    // An x term in the depth row tilts the near and far planes, which makes the projection
    // oblique. Culling must not follow the tilt, so it keeps the last matrix built from the
    // fields.
    oblique.Get(2, 0) = 0.1f;
    camera.SetProjectionMatrix(oblique);
    EXPECT_FALSE(camera.IsProjectionImplicit());
    ExpectMatrix(camera.GetProjectionMatrix(), oblique);
    ExpectMatrix(camera.GetCullingProjection(camera.GetNear()), implicit);

    camera.ResetProjectionMatrix();
    EXPECT_TRUE(camera.IsProjectionImplicit());
    // Changing a field after the reset shows that both matrices are derived from the fields again:
    // cot(45) = 1, where the old 60 degrees would give 1.732.
    camera.SetFieldOfView(90.0f);
    ExpectMatrix(camera.GetProjectionMatrix(), camera.GetCullingProjection(camera.GetNear()));
    EXPECT_NEAR(camera.GetProjectionMatrix().Get(1, 1), 1.0f, 1e-6f);
}

TEST_F(CameraTest, AProjectionSetByHandGivesItsOwnPlanesAndCullingProjection)
{
    Matrix4x4f symmetric;
    // Near and far can be solved from the depth row: (2,2) = -52/48 = -1.08333 and (2,3) = -200/48
    // = -4.16667, so near = -4.16667 / -2.08333 = 2 and far = -4.16667 / -0.08333 = 50. The
    // divisor for far is close to zero and magnifies rounding, hence its looser tolerance.
    symmetric.SetPerspective(60.0f, 1.5f, 2.0f, 50.0f);
    camera.SetProjectionMatrix(symmetric);
    EXPECT_NEAR(camera.GetProjectionNear(), 2.0f, 1e-4f);
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);
    // Derived for the camera's own near plane, the stored projection comes back.
    camera.SetNear(2.0f);
    camera.SetFar(50.0f);
    ExpectMatrix(camera.GetCullingProjection(2.0f), symmetric);

    // An off-centre frustum has terms off the diagonal: the fields are the planes.
    Matrix4x4f offCentre;
    offCentre.SetFrustum(-1.0f, 3.0f, 1.0f, -1.0f, 2.0f, 50.0f);
    // The fields go back to 0.3 and 1000 so that the answer shows its source: 2 and 50 would have
    // come from the matrix.
    camera.SetNear(0.3f);
    camera.SetFar(1000.0f);
    camera.SetProjectionMatrix(offCentre);
    EXPECT_EQ(camera.GetProjectionNear(), 0.3f);
    EXPECT_EQ(camera.GetProjectionFar(), 1000.0f);
}

TEST_F(CameraTest, MapsItsNormalizedRectOntoTheTarget)
{
    // The rect reaches past the target and is clipped to it: x starts at 0.5 x 1024 = 512 and
    // would end at 1536, but stops at 1024, leaving 512. Vertically 384 pixels of 768 remain in
    // the same way.
    camera.SetNormalizedViewportRect(Rectf{0.5f, 0.5f, 1.0f, 1.0f});
    const Rectf pixels = camera.GetScreenViewportRect();
    EXPECT_EQ(pixels.x, 512.0f);
    EXPECT_EQ(pixels.y, 384.0f);
    EXPECT_EQ(pixels.width, 512.0f);
    EXPECT_EQ(pixels.height, 384.0f);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 4.0f / 3.0f);

    // The inverse mapping divides by the target size: 256 / 1024 = 0.25 and 384 / 768 = 0.5. Only
    // the normalized form is read back here.
    camera.SetScreenViewportRect(Rectf{256.0f, 0.0f, 512.0f, 384.0f});
    EXPECT_EQ(camera.GetNormalizedViewportRect().x, 0.25f);
    EXPECT_EQ(camera.GetNormalizedViewportRect().height, 0.5f);

    // A target of no size: no rect.
    RenderTexture& empty = CreateRenderTexture(scene, 0, 0);
    camera.SetTargetTexture(&empty);
    camera.SetScreenViewportRect(Rectf{10.0f, 10.0f, 20.0f, 20.0f});
    // Dividing by a zero size would give infinities or NaN. A sum of exactly zero rules both out,
    // since NaN equals nothing, and the aspect falls back to 1.
    const Rectf& normalized = camera.GetNormalizedViewportRect();
    EXPECT_EQ(normalized.x + normalized.y + normalized.width + normalized.height, 0.0f);
    EXPECT_EQ(camera.GetAspect(), 1.0f);
}

TEST_F(CameraTest, RefusesToRenderWithDegenerateViews)
{
    struct Case
    {
        const char* name;
        Rectf rect;
        float nearPlane, farPlane, fieldOfView;
        bool orthographic;
        bool valid;
    };
    // Most rows spoil one condition of an otherwise valid view. Widths 1e-5 and 2e-5 bracket the
    // smallest accepted one; x = 1 and x + width = 0 lie wholly outside the target, touching only
    // its edge. The last row is valid because a parallel projection may begin behind the camera,
    // while a perspective one needs a positive near plane.
    const Case cases[] = {
        {"width 1e-5", {0, 0, 1e-5f, 1}, 0.3f, 1000, 60, false, false},
        {"width 2e-5", {0, 0, 2e-5f, 1}, 0.3f, 1000, 60, false, true},
        {"x = 1", {1, 0, 1, 1}, 0.3f, 1000, 60, false, false},
        {"x + width = 0", {-1, 0, 1, 1}, 0.3f, 1000, 60, false, false},
        {"near = far", {0, 0, 1, 1}, 5, 5, 60, false, false},
        {"perspective near 0", {0, 0, 1, 1}, 0, 1000, 60, false, false},
        {"fov 1e-7", {0, 0, 1, 1}, 0.3f, 1000, 1e-7f, false, false},
        {"ortho near -5", {0, 0, 1, 1}, -5, 1000, 60, true, true},
    };
    for (const Case& c : cases)
    {
        // One camera serves all rows, so each pass sets every property a row can vary; otherwise a
        // bad value would carry over into the next row.
        camera.SetNormalizedViewportRect(c.rect);
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.SetFieldOfView(c.fieldOfView);
        camera.SetOrthographic(c.orthographic);
        EXPECT_EQ(camera.IsValidToRender(), c.valid) << c.name;
    }
}

TEST_F(CameraTest, CheckConsistencyBringsPlanesAndPathIntoRange)
{
    struct Case
    {
        float nearPlane, farPlane;
        int32_t path;
        bool orthographic;
        float expectedNear, expectedFar;
        int32_t expectedPath;
    };
    // Near is corrected before far. In the second row near 0 becomes 0.01, and far 0.005 is then
    // raised to 0.02, just past the corrected near plane. Paths are clamped at both ends, 7 to 2
    // and -3 to -1. The orthographic row keeps its negative near plane.
    const Case cases[] = {
        {0.0f, 1000.0f, 7, false, 0.01f, 1000.0f, 2},
        {0.0f, 0.005f, -3, false, 0.01f, 0.02f, -1},
        {-5.0f, 10.0f, 1, true, -5.0f, 10.0f, 1},
    };
    for (const Case& c : cases)
    {
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.SetRenderingPath(c.path);
        // The projection type has to be set before the check, because the lower limit on near
        // applies to the perspective rows only.
        camera.SetOrthographic(c.orthographic);
        camera.CheckConsistency();
        EXPECT_FLOAT_EQ(camera.GetNear(), c.expectedNear);
        EXPECT_FLOAT_EQ(camera.GetFar(), c.expectedFar);
        EXPECT_EQ(camera.GetRenderingPath(), c.expectedPath);
    }
}

TEST_F(CameraTest, ATargetTextureMovesTheCameraOffscreen)
{
    const int32_t id = camera.GetInstanceID();
    RenderManager& manager = *GetRenderManager();
    RenderTexture& texture = CreateRenderTexture(scene, 64, 32);
    camera.SetTargetTexture(&texture);
    // The manager's lists hold instance IDs. Counting to exactly 1 and 0 catches a camera
    // registered twice as well as one left behind in the old list.
    EXPECT_EQ(std::count(manager.GetOffscreenCameras().begin(), manager.GetOffscreenCameras().end(), id), 1);
    EXPECT_EQ(std::count(manager.GetScreenCameras().begin(), manager.GetScreenCameras().end(), id), 0);
    EXPECT_EQ(camera.GetScreenViewportRect().width, 64.0f);
    // The aspect follows the new target at the next re-aspect.
    EXPECT_FLOAT_EQ(camera.GetAspect(), 4.0f / 3.0f);
    // The viewport switched to the texture at once, but the aspect is a stored value: it stays 4/3
    // until this call recomputes it as 64 / 32 = 2.
    camera.ResetAspect();
    EXPECT_EQ(camera.GetAspect(), 2.0f);
    camera.SetTargetTexture(nullptr);
    EXPECT_EQ(std::count(manager.GetScreenCameras().begin(), manager.GetScreenCameras().end(), id), 1);
    EXPECT_EQ(camera.GetTargetColorBuffer(0), GetGfxDevice()->GetBackBufferColorSurface());
}

TEST_F(CameraTest, SetTargetBuffersRefusesMixedOrMismatchedBuffers)
{
    RenderTexture& texture = CreateRenderTexture(scene, 64, 64);
    RenderTexture& other = CreateRenderTexture(scene, 32, 64);
    // The texture's surfaces, made on the null device with render textures allowed.
    GraphicsCaps& caps = GetGraphicsCaps();
    // The caps reference leads to shared global state, so a copy is kept and put back straight
    // after Create, the one call that needs the altered values. The surfaces remain usable
    // afterwards.
    const GraphicsCaps savedCaps = caps;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    ASSERT_TRUE(texture.Create());
    caps = savedCaps;
    const RenderSurfaceHandle colorSurface = texture.GetColorSurface();
    const RenderSurfaceHandle depthSurface = texture.GetDepthSurface();
    // A default-constructed buffer belongs to no texture and stands for the screen.
    const CameraRenderBuffer screen;
    const CameraRenderBuffer fromTexture{texture.GetInstanceID(), colorSurface};
    const CameraRenderBuffer textureDepth{texture.GetInstanceID(), depthSurface};
    // This texture is never created, so its surface is null; its 32 x 64 size against 64 x 64 is
    // what the mismatch rows rely on.
    const CameraRenderBuffer fromOther{other.GetInstanceID(), nullptr};
    struct Case
    {
        std::vector<CameraRenderBuffer> colors;
        CameraRenderBuffer depth;
        const char* error;
    };
    const Case cases[] = {
        {{fromTexture, screen},
         fromTexture,
         "You're trying to mix color buffers from RenderTexture and from screen."},
        {{fromTexture},
         screen,
         "You're trying to mix color and depth buffers from RenderTexture and from screen."},
        {{fromTexture, fromOther},
         fromTexture,
         "Camera.SetTargetBuffers can only accept RenderBuffers with same size."},
        {{fromTexture}, fromOther, "Camera.SetTargetBuffers can only accept RenderBuffers with same size."},
    };
    for (const Case& c : cases)
    {
        // A new capture per row starts the count at zero, so two rows that expect the same text
        // don't add up.
        LogCapture log;
        camera.SetTargetBuffers(static_cast<int32_t>(c.colors.size()), c.colors.data(), c.depth);
        EXPECT_EQ(log.Count(c.error), 1) << c.error;
        // A refused call leaves the camera as it was: no texture, shown as 0, and the single
        // screen colour buffer.
        EXPECT_EQ(camera.GetTargetBuffersTexture(), 0);
        EXPECT_EQ(camera.GetTargetColorBufferCount(), 1);
    }
    camera.SetTargetBuffers(1, &fromTexture, textureDepth);
    EXPECT_EQ(camera.GetTargetBuffersTexture(), texture.GetInstanceID());
    EXPECT_EQ(camera.GetTargetColorBuffer(0), colorSurface);
    EXPECT_EQ(camera.GetTargetDepthBuffer(), depthSurface);
    EXPECT_EQ(camera.GetScreenViewportRect().width, 64.0f);
}

TEST_F(CameraTest, ACameraForASecondDisplayDisablesItselfOnOneDisplay)
{
    GameObject& gameObject = scene.CreateGameObject("Second display");
    Camera& second = scene.AddComponent<Camera>(gameObject, ClassID::Camera);
    // The display index counts from zero, so 1 is the second. The camera is disabled while the
    // index changes, so the decision falls in SetEnabled(true), which has to end with the camera
    // disabled again and in no screen list.
    second.SetEnabled(false);
    second.SetTargetDisplay(1);
    second.SetEnabled(true);
    EXPECT_FALSE(second.GetEnabled());
    const auto& cameras = GetRenderManager()->GetScreenCameras();
    EXPECT_EQ(std::count(cameras.begin(), cameras.end(), second.GetInstanceID()), 0);
}

TEST_F(CameraTest, CopyFromTakesTheProjectionButNotTheCullingProjectionOrHDR)
{
    Camera& source = scene.AddCamera("Source", 3.0f);
    source.SetFieldOfView(30.0f);
    source.SetHDR(true);
    Matrix4x4f custom;
    // Field of view, aspect and planes all differ from the camera's own matrix below, so the later
    // comparisons can tell which projection was copied and which was kept.
    custom.SetPerspective(45.0f, 2.0f, 1.0f, 10.0f);
    source.SetProjectionMatrix(custom);
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    Matrix4x4f own;
    own.SetPerspective(80.0f, 1.0f, 0.3f, 1000.0f);
    camera.SetProjectionMatrix(own);
    // Setting the projection by hand also set the culling projection. This copy records it before
    // CopyFrom; source and destination share the default planes 0.3 and 1000, so the plane fields
    // don't disturb the comparison afterwards.
    const Matrix4x4f ownCulling = camera.GetCullingProjection(camera.GetNear());

    camera.CopyFrom(source);
    EXPECT_EQ(camera.GetFieldOfView(), 30.0f);
    EXPECT_EQ(camera.GetDepth(), 3.0f);
    EXPECT_FALSE(camera.IsProjectionImplicit());
    ExpectMatrix(camera.GetProjectionMatrix(), custom);
    ExpectMatrix(camera.GetCullingProjection(camera.GetNear()), ownCulling);
    EXPECT_FALSE(camera.GetHDR());
    // The position comes over as well, so CopyFrom reaches past the component to the transform.
    EXPECT_EQ(camera.GetPosition().y, 2.0f);
}
} // namespace
