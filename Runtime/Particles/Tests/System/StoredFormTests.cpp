/*
 * Pins down the serialized layout of a particle system and what a write and read do to values out
 * of range. The layout test generates a type tree from a live system and compares its direct
 * children, as text, with fixed lists, so a renamed, retyped, added or moved field shows up as a
 * difference. The other test writes one system to bytes, reads them into a second one and checks
 * the values there.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Lists the direct children as "type name" in stored order and does not descend, so a module
// appears as one entry however many fields it holds.
std::vector<std::string> Fields(const TypeTreeNode& node)
{
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : node.children)
        fields.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    return fields;
}

// Returns a reference into the tree, valid as long as the root is.
const TypeTreeNode& Child(const TypeTreeNode& node, const char* name)
{
    for (const TypeTreeNode& child : node.children)
        if (std::string(child.fieldName.c_str()) == name)
            return child;
    // With no match the failure is recorded and the node itself is returned, so the caller still
    // gets a valid reference. The field comparison that follows then runs on the wrong node and
    // reports its own difference.
    ADD_FAILURE() << name;
    return node;
}

TEST(ParticleSystemStoredForm, SettingsInlineThenSixteenModuleRecords)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    TypeTreeNode root;
    GenerateTypeTree(system, root, 0);
    // Order counts as much as names. The extra parentheses keep the commas in the braces from
    // being taken as separators between macro arguments.
    EXPECT_EQ((std::vector<std::string>{"PPtr<GameObject> m_GameObject",
                                        "float lengthInSec",
                                        "float startDelay",
                                        "float speed",
                                        "unsigned int randomSeed",
                                        "bool looping",
                                        "bool prewarm",
                                        "bool playOnAwake",
                                        "bool moveWithTransform",
                                        "InitialModule InitialModule",
                                        "ShapeModule ShapeModule",
                                        "EmissionModule EmissionModule",
                                        "SizeModule SizeModule",
                                        "RotationModule RotationModule",
                                        "ColorModule ColorModule",
                                        "UVModule UVModule",
                                        "VelocityModule VelocityModule",
                                        "ForceModule ForceModule",
                                        "ExternalForcesModule ExternalForcesModule",
                                        "ClampVelocityModule ClampVelocityModule",
                                        "SizeBySpeedModule SizeBySpeedModule",
                                        "RotationBySpeedModule RotationBySpeedModule",
                                        "ColorBySpeedModule ColorBySpeedModule",
                                        "CollisionModule CollisionModule",
                                        "SubModule SubModule"}),
              Fields(root));
    EXPECT_EQ((std::vector<std::string>{"bool enabled", "MinMaxCurve startLifetime", "MinMaxCurve startSpeed",
                                        "MinMaxGradient startColor", "MinMaxCurve startSize",
                                        "MinMaxCurve startRotation", "float gravityModifier",
                                        "float inheritVelocity", "int maxNumParticles"}),
              Fields(Child(root, "InitialModule")));
    // Bursts are stored as four fixed counts followed by four fixed times, not as pairs or as an
    // array of variable length. The number of bursts in use comes last.
    EXPECT_EQ((std::vector<std::string>{"bool enabled", "int m_Type", "MinMaxCurve rate", "UInt16 cnt0",
                                        "UInt16 cnt1", "UInt16 cnt2", "UInt16 cnt3", "float time0",
                                        "float time1", "float time2", "float time3", "UInt8 m_BurstCount"}),
              Fields(Child(root, "EmissionModule")));
}

TEST(ParticleSystemStoredForm, ReadBackSanitisesSettingsAndBlocksTheProceduralPath)
{
    SceneBuilder builder;
    ParticleSystem& written = AddStoppedSystem(builder, "written");
    ParticleSystemSettings& settings = written.GetSettings();
    // These assignments go straight into the fields, so the written system really holds values out
    // of range: a cycle of 0.01 s, a negative delay, a negative speed and, below, a negative cap.
    settings.lengthInSec = 0.01f;
    settings.startDelay = -2.0f;
    settings.speed = -1.0f;
    settings.randomSeed = 77;
    written.GetInitialModule().maxNumParticles = -5;
    ParticleSystem& read = AddStoppedSystem(builder, "read");
    const std::vector<uint8_t> bytes = WriteToBytes(written);
    // The read must consume exactly the bytes that were written. With a mismatch the values below
    // would mean nothing, so the test ends here.
    ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    // The cycle is raised to 0.1 s, while the negative delay, speed and cap become 0. The seed is
    // valid and must come through unchanged. A cap of -5 set from a script stays as it is in
    // memory; the change to 0 belongs to the stored form.
    EXPECT_EQ(0.1f, read.GetSettings().lengthInSec);
    EXPECT_EQ(0.0f, read.GetSettings().startDelay);
    EXPECT_EQ(0.0f, read.GetSettings().speed);
    EXPECT_EQ(77u, read.GetSettings().randomSeed);
    EXPECT_EQ(0, read.GetInitialModule().maxNumParticles);
    EXPECT_TRUE(read.GetPlayState().proceduralBlocked);
}
} // namespace
