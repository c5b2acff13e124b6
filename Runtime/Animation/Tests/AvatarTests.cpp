/*
 * Exercises the Avatar asset through its whole cycle: filling it from a record tree, writing it to
 * bytes, loading it again and answering queries. Load reads the stored fields and then runs the
 * consistency check, which is the order most loading tests rely on; ReadRecord reads a single
 * record without an asset around it. Several tests damage the stored bytes at offsets worked out
 * from the field layout, then expect the reader to stay in step and bad data to turn into a
 * defined value. Others compare the bytes of a second write with the first to show that nothing
 * was lost.
 */
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Testing/AssetBytes.h"
#include "Runtime/Animation/Testing/AssetUserEnvironment.h"
#include "Runtime/Animation/Testing/AvatarTreeBuilder.h"
#include "Runtime/Animation/Testing/ControllerTreeBuilder.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// The variable exists for its initializer, which registers the environment during static
// initialization, before the tests run. GoogleTest takes ownership of the environment, so nothing
// here deletes it.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new AssetUserEnvironment(kOnDidModifyAvatar));

// Read as the loader does: the stored fields, then the check.
Avatar* Load(const std::vector<uint8_t>& stored)
{
    // The caller owns the returned avatar and releases it with DeleteObject.
    auto* avatar = NewAsset<Avatar>(ClassID::Avatar);
    ReadAsset(*avatar, stored);
    avatar->CheckConsistency();
    return avatar;
}

// Reads a record from its stored bytes with allocator as the transfer's allocator; false
// when the reader did not end exactly at the end.
template <class T>
bool ReadRecord(T& record, const std::vector<uint8_t>& stored, zarvik::memory::Allocator& allocator)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    // The pointer is handed over as the base allocator type, whichever concrete allocator the
    // caller has. Callers declare the allocator before the record, so it outlives the record read
    // with it.
    transfer.SetUserData(static_cast<zarvik::memory::Allocator*>(&allocator));
    transfer.Transfer(record, "Base");
    // Ending short of or beyond the last byte means that some count was misread, even if the
    // fields themselves look right.
    return transfer.GetCachedReader().End() == bytes.size();
}

void ExpectEveryQueryAnswers(const Avatar& avatar)
{
    // The loop runs from one below the first bone number up to and including the bone count, so
    // both out-of-range sides are asked. The answers are ignored: what matters is that the calls
    // stay inside the arrays.
    for (int32_t bone = -1; bone <= Avatar::kHumanSkeletonBoneCount; ++bone)
        avatar.GetHumanSkeletonIndex(bone);
    avatar.GetLeftFeetBottomHeight();
    avatar.GetRightFeetBottomHeight();
    avatar.GetHumanScale();
    avatar.HasRootMotion();
}

TEST(Avatar, AFreshAvatarAnswersTheDefaults)
{
    auto* avatar = NewAsset<Avatar>(ClassID::Avatar);
    EXPECT_FALSE(avatar->IsValid());
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_FALSE(avatar->HasRootMotion());
    EXPECT_EQ(avatar->GetHumanScale(), 1.0f);
    EXPECT_EQ(avatar->GetLeftFeetBottomHeight(), 0.0f);
    EXPECT_EQ(avatar->GetRightFeetBottomHeight(), 0.0f);
    for (int32_t bone = -1; bone <= Avatar::kHumanSkeletonBoneCount; ++bone)
        EXPECT_EQ(avatar->GetHumanSkeletonIndex(bone), -1) << bone;
    DeleteObject(avatar);
}

TEST(Avatar, NewRecordsTakeTheirDefaults)
{
    const Human human;
    for (int32_t bone = 0; bone < human::kBoneCount; ++bone)
    {
        EXPECT_EQ(human.m_HumanBoneIndex[bone], -1);
        EXPECT_EQ(human.m_ColliderIndex[bone], -1);
        // The chest has the largest share of the mass, 24 / 82.5 or about 0.29, and the 24 shares
        // together make 1.
        EXPECT_LE(human.m_HumanBoneMass[bone], human.m_HumanBoneMass[human::kChest]);
    }
    EXPECT_NEAR(std::accumulate(human.m_HumanBoneMass.data, human.m_HumanBoneMass.data + 24, 0.0f), 1.0f,
                1e-6f);
    EXPECT_EQ(human.m_HumanBoneMass[human::kChest], 24.0f / 82.5f);
    EXPECT_TRUE(human.m_LeftHand.IsNull() && human.m_RightHand.IsNull());
    EXPECT_FALSE(human.m_HasLeftHand || human.m_HasRightHand);
    EXPECT_EQ(human.m_Scale, 1.0f);
    EXPECT_EQ(human.m_ArmTwist, 0.5f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);

    const Axes axes;
    // Reads x, y, z and w as four consecutive floats. The default minimum lies above the maximum,
    // 1 against -1, in all four, so a new limit describes an empty range.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT((&axes.m_Limit.m_Min.x)[i], (&axes.m_Limit.m_Max.x)[i]);
    EXPECT_EQ(axes.m_Limit.m_Min.x, 1.0f);
    EXPECT_EQ(axes.m_Limit.m_Max.w, -1.0f);
    EXPECT_EQ(axes.m_Length, 1.0f);
    EXPECT_EQ(axes.m_Type, 3);

    const Hand hand;
    for (int32_t index : hand.m_HandBoneIndex.data)
        EXPECT_EQ(index, -1);
    const Handle handle;
    EXPECT_EQ(handle.m_ParentHumanIndex, 0xFFFFFFFFu);
    const human::Collider collider;
    EXPECT_EQ(collider.m_Type, 1u);
    const AvatarConstant constant;
    EXPECT_EQ(constant.m_RootMotionBoneIndex, -1);
    EXPECT_EQ(constant.m_RootMotionBoneX.q.w, 1.0f);
}

TEST(Avatar, WithoutABlobItStoresADefaultConstantAndReadsBackGeneric)
{
    auto* empty = NewAsset<Avatar>(ClassID::Avatar);
    const std::vector<uint8_t> bytes = WriteAsset(*empty);
    // Starts at 1 so that the expected zero must come from the stored bytes and not from the
    // initial value.
    uint32_t storedSize = 1;
    // After the empty name (4 bytes).
    std::memcpy(&storedSize, &bytes[4], 4);
    EXPECT_EQ(storedSize, 0u);
    ASSERT_NE(empty->GetAvatarConstant(), nullptr);
    EXPECT_EQ(empty->GetAvatarConstant()->m_RootMotionBoneIndex, -1);

    Avatar* read = Load(bytes);
    ASSERT_TRUE(read->IsValid());
    const AvatarConstant& root = *read->GetAvatarConstant();
    EXPECT_EQ(root.m_RootMotionBoneIndex, -1);
    EXPECT_FALSE(read->HasRootMotion());
    // The stored form always holds a Human: a default one with an empty skeleton.
    ASSERT_FALSE(root.m_Human.IsNull());
    ASSERT_FALSE(root.m_Human->m_Skeleton.IsNull());
    EXPECT_EQ(root.m_Human->m_Skeleton->m_Count, 0u);
    EXPECT_TRUE(root.m_Human->m_Skeleton->m_Node.IsNull());
    EXPECT_EQ(root.m_Human->m_HumanBoneMass[human::kChest], 24.0f / 82.5f);
    EXPECT_FALSE(read->IsHuman());
    EXPECT_EQ(read->GetHumanScale(), 1.0f);
    EXPECT_EQ(root.m_HumanSkeletonIndexCount, 0u);
    // A second write must repeat the first byte for byte, including the stored size of 0, so
    // loading a default avatar does not change what is saved.
    EXPECT_EQ(WriteAsset(*read), bytes);
    DeleteObject(read);
    DeleteObject(empty);
}

TEST(Avatar, SetAssetStoresTheBlobTellsTheUsersAndReadsBackIntoOneBlock)
{
    auto* avatar = NewAsset<Avatar>(ClassID::Avatar);
    auto* user = NewAsset<AssetUser>(ClassID::AnimatorOverrideController);
    user->slot.LinkTo(avatar->GetUsers());
    // The counter is static and shared by the tests, so it is cleared just before the call being
    // measured. The user is linked first; otherwise SetAsset would have nobody to tell.
    AssetUser::s_Messages = 0;
    BuildSampleAvatar(*avatar);
    EXPECT_EQ(AssetUser::s_Messages, 1);
    ASSERT_TRUE(avatar->IsHuman());
    EXPECT_TRUE(avatar->HasRootMotion());
    EXPECT_EQ(avatar->GetHumanScale(), 1.5f);
    EXPECT_EQ(avatar->GetLeftFeetBottomHeight(), 0.08f);
    // The right foot has no node.
    EXPECT_EQ(avatar->GetRightFeetBottomHeight(), 0.0f);
    // The 24 body bones are followed by 15 bones for each hand, which makes 53 the last bone
    // number and 54 the first one outside, answered with -1.
    EXPECT_EQ(avatar->GetHumanSkeletonIndex(human::kHips), 1);
    EXPECT_EQ(avatar->GetHumanSkeletonIndex(24), 2);
    EXPECT_EQ(avatar->GetHumanSkeletonIndex(53), 1);
    EXPECT_EQ(avatar->GetHumanSkeletonIndex(54), -1);
    EXPECT_EQ(avatar->GetTOS().size(), 3u);
    const uint32_t size = avatar->GetAvatarSize();
    ASSERT_GT(size, 0u);
    EXPECT_EQ(avatar->GetAllocator().GetBlockCount(), 1);

    const std::vector<uint8_t> bytes = WriteAsset(*avatar);
    Avatar* read = Load(bytes);
    EXPECT_EQ(read->GetAvatarSize(), size);
    EXPECT_EQ(read->GetAllocator().GetBlockCount(), 1);
    // The block is exactly as large as the stored size, so the whole tree was read into memory
    // reserved once, with no growth and no second block.
    EXPECT_EQ(read->GetAllocator().GetFirstBlock()->capacity, size);
    EXPECT_EQ(read->GetLeftFeetBottomHeight(), 0.08f);
    EXPECT_EQ(read->GetHumanSkeletonIndex(53), 1);
    EXPECT_EQ(read->GetTOS(), avatar->GetTOS());
    EXPECT_EQ(WriteAsset(*read), bytes);

    // Loading tells the users once post-loaded; destruction tells them too.
    user->slot.LinkTo(read->GetUsers());
    AssetUser::s_Messages = 0;
    read->PostLoad(0);
    EXPECT_EQ(AssetUser::s_Messages, 1);
    DeleteObject(read);
    // The counter was not cleared in between: one message came from PostLoad and one from the
    // destruction. The destruction also has to unlink the user, since the user is deleted after
    // the avatar it pointed to.
    EXPECT_EQ(AssetUser::s_Messages, 2);
    EXPECT_EQ(user->slot.GetList(), nullptr);
    DeleteObject(user);
    DeleteObject(avatar);
}

TEST(Avatar, TheBlobHoldsTheRecordsInTheOrderTheirPointersAreReached)
{
    zarvik::memory::ChainedAllocator allocator(4096);
    TreeBuilder make(allocator);
    AvatarConstant& source = *make.Make<AvatarConstant>();
    // One node and no axes: the missing axes are there to show below that an empty array stays a
    // null pointer.
    Skeleton* skeleton = Skeleton::Create(1, 0, allocator);
    source.m_AvatarSkeleton.Set(skeleton);
    source.m_AvatarSkeletonPose.Set(SkeletonPose::Create(*skeleton, allocator));
    source.m_DefaultPose.Set(SkeletonPose::Create(*skeleton, allocator));
    // Sets the count and the pointer of the name array together and returns the new array, whose
    // one entry becomes 7.
    make.Array(source.m_SkeletonNameIDCount, source.m_SkeletonNameIDArray, 1)[0] = 7;

    auto* avatar = NewAsset<Avatar>(ClassID::Avatar);
    avatar->SetAsset(source, PathTable());
    const AvatarConstant& root = *avatar->GetAvatarConstant();
    EXPECT_TRUE(root.m_Human.IsNull());
    // The order is depth first: a record, then the arrays it points to, then the next record its
    // parent points to. The skeleton, for example, is followed by its nodes and identifiers before
    // the pose begins.
    const uintptr_t addresses[] = {reinterpret_cast<uintptr_t>(&root),
                                   reinterpret_cast<uintptr_t>(root.m_AvatarSkeleton.Get()),
                                   reinterpret_cast<uintptr_t>(root.m_AvatarSkeleton->m_Node.Get()),
                                   reinterpret_cast<uintptr_t>(root.m_AvatarSkeleton->m_ID.Get()),
                                   reinterpret_cast<uintptr_t>(root.m_AvatarSkeletonPose.Get()),
                                   reinterpret_cast<uintptr_t>(root.m_AvatarSkeletonPose->m_X.Get()),
                                   reinterpret_cast<uintptr_t>(root.m_DefaultPose.Get()),
                                   reinterpret_cast<uintptr_t>(root.m_DefaultPose->m_X.Get()),
                                   reinterpret_cast<uintptr_t>(root.m_SkeletonNameIDArray.Get())};
    for (size_t i = 1; i < std::size(addresses); ++i)
        EXPECT_LT(addresses[i - 1], addresses[i]) << i;
    // Addresses rise from the root, so if the last array starts inside the blob, the ones before
    // it do too.
    EXPECT_LT(addresses[8], addresses[0] + avatar->GetAvatarSize());
    EXPECT_EQ(root.m_SkeletonNameIDArray[0], 7u);
    EXPECT_TRUE(root.m_AvatarSkeleton->m_AxesArray.IsNull());
    DeleteObject(avatar);
}

TEST(Avatar, CheckConsistencyRebuildsAHumanMapOfTheWrongLength)
{
    zarvik::memory::ChainedAllocator allocator(4096);
    AvatarConstant& source = *BuildSampleAvatarConstant(allocator);
    // Human nodes 12, 10 and 99 against avatar nodes 10, 11, 12; a map of one entry.
    Skeleton& humanSkeleton = *source.m_Human->m_Skeleton.Get();
    // The rebuilt map gives, for each human node, the position of the same identifier among the
    // avatar nodes: 12 is at 2, 10 is at 0, and 99 is absent, giving -1.
    humanSkeleton.m_ID[0] = 12;
    humanSkeleton.m_ID[1] = 10;
    humanSkeleton.m_ID[2] = 99;
    // The check compares this length with the three human nodes; the mismatch is what triggers the
    // rebuild.
    source.m_HumanSkeletonIndexCount = 1;
    auto* avatar = NewAsset<Avatar>(ClassID::Avatar);
    // SetAsset copies the tree, so the source can be edited and set again further down without
    // touching what the avatar holds.
    avatar->SetAsset(source, PathTable());
    avatar->CheckConsistency();
    const AvatarConstant& root = *avatar->GetAvatarConstant();
    ASSERT_EQ(root.m_HumanSkeletonIndexCount, 3u);
    EXPECT_EQ(
        std::vector<int32_t>(root.m_HumanSkeletonIndexArray.Get(), root.m_HumanSkeletonIndexArray.Get() + 3),
        (std::vector<int32_t>{2, 0, -1}));

    // A human skeleton without nodes is not human, and nothing is rebuilt.
    humanSkeleton.m_Count = 0;
    avatar->SetAsset(source, PathTable());
    avatar->CheckConsistency();
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_EQ(avatar->GetHumanSkeletonIndex(human::kHips), -1);
    // The map keeps its stored length of 1, which shows that the check left it alone.
    EXPECT_EQ(avatar->GetAvatarConstant()->m_HumanSkeletonIndexCount, 1u);

    // Nor is one that promises nodes without their identifiers.
    humanSkeleton.m_Count = 3;
    humanSkeleton.m_ID.Set(nullptr);
    avatar->SetAsset(source, PathTable());
    EXPECT_FALSE(avatar->IsHuman());
    // No consistency check was run here, so SetAsset alone must bring the node count down to 0
    // when the identifiers are missing.
    EXPECT_EQ(avatar->GetAvatarConstant()->m_Human->m_Skeleton->m_Count, 0u);
    DeleteObject(avatar);
}

TEST(Avatar, StaticArrayCountsAboveTheCapacityOrNegativeKeepTheReaderInStep)
{
    Human written;
    // Gives every bone its own number, which tells a kept entry apart from the default of -1.
    for (int32_t bone = 0; bone < human::kBoneCount; ++bone)
        written.m_HumanBoneIndex[bone] = bone;
    const std::vector<uint8_t> stored = WriteToBytes(written);
    // root xform, skeleton (three counts), pose (one count), two hands (count and 15 each),
    // handles and colliders (one count each).
    constexpr size_t kBoneIndexAt = 48 + 12 + 4 + 64 + 64 + 4 + 4;
    // The offset above adds up to 200; a hand takes 64 bytes, a 4-byte count and 15 indices of 4
    // bytes. Reading 24 at that place confirms the sum before any byte is changed, so a new field
    // ahead of this array stops the test here.
    int32_t count = 0;
    std::memcpy(&count, &stored[kBoneIndexAt], 4);
    ASSERT_EQ(count, 24);
    constexpr size_t kAfterBoneIndex = kBoneIndexAt + 4 + 24 * 4;

    // Claims 30 entries and really supplies them, with six fillers after the 24 real ones. The
    // reader has to consume the extra 24 bytes yet store just what fits.
    std::vector<uint8_t> longer = stored;
    count = 30;
    std::memcpy(&longer[kBoneIndexAt], &count, 4);
    longer.insert(longer.begin() + kAfterBoneIndex, 6 * 4, 0x7F);
    // Claims -3 entries and supplies none, so the reader must take no element and leave the
    // defaults in place.
    std::vector<uint8_t> negative = stored;
    count = -3;
    std::memcpy(&negative[kBoneIndexAt], &count, 4);
    negative.erase(negative.begin() + kBoneIndexAt + 4, negative.begin() + kAfterBoneIndex);

    for (const std::vector<uint8_t>* bytes : {&longer, &negative})
    {
        zarvik::memory::ChainedAllocator allocator(4096);
        Human read;
        EXPECT_TRUE(ReadRecord(read, *bytes, allocator));
        const bool kept = bytes == &longer;
        EXPECT_EQ(read.m_HumanBoneIndex[23], kept ? 23 : -1);
        // The mass and the twist come out right only if the reader took the proper number of bytes
        // for the damaged array.
        EXPECT_EQ(read.m_HumanBoneMass[human::kChest], 24.0f / 82.5f);
        EXPECT_EQ(read.m_ArmTwist, 0.5f);
    }
}

// Nodes and identifiers stored with different counts: the skeleton keeps the smaller.
TEST(Avatar, DifferingNodeAndIdentifierCountsKeepTheSmaller)
{
    zarvik::memory::ChainedAllocator allocator(4096);
    Skeleton* written = Skeleton::Create(3, 0, allocator);
    std::vector<uint8_t> stored = WriteToBytes(*written);
    // Three nodes of 8 bytes after their count, then the identifiers' count.
    constexpr size_t kIDCountAt = 4 + 3 * 8;
    const int32_t two = 2;
    std::memcpy(&stored[kIDCountAt], &two, 4);
    // Drops the 4 bytes of the third identifier to match the lowered count, so the bytes stay well
    // formed and the two counts differ as the sole irregularity.
    stored.erase(stored.begin() + kIDCountAt + 4 + 2 * 4, stored.begin() + kIDCountAt + 4 + 3 * 4);
    Skeleton read;
    EXPECT_TRUE(ReadRecord(read, stored, allocator));
    EXPECT_EQ(read.m_Count, 2u);
}

TEST(Avatar, ARepeatedPathKeyKeepsTheFirstPath)
{
    auto* written = NewAsset<Avatar>(ClassID::Avatar);
    BuildSampleAvatar(*written);
    std::vector<uint8_t> bytes = WriteAsset(*written);
    // The table ends the stored form: count 3, then (key, path, align) for "Root",
    // "Root/Hips", "Root/Hips/LeftFoot" in key order. Give every entry the first one's key.
    const PathTable& paths = written->GetTOS();
    // Walks back from the end over all entries, each a 4-byte key, a 4-byte length and the text
    // padded to 4 bytes. The texts of 4, 9 and 18 characters take 4, 12 and 20 bytes, so the
    // entries take 12, 20 and 28 and the first starts 60 bytes before the end.
    size_t at = bytes.size();
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        at -= 4 + 4 + ((it->second.size() + 3) & ~size_t(3));
    uint32_t first = 0;
    std::memcpy(&first, &bytes[at], 4);
    // Guards the offset: if the table were no longer last, this would stop the test before the
    // wrong bytes were overwritten.
    ASSERT_EQ(first, paths.begin()->first);
    size_t entry = at;
    for (const auto& [key, path] : paths)
    {
        std::memcpy(&bytes[entry], &first, 4);
        entry += 4 + 4 + ((path.size() + 3) & ~size_t(3));
    }
    Avatar* read = Load(bytes);
    ASSERT_EQ(read->GetTOS().size(), 1u);
    EXPECT_EQ(read->GetTOS().at(first), paths.begin()->second);
    DeleteObject(read);
    DeleteObject(written);
}

// One bad index each in a stored avatar: after loading it reads -1 and every query stays
// inside the arrays.
TEST(Avatar, IndicesOutsideTheirArraysReadAsNone)
{
    struct Case
    {
        const char* name;
        // Returns a reference, so the same function plants the bad index in the written avatar and
        // reads the repaired one from the loaded avatar.
        std::function<int32_t&(AvatarConstant&)> index;
        int32_t bad;
    };
    auto humanSkeleton = [](AvatarConstant& root) -> Skeleton& { return *root.m_Human->m_Skeleton.Get(); };
    // With three nodes, 3 is the first index outside. Node 1 named as its own parent lies inside
    // the array but is refused as well, and -2 shows that a negative value other than -1 also ends
    // up as -1.
    const Case cases[] = {
        {"human bone", [](AvatarConstant& root) -> int32_t& { return root.m_Human->m_HumanBoneIndex[5]; }, 3},
        {"hand bone",
         [](AvatarConstant& root) -> int32_t& { return root.m_Human->m_LeftHand->m_HandBoneIndex[0]; }, -2},
        {"axes", [&](AvatarConstant& root) -> int32_t& { return humanSkeleton(root).m_Node[2].m_AxesId; }, 2},
        {"parent", [&](AvatarConstant& root) -> int32_t& { return humanSkeleton(root).m_Node[1].m_ParentId; },
         1},
        {"human map", [](AvatarConstant& root) -> int32_t& { return root.m_HumanSkeletonIndexArray[0]; }, 3},
        {"reverse map",
         [](AvatarConstant& root) -> int32_t& { return root.m_HumanSkeletonReverseIndexArray[2]; }, 1000},
        {"root-motion map",
         [](AvatarConstant& root) -> int32_t& { return root.m_RootMotionSkeletonIndexArray[0]; }, 3},
        {"root-motion bone", [](AvatarConstant& root) -> int32_t& { return root.m_RootMotionBoneIndex; }, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case starts from a new sample avatar, so a planted index cannot carry over into
        // the next case.
        auto* written = NewAsset<Avatar>(ClassID::Avatar);
        BuildSampleAvatar(*written);
        c.index(*written->GetAvatarConstant()) = c.bad;
        Avatar* read = Load(WriteAsset(*written));
        EXPECT_EQ(c.index(*read->GetAvatarConstant()), -1);
        ExpectEveryQueryAnswers(*read);
        DeleteObject(read);
        DeleteObject(written);
    }
}

TEST(Avatar, TheTypeTreeAndTheOldFieldNames)
{
    auto* avatar = NewAsset<Avatar>(ClassID::Avatar);
    TypeTreeNode tree;
    GenerateTypeTree(*avatar, tree, 0);
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(child.fieldName.c_str());
    // The order matters as well as the names: the tests above that patch bytes count on the size
    // following the name and on the path table coming last.
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name", "m_AvatarSize", "m_Avatar", "m_TOS"}));
    const TypeTreeNode* constant = FindTypeTreeNodeByPath(tree, "m_Avatar");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(std::string(constant->typeName.c_str()), "AvatarConstant");
    EXPECT_EQ(constant->version, 3);
    EXPECT_EQ(std::string(FindTypeTreeNodeByPath(tree, "m_TOS")->typeName.c_str()), "map");
    // The path steps through "data" because the human record is stored behind a pointer.
    const TypeTreeNode* bones = FindTypeTreeNodeByPath(tree, "m_Avatar.m_Human.data.m_HumanBoneIndex");
    ASSERT_NE(bones, nullptr);
    EXPECT_EQ(std::string(bones->typeName.c_str()), "staticvector");
    ASSERT_NE(FindTypeTreeNodeByPath(tree, "m_Avatar.m_AvatarSkeleton.data.m_ID"), nullptr);
    ASSERT_NE(FindTypeTreeNodeByPath(tree, "m_Avatar.m_AvatarSkeleton.data.m_AxesArray.Array.data.m_Limit"),
              nullptr);

    // Data saved under the former field names can be matched through this table, so dropping or
    // changing a pair would cut such data off from its fields.
    for (const auto& [newName, oldName] :
         {std::pair{"m_AvatarSkeleton", "m_Skeleton"}, std::pair{"m_AvatarSkeletonPose", "m_SkeletonPose"}})
    {
        const auto oldNames = GetRenamedFieldOldNames("AvatarConstant", newName);
        ASSERT_EQ(oldNames.size(), 1u) << newName;
        EXPECT_EQ(std::string(oldNames[0].c_str()), oldName);
    }
    DeleteObject(avatar);
}
} // namespace
