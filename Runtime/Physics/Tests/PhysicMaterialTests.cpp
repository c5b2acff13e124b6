// PhysicMaterial: its checked setters, its kit material, the default material and the
// materials' carry-over when the main scene is made anew.

#include <cstring>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TransferNameConversions.h"

namespace
{
// Each test changes one material named Ice and checks the result twice: through the material's own
// getters, and in the descriptor the recording kit holds for it. The two sides may differ, since
// some values are kept as given but reach the kit clamped, normalised or renumbered. Changes come
// in by two routes, the setters and raw bytes patched into a serialized copy that is read back and
// post-loaded. The last test also follows slot 0 of the kit's main scene, where the manager's
// default material is copied.
class PhysicMaterialTest : public PhysicsTest
{
protected:
    // The name is set here because the tests rely on it: it appears in the expected log texts, and
    // its three letters fix the byte offset patched in the stored-values test.
    PhysicMaterialTest()
    {
        material->Reset();
        material->SetName("Ice");
        material->PostLoad(kPostLoadCreatedFromCode);
    }
    // Runs before the base fixture's destructor, so the material is gone before the rest is torn
    // down.
    ~PhysicMaterialTest() override { DeleteObject(material); }

    // Looks the material up by its current index on each call and dereferences the result
    // unchecked, so the material must already have its place in the kit's main scene.
    RecordingKit::RecordingMaterial& Kit() const
    {
        return *RecordingKit::GetMainScene()->MaterialAt(static_cast<uint16_t>(material->GetMaterialIndex()));
    }

    PhysicMaterial* material = CreateForTest<PhysicMaterial>(ClassID::PhysicMaterial);
};

TEST_F(PhysicMaterialTest, OutOfRangeValuesAreLoggedAndReplaced)
{
    // Each row pairs a setter with its getter and the descriptor field it feeds, so one loop
    // covers all of them. Bounciness is held to 0..1, so 1.5 becomes 1 and -0.2 becomes 0; the
    // friction rows show negative values becoming 0.
    const struct
    {
        void (PhysicMaterial::*set)(float);
        float (PhysicMaterial::*get)() const;
        float PhysKit::MaterialDesc::*kit;
        float given;
        float stored;
        // Null means the value is in range and nothing may be logged.
        const char* log;
    } kCases[] = {
        {&PhysicMaterial::SetBounciness, &PhysicMaterial::GetBounciness, &PhysKit::MaterialDesc::restitution,
         1.5f, 1.0f, "Physics material Ice cannot have bounciness = 1.500000"},
        {&PhysicMaterial::SetBounciness, &PhysicMaterial::GetBounciness, &PhysKit::MaterialDesc::restitution,
         -0.2f, 0.0f, "Physics material Ice cannot have bounciness = -0.200000"},
        {&PhysicMaterial::SetBounciness, &PhysicMaterial::GetBounciness, &PhysKit::MaterialDesc::restitution,
         0.5f, 0.5f, nullptr},
        {&PhysicMaterial::SetDynamicFriction, &PhysicMaterial::GetDynamicFriction,
         &PhysKit::MaterialDesc::dynamicFriction, -1.0f, 0.0f,
         "Physics material Ice cannot have dynamicFriction = -1.000000"},
        {&PhysicMaterial::SetStaticFriction, &PhysicMaterial::GetStaticFriction,
         &PhysKit::MaterialDesc::staticFriction, -2.0f, 0.0f,
         "Physics material Ice cannot have staticFriction = -2.000000"},
        {&PhysicMaterial::SetDynamicFriction2, &PhysicMaterial::GetDynamicFriction2,
         &PhysKit::MaterialDesc::dynamicFrictionV, -1.0f, 0.0f,
         "Physics material Ice cannot have dynamicFriction2 = -1.000000"},
        {&PhysicMaterial::SetStaticFriction2, &PhysicMaterial::GetStaticFriction2,
         &PhysKit::MaterialDesc::staticFrictionV, 0.3f, 0.3f, nullptr},
    };
    for (const auto& c : kCases)
    {
        // A fresh capture for each row keeps one row's message out of the next row's comparison.
        LogCapture capture;
        (material->*c.set)(c.given);
        EXPECT_EQ(c.stored, (material->*c.get)()) << c.given;
        EXPECT_EQ(c.stored, Kit().desc.*c.kit) << c.given;
        EXPECT_EQ(c.log != nullptr ? std::vector<std::string>{c.log} : std::vector<std::string>{},
                  capture.Texts());
    }
}

TEST_F(PhysicMaterialTest, AShortFrictionDirectionTurnsTheSecondPairOff)
{
    // The getter gives back the vector of length 2 as it was set, while the kit receives it at
    // unit length.
    material->SetFrictionDirection2(Vector3f(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3f(0.0f, 2.0f, 0.0f), material->GetFrictionDirection2());
    EXPECT_EQ(Vector3f(0.0f, 1.0f, 0.0f), Kit().desc.dirOfAnisotropy);
    EXPECT_EQ(uint32_t{PhysKit::kMaterialAnisotropic}, Kit().desc.flags);
    // At length 0.05 the direction counts as absent for the kit: both its axis and its anisotropic
    // flag are cleared, though the getter still returns the given vector.
    material->SetFrictionDirection2(Vector3f(0.0f, 0.05f, 0.0f));
    EXPECT_EQ(Vector3f(0.0f, 0.05f, 0.0f), material->GetFrictionDirection2());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), Kit().desc.dirOfAnisotropy);
    EXPECT_EQ(0u, Kit().desc.flags);
}

TEST_F(PhysicMaterialTest, CombineModesAreStoredInKitOrderAndReadInScriptOrder)
{
    // Script values 1 and 2 swap places in the kit: script 1 is stored as 2 and reads back as 1.
    // Values outside 0..3, here 7 and -1, become 0 on both sides.
    const struct
    {
        int32_t script;
        int32_t kit;
        int32_t readBack;
    } kCases[] = {{0, 0, 0}, {1, 2, 1}, {2, 1, 2}, {3, 3, 3}, {7, 0, 0}, {-1, 0, 0}};
    for (const auto& c : kCases)
    {
        material->SetFrictionCombine(c.script);
        material->SetBounceCombine(c.script);
        EXPECT_EQ(c.kit, Kit().desc.frictionCombineMode) << c.script;
        EXPECT_EQ(c.kit, Kit().desc.restitutionCombineMode) << c.script;
        EXPECT_EQ(c.readBack, material->GetFrictionCombine()) << c.script;
        EXPECT_EQ(c.readBack, material->GetBounceCombine()) << c.script;
    }
}

TEST_F(PhysicMaterialTest, StoredValuesAreKeptButReachTheKitInRange)
{
    material->SetBounciness(0.5f);
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(*material, bytes, kNoTransferInstructionFlags);
    // After m_Name ("Ice", padded): dynamicFriction, staticFriction, bounciness.
    const float stored[] = {-1.0f, 0.4f, 3.0f};
    // Offset 8 is the name's 4-byte length plus "Ice" and one byte of padding; a name of another
    // length could move the three floats.
    std::memcpy(bytes.data() + 8, stored, sizeof(stored));
    LogCapture capture;
    ReadObjectFromMemory(*material, bytes, kNoTransferInstructionFlags);
    material->PostLoad(kPostLoadLoadedOnDemand);
    // Unlike the setters, loading bad values logs nothing.
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_EQ(3.0f, material->GetBounciness());
    EXPECT_EQ(-1.0f, material->GetDynamicFriction());
    // The loaded 3.0 is clamped to 1 for the kit alone; the object keeps it, so saving again would
    // not alter the data.
    EXPECT_EQ(1.0f, Kit().desc.restitution);
    EXPECT_EQ(0.0f, Kit().desc.dynamicFriction);
    EXPECT_EQ((core::vector<core::string>{"bouncyness"}),
              GetRenamedFieldOldNames("PhysicMaterial", "bounciness"));
}

TEST_F(PhysicMaterialTest, TheDefaultMaterialFollowsBouncinessAtOnceAndFrictionAtPostLoad)
{
    material->SetBounciness(0.25f);
    // The manager's stored reference (after m_Gravity) names the material.
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(*manager, bytes, kNoTransferInstructionFlags);
    const int32_t instanceID = material->GetInstanceID();
    // Offset 12 skips the three floats of the gravity; the next four bytes take the instance ID.
    std::memcpy(bytes.data() + 12, &instanceID, 4);
    ReadObjectFromMemory(*manager, bytes, kNoTransferInstructionFlags);
    manager->PostLoad(kPostLoadCreatedFromCode);
    ASSERT_EQ(material, manager->GetResolvedDefaultMaterial());
    // Held by reference, so the checks below see later writes to the same slot without looking it
    // up again.
    const PhysKit::MaterialDesc& slot0 = RecordingKit::GetMainScene()->MaterialAt(0)->desc;
    EXPECT_EQ(0.25f, slot0.restitution);
    EXPECT_EQ(0.4f, slot0.dynamicFriction);

    // No PostLoad is needed here: the bounciness setter writes through to slot 0 itself.
    material->SetBounciness(0.75f);
    EXPECT_EQ(0.75f, slot0.restitution);
    // The friction setter leaves slot 0 at 0.4 until the material's next PostLoad copies the new
    // value over.
    material->SetDynamicFriction(0.1f);
    EXPECT_EQ(0.4f, slot0.dynamicFriction);
    material->PostLoad(kPostLoadCreatedFromCode);
    EXPECT_EQ(0.1f, slot0.dynamicFriction);
}
} // namespace
