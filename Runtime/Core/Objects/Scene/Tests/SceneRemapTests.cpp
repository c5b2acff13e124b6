// The references a reference-remap pass sees in components and transforms, and the cached
// references it stores back.

#include <utility>
#include <vector>

#include "Runtime/Core/Objects/Scene/Tests/SceneTestSupport.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace
{
using Seen = std::vector<int32_t>;

// Records the IDs and sends the parent's ID to the replacement.
class ReplacingFunctor : public GenerateIDFunctor
{
public:
    ReplacingFunctor(int32_t from, int32_t to) : m_From(from), m_To(to) {}
    int32_t RemapID(int32_t instanceID, TransferMetaFlags) override
    {
        seen.push_back(instanceID);
        return instanceID == m_From ? m_To : instanceID;
    }
    Seen seen;

private:
    int32_t m_From;
    int32_t m_To;
};

Seen Remap(Object& object, ReplacingFunctor& functor, TransferInstructionFlags flags, bool writeBack)
{
    PPtrRemapTransfer transfer(flags, writeBack);
    transfer.SetGenerateIDFunctor(&functor);
    object.VirtualTransferRemapPPtrs(transfer);
    return functor.seen;
}
} // namespace

TEST_F(SceneTest, RemappingVisitsTheCachedReferencesOfTransforms)
{
    GameObject& parent = scene.CreateGameObject("parent");
    GameObject& other = scene.CreateGameObject("other");
    GameObject& child = scene.CreateGameObject("child", parent);
    Transform& transform = *child.GetTransform();
    const int32_t parentID = parent.GetTransform()->GetInstanceID();
    const int32_t otherID = other.GetTransform()->GetInstanceID();

    // Game object first, then the children (none) and the parent.
    ReplacingFunctor look(parentID, otherID);
    EXPECT_EQ((Seen{child.GetInstanceID(), parentID}), Remap(transform, look, 0, false));
    EXPECT_EQ(parent.GetTransform(), transform.GetParent());

    // A memory copy leaves the structure alone: nothing is visited.
    ReplacingFunctor copy(parentID, otherID);
    EXPECT_EQ(Seen{}, Remap(transform, copy, kTransferMemoryCopy, true));

    // With write-back the answer is stored and resolved on next use.
    ReplacingFunctor replace(parentID, otherID);
    Remap(transform, replace, 0, true);
    EXPECT_EQ(other.GetTransform(), transform.GetParent());
    ReplacingFunctor again(0, 0);
    EXPECT_EQ((Seen{child.GetInstanceID(), otherID}), Remap(transform, again, 0, false));
    // The parent still lists the child; its own null parent is shown as 0.
    ReplacingFunctor children(0, 0);
    EXPECT_EQ((Seen{parent.GetInstanceID(), transform.GetInstanceID(), 0}),
              Remap(*parent.GetTransform(), children, 0, false));
}
