/*
 * Tests the render manager's camera lists and the offscreen and screen walks over them, often by
 * letting a camera's callback change the lists in the middle of a walk. Cameras report to a shared
 * message log, and a simulated frame clears it, runs the offscreen walk and then the screen walk,
 * and returns what was logged. A list being walked keeps its entries until the walk ends; pending
 * changes are applied then. Other tests cover aspect ratios, the order of renderables, list
 * entries that leave while being called, and frames that must not allocate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"

namespace
{
class RenderManagerTest : public testing::Test
{
protected:
    // The log is shared by the tests, so messages left by an earlier one have to go first.
    RenderManagerTest() { CameraMessages().clear(); }

    // The messages of one frame's walks.
    std::vector<std::string> RenderFrame()
    {
        // Without this the result would also hold earlier frames. The messages are returned as a
        // copy, so a later frame does not alter a result a test has kept.
        CameraMessages().clear();
        RenderOffscreenCameras();
        RenderScreenCameras();
        return CameraMessages();
    }
    // The lists hold instance IDs, so 0 means the camera is not listed and 2 or more that it was
    // entered twice. The camera's ID is read here, so it must not have been destroyed.
    static size_t CountIn(const RenderManager::CameraList& list, const Camera& camera)
    {
        return static_cast<size_t>(std::count(list.begin(), list.end(), camera.GetInstanceID()));
    }
    // The texture is handed to the fixture's scene, so it outlasts a camera of a test's local
    // scene that uses it as its target.
    RenderTexture& CreateTexture()
    {
        RenderTexture& texture = *static_cast<RenderTexture*>(
            CreateObjectOfClass(ClassID::RenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(texture);
        return texture;
    }

    RenderManager& manager = *GetRenderManager();
    CameraSceneBuilder scene;
};

// B has the lowest depth and goes first; A and C tie at 0 and keep the order in which they were
// added. A camera goes through its three messages before the next one begins.
TEST_F(RenderManagerTest, RendersByAscendingDepthInOrderOfAddition)
{
    scene.AddCamera("A", 0.0f);
    scene.AddCamera("B", -1.0f);
    scene.AddCamera("C", 0.0f);
    const std::vector<std::string> expected = {"OnPreCull B", "OnPreRender B", "OnPostRender B",
                                               "OnPreCull A", "OnPreRender A", "OnPostRender A",
                                               "OnPreCull C", "OnPreRender C", "OnPostRender C"};
    EXPECT_EQ(RenderFrame(), expected);
}

// No walk is running here, so the change shows without rendering a frame: A goes from 0 to 5 and
// lands behind B at 1.
TEST_F(RenderManagerTest, SetDepthReinsertsAtOnce)
{
    Camera& a = scene.AddCamera("A", 0.0f);
    Camera& b = scene.AddCamera("B", 1.0f);
    a.SetDepth(5.0f);
    ASSERT_EQ(manager.GetScreenCameras().size(), 2u);
    EXPECT_EQ(manager.GetScreenCameras()[0], b.GetInstanceID());
    EXPECT_EQ(manager.GetScreenCameras()[1], a.GetInstanceID());
}

// The camera switches itself off while culling, so neither OnPreRender nor OnPostRender may
// follow, and its entry is gone once the frame is over.
TEST_F(RenderManagerTest, ACameraDisabledInOnPreCullIsCulledButNotDrawn)
{
    Camera& a = scene.AddCamera("A");
    GetListener(a).onMessage = [&](const char* message)
    {
        if (std::string(message) == "OnPreCull")
            a.SetEnabled(false);
    };
    EXPECT_EQ(RenderFrame(), std::vector<std::string>{"OnPreCull A"});
    EXPECT_EQ(CountIn(manager.GetScreenCameras(), a), 0u);
}

TEST_F(RenderManagerTest, DestroyingTheRenderingCameraMovesTheCurrentCameraAtOnce)
{
    Camera& first = scene.AddCamera("First", -1.0f);
    Camera& doomed = scene.AddCamera("Doomed", 0.0f);
    // Both IDs are saved up front because the doomed camera cannot be asked for its own once it is
    // destroyed.
    const int32_t firstID = first.GetInstanceID();
    const int32_t doomedID = doomed.GetInstanceID();
    int32_t currentInCallback = 0;
    size_t entriesInCallback = 0;
    GetListener(doomed).onMessage = [&](const char* message)
    {
        // Waits for OnPreRender, when the camera is past culling and is the one being rendered.
        if (std::string(message) != "OnPreRender")
            return;
        DestroyObjectChecked(&doomed);
        currentInCallback = manager.GetCurrentCamera();
        // Still 2: the walk is running, so the destroyed camera's entry stays until it ends. The
        // current camera, by contrast, has already moved to the first one.
        entriesInCallback = manager.GetScreenCameras().size();
    };
    RenderFrame();
    EXPECT_EQ(currentInCallback, firstID);
    EXPECT_EQ(entriesInCallback, 2u);
    ASSERT_EQ(manager.GetScreenCameras().size(), 1u);
    EXPECT_EQ(manager.GetScreenCameras()[0], firstID);
    EXPECT_NE(manager.GetCurrentCamera(), doomedID);
}

TEST_F(RenderManagerTest, ChangesDuringAWalkTakeEffectAfterIt)
{
    Camera& a = scene.AddCamera("A", 0.0f);
    Camera& b = scene.AddCamera("B", 1.0f);
    // Switched off, so not registered; its enabled flag keeps the walks from drawing it.
    Camera& late = scene.AddComponent<Camera>(scene.CreateGameObject("Late"), ClassID::Camera);
    late.SetEnabled(false);
    RenderTexture& texture = CreateTexture();
    // Hooked to B, the second to draw. A has depth 0 and has rendered by then, so the first frame
    // still begins with A although A changes lists during it.
    GetListener(b).onMessage = [&](const char* message)
    {
        if (std::string(message) != "OnPreCull")
            return;
        // Added twice, one entry; A moves offscreen, the list walked stays as it is.
        manager.AddCamera(late);
        manager.AddCamera(late);
        a.SetTargetTexture(&texture);
        EXPECT_EQ(CountIn(manager.GetScreenCameras(), a), 1u);
        EXPECT_EQ(CountIn(manager.GetScreenCameras(), late), 0u);
    };
    // Inside the callback the old lists are seen; after the frame both changes have been applied,
    // with a single entry for the camera added twice.
    const std::vector<std::string> first = RenderFrame();
    EXPECT_EQ(first.front(), "OnPreCull A");
    EXPECT_EQ(CountIn(manager.GetScreenCameras(), late), 1u);
    EXPECT_EQ(CountIn(manager.GetScreenCameras(), a), 0u);
    EXPECT_EQ(CountIn(manager.GetOffscreenCameras(), a), 1u);

    // Otherwise the second frame would make the same changes again.
    GetListener(b).onMessage = nullptr;
    const std::vector<std::string> second = RenderFrame();
    // A renders into its texture first, from the offscreen walk.
    EXPECT_EQ(second.front(), "OnPreCull A");
    EXPECT_EQ(second.back(), "OnPostRender B");
    // Registered by hand, so it leaves by hand.
    manager.RemoveCamera(late);
}

// For each camera the last call wins. B is removed and then added, so it ends with one entry; A is
// added while already listed and then removed, so it ends with none, and the earlier addition must
// not bring it back.
TEST_F(RenderManagerTest, RemovalsWithinAWalkGoBeforeAdditions)
{
    Camera& a = scene.AddCamera("A", 0.0f);
    Camera& b = scene.AddCamera("B", 1.0f);
    GetListener(a).onMessage = [&](const char* message)
    {
        if (std::string(message) != "OnPreCull")
            return;
        // B leaves and comes back; A leaves for good.
        manager.RemoveCamera(b);
        manager.AddCamera(b);
        manager.AddCamera(a);
        manager.RemoveCamera(a);
    };
    RenderFrame();
    EXPECT_EQ(CountIn(manager.GetScreenCameras(), a), 0u);
    EXPECT_EQ(CountIn(manager.GetScreenCameras(), b), 1u);
}

TEST_F(RenderManagerTest, TheWindowRectReaspectsImplicitScreenCamerasOnly)
{
    // This camera never gets an aspect of its own, so it follows the window: 400 / 100 = 4.
    Camera& implicit = scene.AddCamera("Implicit");
    Camera& fixed = scene.AddCamera("Fixed");
    fixed.SetAspect(3.0f);
    Camera& offscreen = scene.AddCamera("Offscreen");
    RenderTexture& texture = CreateTexture();
    offscreen.SetTargetTexture(&texture);
    offscreen.SetAspect(7.0f);
    // Drops the 7 set above, so the camera is implicit again. Only its target texture now sets it
    // apart from the first camera, which shows that being implicit is not enough to follow the
    // window.
    offscreen.ResetAspect();
    const float offscreenAspect = offscreen.GetAspect();

    manager.SetWindowRect(Rectf{0.0f, 0.0f, 400.0f, 100.0f});
    EXPECT_EQ(implicit.GetAspect(), 4.0f);
    EXPECT_EQ(fixed.GetAspect(), 3.0f);
    EXPECT_EQ(offscreen.GetAspect(), offscreenAspect);
    // The manager does not belong to the fixture, so the narrow rect must not stay behind for the
    // tests that follow.
    manager.SetWindowRect(Rectf{0.0f, 0.0f, 1024.0f, 768.0f});
}

// An entry that counts its calls and can run a hook from inside one. Its node points back to it,
// so the entry has to keep its address while it is listed.
struct Listed
{
    void Call()
    {
        // Counted before the hook runs, so an entry that unlinks itself still shows its call.
        ++calls;
        if (onCall)
            onCall();
    }
    int calls = 0;
    std::function<void()> onCall;
    ListNode<Listed> node{this};
};

// Removing the entry being called must not lose the walk's place, and an entry removed before its
// turn must not be called. The calls are therefore 1, 1, 1 and 0, and the first and third entries
// stay listed.
TEST(RenderObjectList, EachBehaviourIsCalledOnceWhileOthersLeave)
{
    Listed listed[4];
    IntrusiveList<Listed> list;
    for (Listed& entry : listed)
        list.push_back(entry.node);
    // The second leaves during its own call, the third takes the fourth with it.
    listed[1].onCall = [&] { listed[1].node.RemoveFromList(); };
    listed[2].onCall = [&] { listed[3].node.RemoveFromList(); };
    CallEachListed<Listed, &Listed::Call>(list);
    EXPECT_EQ(listed[0].calls, 1);
    EXPECT_EQ(listed[1].calls, 1);
    EXPECT_EQ(listed[2].calls, 1);
    EXPECT_EQ(listed[3].calls, 0);
    std::vector<Listed*> left;
    for (ListNode<Listed>* node = list.begin(); node != list.end(); node = node->GetNext())
        left.push_back(node->GetOwner());
    EXPECT_EQ(left, (std::vector<Listed*>{&listed[0], &listed[2]}));
}

TEST_F(RenderManagerTest, OrdersRenderablesByQueueAndInsertion)
{
    struct TestRenderable : Renderable
    {
        void RenderRenderable(const RenderableContext&) override {}
    } first, second, third;
    // Sorted by queue, the four entries are second (2501), first (3000), third (3000) and second
    // again (4000). First and third tie and keep their order of addition, so they sit at 1 and 2.
    manager.AddCameraRenderable(first, 3000);
    manager.AddCameraRenderable(second, 2501);
    manager.AddCameraRenderable(third, 3000);
    manager.AddCameraRenderable(second, 4000);
    ASSERT_EQ(manager.GetRenderables().size(), 4u);
    EXPECT_EQ(manager.GetRenderables()[1].renderable, &first);
    EXPECT_EQ(manager.GetRenderables()[2].renderable, &third);
    // One call takes out both entries of this object, at 2501 and 4000. First goes next, and
    // removing it a second time changes nothing, which leaves one entry.
    manager.RemoveCameraRenderable(second);
    manager.RemoveCameraRenderable(first);
    manager.RemoveCameraRenderable(first);
    ASSERT_EQ(manager.GetRenderables().size(), 1u);
    // The manager holds pointers to these local objects, so the last one has to leave before the
    // test returns.
    manager.RemoveCameraRenderable(third);
}

// Each walk, each change a script can make to another camera from inside a render.
TEST_F(RenderManagerTest, CallbacksChangingCamerasInEitherWalkKeepTheListsWhole)
{
    enum Change
    {
        kEnable,
        kDisable,
        kDestroy,
        kCreate
    };
    for (const bool offscreenWalk : {true, false})
    {
        for (const Change change : {kEnable, kDisable, kDestroy, kCreate})
        {
            // Each of the eight rounds has its own scene, so the counts below are not mixed up
            // with cameras of the round before.
            CameraSceneBuilder local;
            Camera& actor = local.AddCamera("Actor", 0.0f);
            Camera& other = local.AddCamera("Other", 1.0f);
            // With a target the actor is walked offscreen and the change touches the list not
            // being walked. Without one, both cameras are in the screen list under way.
            if (offscreenWalk)
                actor.SetTargetTexture(&CreateTexture());
            if (change == kEnable)
                other.SetEnabled(false);
            Camera* created = nullptr;
            GetListener(actor).onMessage = [&](const char* message)
            {
                if (std::string(message) != "OnPreRender")
                    return;
                if (change == kEnable)
                    other.SetEnabled(true);
                else if (change == kDisable)
                    other.SetEnabled(false);
                else if (change == kDestroy)
                    DestroyObjectChecked(&other);
                else
                    created = &local.AddCamera("Created", 2.0f);
            };
            RenderFrame();
            // The frame at the end of the round must not repeat the change; a second destroy would
            // reach for a camera that is gone.
            GetListener(actor).onMessage = nullptr;
            // Enabling, or creating a third camera, leaves the other camera listed once; disabling
            // or destroying it leaves no entry.
            size_t expected = change == kDisable || change == kDestroy ? 0u : 1u;
            if (change != kDestroy)
            {
                EXPECT_EQ(CountIn(manager.GetScreenCameras(), other), expected) << offscreenWalk << change;
            }
            else
            {
                // The destroyed camera has no ID to look for, so the size is checked instead: the
                // actor alone remains, and it is in the screen list only if it has no target.
                EXPECT_EQ(manager.GetScreenCameras().size(), offscreenWalk ? 0u : 1u);
            }
            if (created != nullptr)
            {
                EXPECT_EQ(CountIn(manager.GetScreenCameras(), *created), 1u) << offscreenWalk;
            }
            // Nothing is left pending: another frame renders the lists as they are.
            RenderFrame();
        }
    }
}

TEST_F(RenderManagerTest, TheWalksOfAnEmptyFrameAllocateNothing)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "allocation counting is not available";
    // A leftover camera would turn this into a test of rendering, so the list has to be empty
    // first.
    ASSERT_TRUE(manager.GetScreenCameras().empty());
    // An uncounted round, so that anything set up on first use is not charged to the walks
    // measured below.
    RenderOffscreenCameras();
    RenderScreenCameras();
    const uint64_t before = GetAllocationCount();
    RenderOffscreenCameras();
    RenderScreenCameras();
    EXPECT_EQ(GetAllocationCount(), before);
}
// A steady frame over a camera and visible renderers: the walk culls into the storage of
// the frames before and the render loop keeps its lists, so nothing is allocated.
TEST_F(RenderManagerTest, ASteadyFrameOfACameraAndRenderersAllocatesNothing)
{
    scene.AddCamera("Cam");
    for (const float x : {-1.0f, 0.0f, 1.0f})
        scene.AddRenderer("Box", Vector3f(x, 0.0f, 5.0f));
    // Two frames let the lists and buffers grow to the size this scene needs before counting
    // begins.
    for (int frame = 0; frame < 2; ++frame)
        RenderFrame();
    // The engine's own allocations: the test's message log allocates through the C heap.
    const uint64_t before = GetLabelledAllocationCount();
    // The walks are called directly, which keeps the helper's clearing and copying of the log out
    // of the measured stretch.
    RenderOffscreenCameras();
    RenderScreenCameras();
    EXPECT_EQ(GetLabelledAllocationCount(), before);
}
} // namespace
