/*
 * Checks how managers get their names and how the global manager context lets go of destroyed
 * ones. A small template turns a manager base class into an object with a chosen class ID,
 * registered in the instance ID map so that DeleteObject can take it down.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"

namespace
{
// The base is a parameter so that one template covers the global, level and plain manager types,
// whose naming differs.
template <typename Base> class TestManager : public Base
{
public:
    TestManager(MemoryLabel label, int32_t classID) : Base(label), m_ClassID(classID) {}
    int32_t GetClassID() const override { return m_ClassID; }

    static TestManager* Create(int32_t classID)
    {
        // The object is built in place in a labelled block, so the label given to the constructor
        // must be the one the block was allocated with.
        void* block = AllocateWithLabel(sizeof(TestManager), kMemBaseObject, 16, __FILE__, __LINE__);
        auto* manager = new (block) TestManager(kMemBaseObject, classID);
        manager->AllocateAndRegisterInstanceID();
        return manager;
    }

private:
    int32_t m_ClassID;
};

TEST(GameManagers, GlobalAndLevelManagersAreNamedByTheirClass)
{
    auto* time = TestManager<GlobalGameManager>::Create(ClassID::TimeManager);
    auto* render = TestManager<LevelGameManager>::Create(ClassID::RenderSettings);
    auto* plain = TestManager<GameManager>::Create(ClassID::GameManager);
    EXPECT_STREQ("TimeManager", time->GetName());
    EXPECT_STREQ("RenderSettings", render->GetName());
    EXPECT_STREQ("", plain->GetName());
    // An unregistered temporary reports its own class name. The registry flags this class
    // abstract, yet the C++ type can be constructed.
    EXPECT_STREQ("GlobalGameManager", GlobalGameManager(kMemBaseObject).GetName());
    DeleteObject(time);
    DeleteObject(render);
    DeleteObject(plain);
}

TEST(GameManagers, DestroyingAManagerClearsEverySlotThatHoldsIt)
{
    auto* time = TestManager<GlobalGameManager>::Create(ClassID::TimeManager);
    auto* other = TestManager<GlobalGameManager>::Create(ClassID::InputManager);
    SetManagerPtrInContext(kTimeManagerIndex, time);
    // The same manager sits in a second slot that does not match its class, so clearing only the
    // slot for its own class would leave a dangling pointer here.
    SetManagerPtrInContext(kDelayedCallManagerIndex, time);
    SetManagerPtrInContext(kInputManagerIndex, other);
    DeleteObject(time);
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kTimeManagerIndex));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kDelayedCallManagerIndex));
    EXPECT_EQ(other, GetManagerPtrFromContext(kInputManagerIndex));
    DeleteObject(other);
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kInputManagerIndex));
    // Indices just outside both ends of the slot range give null.
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(-1));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kManagerCount));
}
} // namespace
