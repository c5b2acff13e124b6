/*
 * Checks the transfer that visits an object's references to other objects, and the dependency
 * search that follows strong ones. Remap runs an object through the transfer with a functor that
 * logs each ID with its metaflags and answers with a shifted ID, so the tests see both what was
 * visited and whether the answer was stored. The dependency tests need objects that can be found
 * by instance ID, so they create them through the class factory instead of on the stack.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/Tests/Support/FixtureClasses.h"

namespace
{
using Seen = std::vector<std::pair<int32_t, uint32_t>>;

// Records every reference with its metaflags and answers the ID + 100.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t RemapID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        seen.emplace_back(instanceID, metaFlags);
        return instanceID + 100;
    }
    Seen seen;
};

// The functor is declared before the transfer that points to it, so it outlives it. The returned
// list is in visiting order.
Seen Remap(Object& object, bool writeBack, TransferInstructionFlags flags = 0)
{
    RecordingFunctor functor;
    PPtrRemapTransfer transfer(flags, writeBack);
    transfer.SetGenerateIDFunctor(&functor);
    object.VirtualTransferRemapPPtrs(transfer);
    return functor.seen;
}

void Fill(DependencyFixture& fixture)
{
    fixture.m_Strong.SetInstanceID(10);
    fixture.m_Weak.SetInstanceID(20);
    fixture.m_List = {PPtr<Object>(30), PPtr<Object>(40)};
    fixture.m_Numbers = {1, 2};
    fixture.m_Nested.m_Inner.SetInstanceID(50);
}

// Factory-made objects must end through DeleteObject, not through a plain delete.
struct FixtureDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
using DependencyPointer = std::unique_ptr<DependencyFixture, FixtureDeleter>;

DependencyPointer MakeDependency()
{
    // The cast holds only while the class registered under this ID is DependencyFixture.
    return DependencyPointer(static_cast<DependencyFixture*>(
        CreateObjectOfClass(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault)));
}
} // namespace

TEST(PPtrRemapTransfer, NestedMetaFlagsAccumulateAndPopBack)
{
    PPtrRemapTransfer transfer(0, false);
    EXPECT_EQ(0u, transfer.GetMetaFlags());
    transfer.PushMetaFlag(0x1);
    transfer.PushMetaFlag(0x40);
    // Pushed flags combine with those already in force: 0x1 and 0x40 give 0x41. Each pop restores
    // the previous value.
    EXPECT_EQ(0x41u, transfer.GetMetaFlags());
    transfer.PopMetaFlag();
    EXPECT_EQ(0x1u, transfer.GetMetaFlags());
    transfer.PopMetaFlag();
    EXPECT_EQ(0u, transfer.GetMetaFlags());
}

TEST(PPtrRemapTransfer, ShowsOnlyReferencesWithTheirFieldsMetaFlags)
{
    DependencyFixture fixture(kMemBaseObject);
    Fill(fixture);
    // The weak field carries no flag and list elements take the flag of their list. The nested
    // reference has 0x41, its own flags combined with those of the field around it. The numbers 1
    // and 2 do not appear, as they are not references.
    const Seen expected = {{10, 0x40}, {20, 0}, {30, 0x40}, {40, 0x40}, {50, 0x41}};
    // Without write-back the references stay whatever the functor answers.
    EXPECT_EQ(expected, Remap(fixture, false));
    EXPECT_EQ(10, fixture.m_Strong.GetInstanceID());
    EXPECT_EQ(30, fixture.m_List[0].GetInstanceID());
    EXPECT_EQ(50, fixture.m_Nested.m_Inner.GetInstanceID());

    // The same references are seen again because the first pass changed nothing. This time the
    // answers are stored, so 10 becomes 110.
    EXPECT_EQ(expected, Remap(fixture, true));
    EXPECT_EQ(110, fixture.m_Strong.GetInstanceID());
    EXPECT_EQ(120, fixture.m_Weak.GetInstanceID());
    EXPECT_EQ(140, fixture.m_List[1].GetInstanceID());
    EXPECT_EQ(150, fixture.m_Nested.m_Inner.GetInstanceID());
    EXPECT_EQ((std::vector<int32_t>{1, 2}),
              std::vector<int32_t>(fixture.m_Numbers.begin(), fixture.m_Numbers.end()));

    TransferFixture plain(kMemBaseObject);
    plain.m_Target.SetInstanceID(6);
    plain.m_Values = {1, 2, 3};
    EXPECT_EQ((Seen{{6, 0}}), Remap(plain, true));
    EXPECT_EQ(106, plain.m_Target.GetInstanceID());
}

TEST(CollectStrongDependencies, FollowsStrongReferencesOnceAndSkipsWhatCannotBeHad)
{
    DependencyPointer a = MakeDependency();
    DependencyPointer b = MakeDependency();
    DependencyPointer weak = MakeDependency();
    DependencyPointer nested = MakeDependency();
    ASSERT_NE(nullptr, a);
    // The chain runs from a to b and from b to nested, so nested is found only if the search goes
    // on from objects it has collected.
    a->m_Strong.SetInstanceID(b->GetInstanceID());
    a->m_Weak.SetInstanceID(weak->GetInstanceID());
    // A cycle back to a, and an ID that resolves to nothing.
    b->m_List = {PPtr<Object>(a->GetInstanceID()), PPtr<Object>(-999998)};
    b->m_Nested.m_Inner.SetInstanceID(nested->GetInstanceID());

    core::set<int32_t> collected;
    CollectStrongDependencies(*a, collected);
    // The starting object is part of the result. The weakly referenced object and the ID that
    // resolves to nothing are left out, and the cycle back to a does not keep the search going.
    EXPECT_EQ((core::set<int32_t>{a->GetInstanceID(), b->GetInstanceID(), nested->GetInstanceID()}),
              collected);

    // Collecting again from an object already in the set adds nothing.
    CollectStrongDependencies(*b, collected);
    EXPECT_EQ(3u, collected.size());
}
