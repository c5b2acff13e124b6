// Halos, lens flares and projectors made or destroyed by a camera's own "OnPreRender" and
// "OnPostRender": the render goes on and the managers hold exactly what is alive.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Graphics/Camera/Flare.h"
#include "Runtime/Graphics/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera/Halo.h"
#include "Runtime/Graphics/Camera/Projector.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"

namespace
{
// Counts entries marked used rather than the length of the list, because a freed slot stays in the
// list for the next flare to take.
size_t UsedFlareSlots()
{
    size_t used = 0;
    for (const FlareEntry& entry : GetFlareManager()->GetEntries())
        used += entry.used ? 1 : 0;
    return used;
}

// Matches by address, so a renderable queued twice gives 2 instead of merely passing as present.
size_t ListedRenderables(const Renderable& renderable)
{
    size_t listed = 0;
    for (const auto& queued : GetRenderManager()->GetRenderables())
        listed += queued.renderable == &renderable ? 1 : 0;
    return listed;
}

class EffectsReentryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The skip leaves out the test body, but TearDown still runs, so it has to cope with a
        // halo slot that was never filled.
        if (GetFlareManager() == nullptr)
            GTEST_SKIP() << "no flare manager in this process";
        SetManagerPtrInContext(kHaloManagerIndex, haloManager);
    }
    void TearDown() override
    {
        // The layer goes first, while the camera's scene still exists; the fixture's members are
        // destroyed only after TearDown.
        if (layer != nullptr)
            DestroyObjectChecked(layer);
        SetManagerPtrInContext(kHaloManagerIndex, nullptr);
    }
    // This body runs before the scene member is destroyed. By then TearDown has already taken the
    // halo manager out of the context.
    ~EffectsReentryTest() override { DeleteObject(haloManager); }

    // The class must derive from Behaviour, since the new component is enabled through that type.
    Component& Add(int32_t classID)
    {
        GameObject& gameObject = scene.CreateGameObject("Effect");
        gameObject.GetTransform()->SetPosition(Vector3f(0, 0, 10));
        auto& behaviour = scene.AddComponent<Behaviour>(gameObject, classID);
        behaviour.SetEnabled(true);
        return behaviour;
    }
    // Installs the action for a single cull and render. It runs each time the listener receives
    // the named message, compared by content and not by pointer.
    void RenderWith(const char* message, const std::function<void()>& action)
    {
        GetListener(camera).onMessage = [&](const char* sent)
        {
            if (std::string(sent) == message)
                action();
        };
        CullResults results;
        CullCamera(camera, results);
        RenderCamera(camera, results, kRenderFlagSetRenderTarget);
        // The callback refers to this call's parameters, so it must not outlive the call.
        GetListener(camera).onMessage = nullptr;
    }

    HaloManager* haloManager = static_cast<HaloManager*>(
        CreateObjectOfClass(ClassID::HaloManager, 0, kMemDefault, kCreateObjectDefault));
    // Declaration order matters from here on: the camera is made from the scene, and the layer
    // from the camera's game object.
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    FlareLayer* layer = &scene.AddComponent<FlareLayer>(camera.GetGameObject(), ClassID::FlareLayer);
};

TEST_F(EffectsReentryTest, EffectsMadeOrDestroyedFromTheRenderMessagesLeaveTheManagersConsistent)
{
    layer->SetEnabled(true);
    // The flare manager belongs to the process and may already hold slots, so later counts are
    // relative to this one. The halo manager is the fixture's own and can be checked exactly.
    const size_t flaresBefore = UsedFlareSlots();
    for (const char* message : {"OnPreRender", "OnPostRender"})
    {
        SCOPED_TRACE(message);
        Component* halo = nullptr;
        Component* lensFlare = nullptr;
        Component* projector = nullptr;
        RenderWith(message,
                   [&]
                   {
                       halo = &Add(ClassID::Halo);
                       lensFlare = &Add(ClassID::LensFlare);
                       projector = &Add(ClassID::Projector);
                   });
        // Pointers still null here mean the message never arrived; stopping avoids dereferencing
        // them below.
        ASSERT_TRUE(halo != nullptr && lensFlare != nullptr && projector != nullptr);
        EXPECT_EQ(haloManager->GetEntries().size(), 1u);
        EXPECT_EQ(UsedFlareSlots(), flaresBefore + 1);
        EXPECT_EQ(ListedRenderables(*static_cast<Projector*>(projector)), 1u);
        const Projector* projectorAddress = static_cast<Projector*>(projector);

        RenderWith(message,
                   [&]
                   {
                       // Only the components are destroyed; their game objects stay in the scene.
                       DestroyObjectChecked(halo);
                       DestroyObjectChecked(lensFlare);
                       DestroyObjectChecked(projector);
                   });
        EXPECT_TRUE(haloManager->GetEntries().empty());
        EXPECT_EQ(UsedFlareSlots(), flaresBefore);
        EXPECT_EQ(ListedRenderables(*projectorAddress), 0u);
    }
}
} // namespace
