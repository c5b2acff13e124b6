// The manager's stored settings, the kit parameters behind them, the layer matrix and
// gravity.

#include <bit>
#include <cstring>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
// The stored layout of the manager, field by field.
struct StoredSettings
{
    // These defaults are the values a freshly reset manager writes. The first test compares the
    // two byte for byte, so a default changed on one side has to change on the other.
    float gravity[3] = {0.0f, -9.81f, 0.0f};
    int32_t materialFileID = 0;
    int32_t materialPathID = 0;
    float bounceThreshold = 2.0f;
    float sleepVelocity = 0.15f;
    float sleepAngularVelocity = 0.14f;
    float maxAngularVelocity = 7.0f;
    float minPenetration = 0.01f;
    int32_t solverIterations = 6;
    uint8_t raycastsHitTriggers = 1;
    // The bool fills one byte, at offset 44, and these three bring matrixSize to offset 48. They
    // are a named, zeroed member because they are copied and compared like any field; padding left
    // to the language would have no fixed value.
    uint8_t padding[3] = {};
    int32_t matrixSize = 32;
    uint32_t matrix[32];

    // A set bit means the two layers collide, so all ones lets every layer meet every other.
    StoredSettings() { std::fill(std::begin(matrix), std::end(matrix), 0xFFFFFFFFu); }

    // The fields before the matrix are copied as they lie in memory, then the count and that many
    // words. The count comes from the argument, not from matrixSize, so a shorter matrix can be
    // stored: 32 words give 48 + 4 + 128 = 180 bytes, 4 words give 68. More than 32 would read
    // past the end of matrix.
    dynamic_array<uint8_t> Bytes(int32_t words = 32) const
    {
        dynamic_array<uint8_t> bytes;
        const size_t head = offsetof(StoredSettings, matrixSize);
        bytes.resize_uninitialized(head + 4 + 4 * words);
        std::memcpy(bytes.data(), this, head);
        std::memcpy(bytes.data() + head, &words, 4);
        std::memcpy(bytes.data() + head + 4, matrix, 4 * words);
        return bytes;
    }
};

dynamic_array<uint8_t> Write(Object& object)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(object, bytes, kNoTransferInstructionFlags);
    return bytes;
}

// This only transfers the fields. Tests that look at the scene's gravity or collision flags call
// PostLoad afterwards.
void Read(Object& object, const dynamic_array<uint8_t>& bytes)
{
    ReadObjectFromMemory(object, bytes, kNoTransferInstructionFlags);
}

// Rows come out parent first, each child's whole subtree before the next child, with the depth in
// front. A flat list of strings thus pins the nesting as well as the order.
std::vector<std::string> DescribeTree(const TypeTreeNode& node, int depth = 0)
{
    std::vector<std::string> rows{std::to_string(depth) + " " + node.typeName.c_str() + " " +
                                  node.fieldName.c_str() + " " + std::to_string(node.metaFlags)};
    for (const TypeTreeNode& child : node.children)
    {
        const std::vector<std::string> below = DescribeTree(child, depth + 1);
        rows.insert(rows.end(), below.begin(), below.end());
    }
    return rows;
}

std::vector<uint8_t> Std(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

using PhysicsSettingsTest = PhysicsTest;

TEST_F(PhysicsSettingsTest, StoresItsFieldsInOrderWithTheMatrixLast)
{
    // The fixture has reset the manager, so what it writes here is its defaults.
    EXPECT_EQ(Std(StoredSettings().Bytes()), Std(Write(*manager)));

    TypeTreeNode tree;
    GenerateTypeTree(*manager, tree, kNoTransferInstructionFlags);
    std::vector<std::string> rows = DescribeTree(tree);
    // The last number of a row is the node's metaFlags, so a changed flag fails the test just as a
    // renamed or moved field does.
    EXPECT_EQ((std::vector<std::string>{
                  "0 PhysicsManager Base 32768",
                  "1 Vector3f m_Gravity 2099200",
                  "2 float x 2099200",
                  "2 float y 2099200",
                  "2 float z 2099200",
                  "1 PPtr<PhysicMaterial> m_DefaultMaterial 2048",
                  "2 int m_FileID 2049",
                  "2 int m_PathID 2049",
                  "1 float m_BounceThreshold 0",
                  "1 float m_SleepVelocity 0",
                  "1 float m_SleepAngularVelocity 0",
                  "1 float m_MaxAngularVelocity 0",
                  "1 float m_MinPenetrationForPenalty 0",
                  "1 int m_SolverIterationCount 0",
                  "1 bool m_RaycastsHitTriggers 16384",
                  "1 vector m_LayerCollisionMatrix 1",
                  "2 Array Array 1",
                  "3 int size 1",
                  "3 unsigned int data 1",
              }),
              rows);
}

TEST_F(PhysicsSettingsTest, KitParametersAreReadAndWrittenThroughTheKit)
{
    const RecordingKit::RecordingSDK& sdk = *RecordingKit::GetSDK();
    StoredSettings stored;
    stored.sleepVelocity = 0.15f;
    stored.bounceThreshold = 2.0f;
    Read(*manager, stored.Bytes());
    // The kit holds the square of the sleep velocity, and the getter gives back the plain
    // velocity. The root of a rounded square may differ in the last digit, hence the tolerant
    // comparison on the next line.
    EXPECT_EQ(0.15f * 0.15f, sdk.parameters[PhysKit::kDefaultSleepLinearVelocitySquared]);
    EXPECT_FLOAT_EQ(0.15f, manager->GetSleepVelocity());
    // The kit's bounce threshold has the opposite sign: 2 is handed over as -2, and the getter
    // turns it back. Negation loses nothing, so both checks are exact.
    EXPECT_EQ(-2.0f, sdk.parameters[PhysKit::kBounceThreshold]);
    EXPECT_EQ(2.0f, manager->GetBounceThreshold());

    manager->SetSleepAngularVelocity(0.5f);
    manager->SetMaxAngularVelocity(20.0f);
    manager->SetMinPenetrationForPenalty(0.05f);
    EXPECT_EQ(0.25f, sdk.parameters[PhysKit::kDefaultSleepAngularVelocitySquared]);
    EXPECT_EQ(20.0f, sdk.parameters[PhysKit::kMaxAngularVelocity]);
    // The minimum penetration has no parameter of its own name in the kit; it travels as the skin
    // width.
    EXPECT_EQ(0.05f, sdk.parameters[PhysKit::kSkinWidth]);
    EXPECT_EQ(0.5f, manager->GetSleepAngularVelocity());
}

TEST_F(PhysicsSettingsTest, TheSolverIterationCountStaysWithinOneToAHundred)
{
    const struct
    {
        // Values outside the range are pulled to the nearer end while loading: -5 becomes 1 and
        // 500 becomes 100. The ends themselves pass unchanged.
        int32_t stored;
        int32_t read;
    } kCases[] = {{0, 1}, {-5, 1}, {6, 6}, {100, 100}, {500, 100}};
    for (const auto& c : kCases)
    {
        StoredSettings stored;
        stored.solverIterations = c.stored;
        Read(*manager, stored.Bytes());
        EXPECT_EQ(c.read, manager->GetSolverIterationCount()) << c.stored;
    }
    // The setter applies the same lower limit as loading does.
    manager->SetSolverIterationCount(-3);
    EXPECT_EQ(1, manager->GetSolverIterationCount());
    manager->SetSolverIterationCount(42);
    EXPECT_EQ(42, manager->GetSolverIterationCount());
}

TEST_F(PhysicsSettingsTest, AShortStoredMatrixIsPaddedWithLayersThatCollide)
{
    StoredSettings stored;
    // Layer 0 collides with layers 0 to 15 only. Four words are stored, so words 4 to 31 have to
    // be filled in by the manager.
    stored.matrix[0] = 0x0000FFFFu;
    Read(*manager, stored.Bytes(4));
    ASSERT_EQ(32u, manager->GetLayerCollisionMatrix().size());
    EXPECT_EQ(0x0000FFFFu, manager->GetLayerCollisionMatrix()[0]);
    EXPECT_EQ(0xFFFFFFFFu, manager->GetLayerCollisionMatrix()[31]);
    // PostLoad carries the matrix to the scene, so the group flags are checked only after it.
    manager->PostLoad(kPostLoadCreatedFromCode);
    EXPECT_FALSE(RecordingKit::GetMainScene()->getGroupCollisionFlag(0, 20));
    EXPECT_TRUE(RecordingKit::GetMainScene()->getGroupCollisionFlag(0, 15));
    // Word 20 was padded with ones, yet the pair still counts as ignored when asked the other way
    // round: the cleared bit 20 of word 0 holds for both orders.
    EXPECT_TRUE(manager->GetIgnoreLayerCollision(20, 0));
}

TEST_F(PhysicsSettingsTest, IgnoringLayersChangesBothWordsOfThePair)
{
    manager->PostLoad(kPostLoadCreatedFromCode);
    manager->IgnoreLayerCollision(5, 9, true);
    // Each layer's word loses the bit of the other layer: word 5 loses bit 9 and word 9 loses bit
    // 5. Changing one word alone would make the answer depend on the order of the arguments.
    EXPECT_EQ(~(1u << 9), manager->GetLayerCollisionMatrix()[5]);
    EXPECT_EQ(~(1u << 5), manager->GetLayerCollisionMatrix()[9]);
    EXPECT_TRUE(manager->GetIgnoreLayerCollision(9, 5));
    // The pair is named in reverse on purpose; it must undo what (5, 9) set.
    manager->IgnoreLayerCollision(9, 5, false);
    EXPECT_FALSE(manager->GetIgnoreLayerCollision(5, 9));
    EXPECT_EQ(0xFFFFFFFFu, manager->GetLayerCollisionMatrix()[5]);
}

TEST_F(PhysicsSettingsTest, LayersOutsideTheThirtyTwoAreRefused)
{
    const struct
    {
        int32_t layer1;
        int32_t layer2;
    } kCases[] = {{32, 0}, {-1, 0}, {0, 32}};
    for (const auto& c : kCases)
    {
        LogCapture capture;
        manager->IgnoreLayerCollision(c.layer1, c.layer2, true);
        EXPECT_FALSE(manager->GetIgnoreLayerCollision(c.layer1, c.layer2));
        // One message comes from the setter and one from the getter, which answers false for a bad
        // layer.
        EXPECT_EQ((std::vector<std::string>{"layer numbers must be between 0 and 31",
                                            "layer numbers must be between 0 and 31"}),
                  capture.Texts());
    }
    // A refused call must leave the matrix untouched, so all words still hold their ones after the
    // three cases.
    for (const uint32_t word : manager->GetLayerCollisionMatrix())
        EXPECT_EQ(0xFFFFFFFFu, word);
}

TEST_F(PhysicsSettingsTest, OnlyANewGravityWakesTheDynamicBodies)
{
    RecordingKit::RecordingScene& scene = *RecordingKit::GetMainScene();
    RecordingKit::RecordingActor& body = scene.AddActor("body", true);
    RecordingKit::RecordingActor& wall = scene.AddActor("wall", false);
    body.sleeping = true;

    // This is the gravity the manager already has, so the body is not woken and its counter stays
    // at -1.
    manager->SetGravity(Vector3f(0.0f, -9.81f, 0.0f));
    EXPECT_EQ(-1.0f, body.wakeCounter);

    StoredSettings stored;
    stored.gravity[1] = -3.0f;
    // A loaded gravity reaches the scene through PostLoad, but unlike SetGravity it lets sleeping
    // bodies sleep on.
    Read(*manager, stored.Bytes());
    manager->PostLoad(kPostLoadCreatedFromCode);
    EXPECT_EQ(-3.0f, scene.gravity.y);
    EXPECT_TRUE(body.sleeping);

    manager->SetGravity(Vector3f(0.0f, -20.0f, 0.0f));
    EXPECT_EQ(-20.0f, scene.gravity.y);
    // Comparing the bits demands this exact float; a neighbouring value would fail.
    EXPECT_EQ(0x3ECCCCCCu, std::bit_cast<uint32_t>(body.wakeCounter));
    EXPECT_FALSE(body.sleeping);
    // The wall was added as a body that is not dynamic, so the new gravity passes it by.
    EXPECT_EQ(-1.0f, wall.wakeCounter);
    // Back to the defaults, the scene's gravity with them: a later SetGravity of the default
    // would otherwise find nothing changed and leave the scene's old gravity.
    manager->Reset();
    EXPECT_EQ(-9.81f, scene.gravity.y);
    // The main scene outlives the test, so the actors are handed back before later tests use it.
    scene.releaseActor(body);
    scene.releaseActor(wall);
}
} // namespace
