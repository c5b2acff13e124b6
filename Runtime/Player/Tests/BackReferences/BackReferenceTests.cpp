// Back references: slots and mutual links stay consistent through every removal, and
// announcing a change reaches each user once even when users unlink meanwhile.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Player/BackReferences.h"

using Strings = std::vector<std::string>;

namespace
{
class Environment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new Environment);

// Every entry's target points back at it: a slot at its list and position, a mutual
// counterpart at this list and this position.
void ExpectConsistent(const BackReferenceList& list)
{
    for (int32_t i = 0; i < list.GetCount(); ++i)
    {
        const BackReferenceList::Entry& entry = list.GetEntry(i);
        if (entry.backIndex == -1)
        {
            const auto* slot = static_cast<const BackReferenceSlot*>(entry.target);
            EXPECT_EQ(&list, slot->GetList()) << "slot entry " << i;
            EXPECT_EQ(i, slot->GetIndex()) << "slot entry " << i;
            continue;
        }
        const auto* other = static_cast<const BackReferenceList*>(entry.target);
        ASSERT_LT(entry.backIndex, other->GetCount()) << "mutual entry " << i;
        const BackReferenceList::Entry& counterpart = other->GetEntry(entry.backIndex);
        EXPECT_EQ(&list, counterpart.target) << "mutual entry " << i;
        EXPECT_EQ(i, counterpart.backIndex) << "mutual entry " << i;
    }
}

std::vector<const void*> Targets(const BackReferenceList& list)
{
    std::vector<const void*> targets;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        targets.push_back(list.GetEntry(i).target);
    return targets;
}

class BackReferenceTest : public testing::Test
{
protected:
    BackReferenceTest()
    {
        for (const char* name : {"A", "B", "C", "D"})
        {
            GameObject& gameObject = scene.CreateGameObject(name);
            users.push_back(&scene.AddTestComponent(gameObject));
            slots.push_back(std::make_unique<BackReferenceSlot>(users.back()));
        }
        SceneEvents().clear();
    }

    SceneBuilder scene;
    std::vector<TestComponent*> users;
    std::vector<std::unique_ptr<BackReferenceSlot>> slots;
    BackReferenceList asset{nullptr};
    BackReferenceList otherAsset{nullptr};
};

TEST_F(BackReferenceTest, RelinkingASlotMovesItAndRepairsTheMovedEntry)
{
    for (int i = 0; i < 3; ++i)
        slots[i]->LinkTo(asset);
    EXPECT_EQ(4, asset.GetCapacity());

    slots[0]->LinkTo(otherAsset);
    EXPECT_EQ((std::vector<const void*>{slots[2].get(), slots[1].get()}), Targets(asset));
    EXPECT_EQ(std::vector<const void*>{slots[0].get()}, Targets(otherAsset));
    ExpectConsistent(asset);
    ExpectConsistent(otherAsset);

    // The last entry goes without a repair.
    slots[1]->Clear();
    EXPECT_EQ(std::vector<const void*>{slots[2].get()}, Targets(asset));
    EXPECT_EQ(nullptr, slots[1]->GetList());
    EXPECT_EQ(-1, slots[1]->GetIndex());
    ExpectConsistent(asset);

    // Clearing the list cuts its slots loose and frees its storage.
    asset.Clear();
    EXPECT_EQ(0, asset.GetCount());
    EXPECT_EQ(0, asset.GetCapacity());
    EXPECT_EQ(nullptr, slots[2]->GetList());
    EXPECT_EQ(-1, slots[2]->GetIndex());
}

TEST_F(BackReferenceTest, MutualLinksStayConsistentThroughRemovalsAndClears)
{
    BackReferenceList controller{users[3]};
    BackReferenceList overrideController{users[2]};
    BackReferenceList::LinkMutual(asset, controller);
    slots[0]->LinkTo(asset);
    BackReferenceList::LinkMutual(asset, overrideController);
    BackReferenceList::LinkMutual(controller, overrideController);
    BackReferenceList::LinkMutual(overrideController, asset);
    for (const BackReferenceList* list : {&asset, &controller, &overrideController})
        ExpectConsistent(*list);

    // The slot's removal moves the last mutual link into its place and repairs the counterpart.
    slots[0]->Clear();
    EXPECT_EQ((std::vector<const void*>{&controller, &overrideController, &overrideController}),
              Targets(asset));
    for (const BackReferenceList* list : {&asset, &controller, &overrideController})
        ExpectConsistent(*list);

    controller.Clear();
    EXPECT_EQ((std::vector<const void*>{&overrideController, &overrideController}), Targets(asset));
    EXPECT_EQ((std::vector<const void*>{&asset, &asset}), Targets(overrideController));
    ExpectConsistent(asset);
    ExpectConsistent(overrideController);

    asset.Clear();
    EXPECT_EQ(0, overrideController.GetCount());
}

TEST_F(BackReferenceTest, NotifyUsersReachesEachUserOnceWhileReceiversUnlinkThemselves)
{
    for (int i = 0; i < 3; ++i)
        slots[i]->LinkTo(asset);
    BackReferenceList animator{users[3]};
    BackReferenceList::LinkMutual(asset, animator);
    // Each unlinks itself when told: the last entry, already told, moves into its place.
    users[1]->onMessage = [&](TestComponent&, const char*, int32_t) { slots[1]->Clear(); };
    users[2]->onMessage = [&](TestComponent&, const char*, int32_t) { slots[2]->Clear(); };

    asset.NotifyUsers(kOnLayersChanged);

    EXPECT_EQ(Strings({"OnLayersChanged D", "OnLayersChanged C", "OnLayersChanged B", "OnLayersChanged A"}),
              SceneEvents());
    EXPECT_EQ((std::vector<const void*>{slots[0].get(), &animator}), Targets(asset));
    ExpectConsistent(asset);
    ExpectConsistent(animator);
}
} // namespace
