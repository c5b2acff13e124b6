// The reverb zone over the kit in pull mode: defaults and clamps, the record sent for each
// preset, the enable and disable life of its kit reverb, the frame update and the blend the
// kit makes of it by the listener's distance.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/Kit/Reverb3D.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Audio/Testing/AudioTestSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

using namespace vexel::kit;

namespace reverb_zone_tests
{
// One row of the built-in presets as the zone must send it.
struct PresetRow
{
    // Indexes the built-in rows from 0 to 26. In the table the environment is always one less than
    // the preset, so preset 0 sends -1.
    int preset;
    int environment;
    // Separate from diffusion below: this one stays between 0.21 and 1 in the table, while the
    // other goes up to 100.
    float environmentDiffusion;
    int room;
    int roomHF;
    float decayTime;
    float decayHFRatio;
    int reflections;
    float reflectionsDelay;
    int reverb;
    float reverbDelay;
    float modulationTime;
    float modulationDepth;
    float diffusion;
    float density;
    uint32_t flags;
};

// Fields that are equal for all presets, such as the LF room level and the two reference
// frequencies, have no column here and are compared with constants in the test. Values have to
// match the zone's own table field by field, so a change to one needs the same change to the
// other.
const PresetRow kPresets[] = {
    {0, -1, 1.0f, -10000, -10000, 1.0f, 1.0f, -2602, 0.007f, 200, 0.011f, 0.25f, 0.0f, 0.0f, 0.0f, 0x33Fu},
    {1, 0, 1.0f, -1000, -100, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {2, 1, 1.0f, -1000, -6000, 0.17f, 0.1f, -1204, 0.001f, 207, 0.002f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {3, 2, 1.0f, -1000, -454, 0.4f, 0.83f, -1646, 0.002f, 53, 0.003f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {4, 3, 1.0f, -1000, -1200, 1.49f, 0.54f, -370, 0.007f, 1030, 0.011f, 0.25f, 0.0f, 100.0f, 60.0f, 0x3Fu},
    {5, 4, 1.0f, -1000, -6000, 0.5f, 0.1f, -1376, 0.003f, -1104, 0.004f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {6, 5, 1.0f, -1000, -300, 2.31f, 0.64f, -711, 0.012f, 83, 0.017f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {7, 6, 1.0f, -1000, -476, 4.32f, 0.59f, -789, 0.02f, -289, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {8, 7, 1.0f, -1000, -500, 3.92f, 0.7f, -1230, 0.02f, -2, 0.029f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {9, 8, 1.0f, -1000, 0, 2.91f, 1.3f, -602, 0.015f, -302, 0.022f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1Fu},
    {10, 9, 1.0f, -1000, -698, 7.24f, 0.33f, -1166, 0.02f, 16, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {11, 10, 1.0f, -1000, -1000, 10.05f, 0.23f, -602, 0.02f, 198, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {12, 11, 1.0f, -1000, -4000, 0.3f, 0.1f, -1831, 0.002f, -1630, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {13, 12, 1.0f, -1000, -300, 1.49f, 0.59f, -1219, 0.007f, 441, 0.011f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {14, 13, 1.0f, -1000, -237, 2.7f, 0.79f, -1214, 0.013f, 395, 0.02f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {15, 14, 0.3f, -1000, -270, 1.49f, 0.86f, -1204, 0.007f, -4, 0.011f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3Fu},
    {16, 15, 0.3f, -1000, -3300, 1.49f, 0.54f, -2560, 0.162f, -229, 0.088f, 0.25f, 0.0f, 79.0f, 100.0f,
     0x3Fu},
    {17, 16, 0.5f, -1000, -800, 1.49f, 0.67f, -2273, 0.007f, -1691, 0.011f, 0.25f, 0.0f, 50.0f, 100.0f,
     0x3Fu},
    {18, 17, 0.27f, -1000, -2500, 1.49f, 0.21f, -2780, 0.3f, -1434, 0.1f, 0.25f, 0.0f, 27.0f, 100.0f, 0x1Fu},
    {19, 18, 1.0f, -1000, -1000, 1.49f, 0.83f, -10000, 0.061f, 500, 0.025f, 0.25f, 0.0f, 100.0f, 100.0f,
     0x3Fu},
    {20, 19, 0.21f, -1000, -2000, 1.49f, 0.5f, -2466, 0.179f, -1926, 0.1f, 0.25f, 0.0f, 21.0f, 100.0f, 0x3Fu},
    {21, 20, 1.0f, -1000, 0, 1.65f, 1.5f, -1363, 0.008f, -1153, 0.012f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1Fu},
    {22, 21, 0.8f, -1000, -1000, 2.81f, 0.14f, 429, 0.014f, 1023, 0.021f, 0.25f, 0.0f, 80.0f, 60.0f, 0x3Fu},
    {23, 22, 1.0f, -1000, -4000, 1.49f, 0.1f, -449, 0.007f, 1700, 0.011f, 1.18f, 0.348f, 100.0f, 100.0f,
     0x3Fu},
    {24, 23, 0.5f, -1000, 0, 8.39f, 1.39f, -115, 0.002f, 985, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1Fu},
    {25, 24, 0.6f, -1000, -400, 17.23f, 0.56f, -1713, 0.02f, -613, 0.03f, 0.25f, 0.31f, 100.0f, 100.0f,
     0x1Fu},
    {26, 25, 0.5f, -1000, -151, 7.56f, 0.91f, -626, 0.02f, 774, 0.03f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1Fu},
};

class ZoneEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Static storage keeps the row array alive after SetUp returns.
        static constexpr const EngineSubsystem* kRows[] = {&kAudioSubsystem};
        StartSceneRuntime(kRows);
    }
    void TearDown() override { StopSceneRuntime(); }
};

// googletest owns the environment from here on and deletes it itself.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new ZoneEnvironment);

// Starts a manager whose kit is already open and then a scene for the zones, so a zone added by a
// test can get its kit reverb at once.
class AudioReverbZoneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartPullModeAudioManager(m_Manager));
        m_Scene = std::make_unique<SceneBuilder>();
    }
    void TearDown() override
    {
        // The scene goes first, so the zones are destroyed while the manager and its kit system
        // still exist. Only then is the system closed, the context cleared and the manager
        // deleted.
        m_Scene.reset();
        m_Manager->CloseAudioSystem();
        SetManagerPtrInContext(kAudioManagerIndex, nullptr);
        DeleteObject(m_Manager);
    }
    // The position is set before the component is added, so the zone already stands in its place
    // when it becomes enabled. The scene owns the zone; the reference is good until the scene is
    // reset.
    AudioReverbZone& Zone(const Vector3f& at = Vector3f(0, 0, 0))
    {
        GameObject& object = m_Scene->CreateGameObject("room");
        object.GetTransform()->SetPosition(at);
        return m_Scene->AddComponent<AudioReverbZone>(object, ClassID::AudioReverbZone);
    }
    // The record the kit reverb holds now.
    static ReverbProperties Sent(AudioReverbZone& zone)
    {
        ReverbProperties record;
        // A function that returns a value cannot use the ASSERT macros, so a missing reverb is
        // reported here and guarded again below, and the caller gets a default record to compare.
        EXPECT_NE(zone.GetReverb(), nullptr);
        if (zone.GetReverb())
        {
            EXPECT_EQ(zone.GetReverb()->getProperties(&record), kOk);
        }
        return record;
    }
    // The kit's send weight for a listener at x on the zone's axis.
    float WeightAt(float x)
    {
        const Vector position{x, 0, 0};
        const Vector zero{0, 0, 0};
        const Vector forward{0, 0, 1};
        const Vector up{0, 1, 0};
        // The listener has to be placed before the update, since the weight is read for the state
        // that update leaves behind. Forward and up are unit vectors at right angles.
        m_Manager->GetSystem()->set3DListenerAttributes(0, &position, &zero, &forward, &up);
        m_Manager->Update();
        // A negative weight cannot be a result, so a query that writes nothing fails the caller's
        // check.
        float weight = -1.0f;
        EXPECT_EQ(m_Manager->GetSystem()->getReverbBlend(&weight, nullptr), kOk);
        return weight;
    }

    AudioManager* m_Manager = nullptr;
    std::unique_ptr<SceneBuilder> m_Scene;
};

TEST(AudioReverbZoneStoredForm, FieldsInOrderAndRoundTrip)
{
    AudioReverbZone zone(kMemBaseObject);
    TypeTreeNode tree;
    GenerateTypeTree(zone, tree, 0);
    EXPECT_STREQ(tree.typeName.c_str(), "AudioReverbZone");
    std::vector<std::string> fields;
    // Joins name and type into one string, so a single comparison covers the order, the names and
    // the types of the stored fields.
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str());
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_MinDistance:float",
                          "m_MaxDistance:float", "m_ReverbPreset:int", "m_Room:int", "m_RoomHF:int",
                          "m_DecayTime:float", "m_DecayHFRatio:float", "m_Reflections:int",
                          "m_ReflectionsDelay:float", "m_Reverb:int", "m_ReverbDelay:float",
                          "m_HFReference:float", "m_RoomRolloffFactor:float", "m_Diffusion:float",
                          "m_Density:float", "m_LFReference:float", "m_RoomLF:int"}));

    // The values differ from what a zone starts with in a scene, such as preset 1 and room -1000,
    // so a field skipped in the round trip would show. They are written directly because this bare
    // zone has no kit reverb to send to.
    zone.m_ReverbPreset = 27;
    zone.m_Room = -321;
    zone.m_LFReference = 400.0f;
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    WriteObjectToMemory(zone, stored, 0);
    AudioReverbZone read(kMemBaseObject);
    ReadObjectFromMemory(read, stored, 0);
    EXPECT_EQ(read.m_ReverbPreset, 27);
    EXPECT_EQ(read.m_Room, -321);
    EXPECT_FLOAT_EQ(read.m_LFReference, 400.0f);
}

TEST_F(AudioReverbZoneTest, EnabledZoneSendsEachBuiltInRowWhole)
{
    AudioReverbZone& zone = Zone();
    ASSERT_NE(zone.GetReverb(), nullptr);
    for (const PresetRow& row : kPresets)
    {
        // The zone starts at preset 1 and the table at 0, so each step is a real change; setting
        // the current preset again would send nothing.
        zone.SetReverbPreset(row.preset);
        // An edit of a built-in row's field never reaches the kit.
        zone.SetField(&AudioReverbZone::m_Room, -50);
        // Read after the edit, so this also shows that the edit did not reach the kit: the room
        // must still be the row's value and not -50.
        const ReverbProperties r = Sent(zone);
        SCOPED_TRACE(row.preset);
        EXPECT_EQ(r.instance, 0);
        EXPECT_EQ(r.environment, row.environment);
        EXPECT_FLOAT_EQ(r.environmentDiffusion, row.environmentDiffusion);
        EXPECT_EQ(r.room, row.room);
        EXPECT_EQ(r.roomHF, row.roomHF);
        EXPECT_EQ(r.roomLF, 0);
        EXPECT_FLOAT_EQ(r.decayTime, row.decayTime);
        EXPECT_FLOAT_EQ(r.decayHFRatio, row.decayHFRatio);
        EXPECT_FLOAT_EQ(r.decayLFRatio, 1.0f);
        EXPECT_EQ(r.reflections, row.reflections);
        EXPECT_FLOAT_EQ(r.reflectionsDelay, row.reflectionsDelay);
        EXPECT_EQ(r.reverb, row.reverb);
        EXPECT_FLOAT_EQ(r.reverbDelay, row.reverbDelay);
        EXPECT_FLOAT_EQ(r.modulationTime, row.modulationTime);
        EXPECT_FLOAT_EQ(r.modulationDepth, row.modulationDepth);
        EXPECT_FLOAT_EQ(r.hfReference, 5000.0f);
        EXPECT_FLOAT_EQ(r.lfReference, 250.0f);
        EXPECT_FLOAT_EQ(r.diffusion, row.diffusion);
        EXPECT_FLOAT_EQ(r.density, row.density);
        EXPECT_EQ(r.flags, row.flags);
        // The edit is kept in the zone's own field even though the kit goes on using the built-in
        // row.
        EXPECT_EQ(zone.m_Room, -50);
    }
}

TEST_F(AudioReverbZoneTest, UserAndOutOfRangePresetsAreBuiltFromTheFields)
{
    AudioReverbZone& zone = Zone();
    // 27 is the user preset; anything outside the built-in rows is treated like it and kept.
    for (int preset : {27, 28, -1, -40, 1000})
    {
        // Going through preset 5 refills the fields from that row, which also removes the edits of
        // the previous round, so each preset starts from the same values.
        zone.SetReverbPreset(5);
        zone.SetReverbPreset(preset);
        // A number outside the table is stored as given and not clamped to 27.
        EXPECT_EQ(zone.GetReverbPreset(), preset);
        zone.SetField(&AudioReverbZone::m_Room, -50);
        zone.SetField(&AudioReverbZone::m_DecayTime, 3.5f);
        zone.SetField(&AudioReverbZone::m_RoomLF, -20);
        const ReverbProperties r = Sent(zone);
        SCOPED_TRACE(preset);
        // What the zone has no field for takes fixed values: environment -1, full environment
        // diffusion, modulation 0.25 and 0, and flags 0x33F, the same as in built-in row 0.
        EXPECT_EQ(r.environment, -1);
        EXPECT_FLOAT_EQ(r.environmentDiffusion, 1.0f);
        EXPECT_EQ(r.room, -50);
        EXPECT_EQ(r.roomLF, -20);
        EXPECT_FLOAT_EQ(r.decayTime, 3.5f);
        EXPECT_FLOAT_EQ(r.decayLFRatio, 1.0f);
        EXPECT_FLOAT_EQ(r.modulationTime, 0.25f);
        EXPECT_FLOAT_EQ(r.modulationDepth, 0.0f);
        EXPECT_EQ(r.flags, 0x33Fu);
        // The fields came from row 5 when the preset changed; nothing else was copied.
        EXPECT_EQ(r.roomHF, -6000);
        EXPECT_FLOAT_EQ(r.decayHFRatio, 0.1f);
    }
}

TEST_F(AudioReverbZoneTest, DefaultsClampsAndLoad)
{
    AudioReverbZone& zone = Zone();
    EXPECT_EQ(zone.GetReverbPreset(), 1);
    EXPECT_FLOAT_EQ(zone.GetMinDistance(), 10.0f);
    EXPECT_FLOAT_EQ(zone.GetMaxDistance(), 15.0f);
    // The starting fields are those of built-in row 1, in keeping with the default preset.
    EXPECT_EQ(zone.m_Room, -1000);
    EXPECT_EQ(zone.m_RoomHF, -100);
    EXPECT_FLOAT_EQ(zone.m_DecayTime, 1.49f);

    // The maximum cannot go below the minimum: 4 is raised to the current minimum of 10.
    zone.SetMaxDistance(4.0f);
    EXPECT_FLOAT_EQ(zone.GetMaxDistance(), 10.0f);
    // Setting through SetField applies the field's range, so 5 is held at 0.3; a direct write to
    // the member would skip this.
    zone.SetField(&AudioReverbZone::m_ReflectionsDelay, 5.0f);
    EXPECT_FLOAT_EQ(zone.m_ReflectionsDelay, 0.3f);
    zone.SetMinDistance(-2.0f);
    EXPECT_FLOAT_EQ(zone.GetMinDistance(), 0.0f);

    // A loaded rolloff factor never survives the load.
    zone.m_RoomRolloffFactor = 6.0f;
    // The direct write above stands for a value read from storage; the load then resets it to 0.
    zone.PostLoad(0);
    EXPECT_FLOAT_EQ(zone.m_RoomRolloffFactor, 0.0f);
}

TEST_F(AudioReverbZoneTest, SettingTheCurrentPresetChangesNothing)
{
    AudioReverbZone& zone = Zone();
    // Moving from preset 1 to 27 leaves the fields as row 1 filled them, so the kit is sent a room
    // of -1000.
    zone.SetReverbPreset(27);
    zone.m_Room = -300; // stored without an apply
    zone.SetReverbPreset(27);
    // The repeated preset returns without sending, so the kit still holds -1000 while the field
    // keeps -300. Code that writes a member directly therefore cannot use this setter to push the
    // value.
    EXPECT_EQ(Sent(zone).room, -1000);
    EXPECT_EQ(zone.m_Room, -300);
}

TEST_F(AudioReverbZoneTest, DisableKeepsTheReverbInactiveAndEnableReapplies)
{
    AudioReverbZone& zone = Zone();
    // Kept to show that disabling and enabling reuse one kit reverb and do not release and create
    // it again.
    Reverb3D* reverb = zone.GetReverb();
    ASSERT_NE(reverb, nullptr);
    bool active = false;
    ASSERT_EQ(reverb->getActive(&active), kOk);
    EXPECT_TRUE(active);

    zone.SetEnabled(false);
    EXPECT_EQ(zone.GetReverb(), reverb);
    ASSERT_EQ(reverb->getActive(&active), kOk);
    EXPECT_FALSE(active);

    zone.SetReverbPreset(27);
    // Written while the zone is disabled and without any setter, so only the enable that follows
    // can bring it to the kit.
    zone.m_Room = -70;
    zone.SetEnabled(true);
    EXPECT_EQ(zone.GetReverb(), reverb);
    ASSERT_EQ(reverb->getActive(&active), kOk);
    EXPECT_TRUE(active);
    EXPECT_EQ(Sent(zone).room, -70);
}

TEST_F(AudioReverbZoneTest, FrameUpdatePassesPositionAndRadii)
{
    AudioReverbZone& zone = Zone(Vector3f(1, 2, 3));
    // The minimum has to go first. The default minimum is 10, and with it still in place a maximum
    // of 6 would be raised to 10.
    zone.SetMinDistance(2.0f);
    zone.SetMaxDistance(6.0f);
    // The object moves after the zone was enabled, so the new position can reach the kit only
    // through the manager's update.
    zone.GetGameObject().GetTransform()->SetPosition(Vector3f(4, 5, 6));
    m_Manager->Update();
    Vector position;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    ASSERT_EQ(zone.GetReverb()->get3DAttributes(&position, &minDistance, &maxDistance), kOk);
    EXPECT_FLOAT_EQ(position.x, 4.0f);
    EXPECT_FLOAT_EQ(position.y, 5.0f);
    EXPECT_FLOAT_EQ(position.z, 6.0f);
    EXPECT_FLOAT_EQ(minDistance, 2.0f);
    EXPECT_FLOAT_EQ(maxDistance, 6.0f);
}

TEST_F(AudioReverbZoneTest, SendWeightFallsFromFullInsideMinToNoneBeyondMax)
{
    AudioReverbZone& zone = Zone();
    zone.SetMinDistance(2.0f);
    zone.SetMaxDistance(10.0f);
    EXPECT_FLOAT_EQ(WeightAt(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(WeightAt(1.9f), 1.0f);
    EXPECT_FLOAT_EQ(WeightAt(12.0f), 0.0f);
    float last = 1.0f;
    // Samples 2.5, 4, 5.5, 7 and 8.5, all strictly between the radii. Each weight must be below
    // the one before, starting from 1, and still above 0; the exact shape of the curve is left
    // open.
    for (float x = 2.5f; x < 10.0f; x += 1.5f)
    {
        const float weight = WeightAt(x);
        EXPECT_LT(weight, last) << x;
        EXPECT_GT(weight, 0.0f) << x;
        last = weight;
    }
    // A disabled zone sends nothing.
    zone.SetEnabled(false);
    // The listener stands at the centre, where the enabled zone gave 1, so the zero comes from
    // disabling and not from distance.
    EXPECT_FLOAT_EQ(WeightAt(0.0f), 0.0f);
}

TEST_F(AudioReverbZoneTest, CloseReleasesTheReverbsAndReloadRestoresTheListedZones)
{
    AudioReverbZone& zone = Zone();
    zone.SetReverbPreset(27);
    zone.SetField(&AudioReverbZone::m_Room, -40);
    m_Manager->CloseAudioSystem();
    // Closing takes the kit reverb from the zone, so the zone must not keep the old pointer; the
    // zone itself and its fields stay.
    EXPECT_EQ(zone.GetReverb(), nullptr);
    // The zone is not touched between the close and the reload: the manager finds it in its own
    // list and has it create and fill a new reverb.
    m_Manager->ReloadAudioSystem();
    ASSERT_NE(zone.GetReverb(), nullptr);
    EXPECT_EQ(Sent(zone).room, -40);
    // Full weight at the centre shows that the new reverb is active and placed, and not merely
    // created.
    EXPECT_FLOAT_EQ(WeightAt(0.0f), 1.0f);
}
} // namespace reverb_zone_tests
