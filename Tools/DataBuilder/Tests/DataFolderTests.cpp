// The data folder built at build time by the builder tool, in its own process, from
// Data/SmallFolder.vdesc, opened with the player's serialized-file reader.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Camera/GraphicsSettings.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
// The macro has to expand to a string literal, because the path is formed by joining adjacent
// literals.
const char* const kMainData = VEXEL_SMALL_DATA_FOLDER "/mainData";

// Opens the file anew for each test. Objects exist only once a test calls ReadAll, which has to
// come before Find; tests that need just the entry table or the raw bytes can do without it.
class SmallFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test works on a
        // file that did not open.
        ASSERT_TRUE(
            m_File.Open(kMainData, ResourceImageGroup(), kSerializedFileBlockSize, 4, kTransferPlayerData));
    }
    void TearDown() override
    {
        // Runs after a failed assertion in the test body too, so whatever was read up to then is
        // still deleted.
        for (Object* object : m_Objects)
            DeleteObject(object);
    }

    // Reads every object; the log must stay empty (a read of another byte count than
    // stored is logged by the reader).
    void ReadAll()
    {
        // Has to be in place before the first read, since the log is how a wrong byte count shows
        // up.
        LogCapture capture;
        for (const SerializedObjectEntry& entry : m_File.GetObjects())
        {
            // Reset for each entry, so that a read which yields nothing cannot pass with the
            // previous entry's object.
            Object* object = nullptr;
            m_File.ReadObject(entry.pathID, 0, kCreateObjectDefault, true, object);
            ASSERT_NE(object, nullptr) << entry.pathID;
            EXPECT_EQ(object->GetClassID(), entry.classID);
            // Stored only after the null check, so the list never holds a null pointer for
            // TearDown or Find to meet.
            m_Objects.push_back(object);
        }
        // The streamed text is evaluated only when the check fails, which means there is at least
        // one captured entry for front() to return.
        EXPECT_TRUE(capture.Empty()) << capture.Texts().front();
    }

    // Returns the first object of the class in file order. T has to be the type that classID
    // stands for, as the static_cast is not checked at run time. The reference is good until
    // TearDown.
    template <class T> T& Find(int32_t classID)
    {
        for (Object* object : m_Objects)
            if (object->GetClassID() == classID)
                return *static_cast<T*>(object);
        ADD_FAILURE() << "no object of class " << classID;
        return *static_cast<T*>(m_Objects.front());
    }

    SerializedFile m_File;
    // Owns the objects that ReadAll created, in the order of the file's entries.
    std::vector<Object*> m_Objects;
};

TEST_F(SmallFolder, EveryObjectReadsBackWithExactlyItsByteCount)
{
    const int32_t expectedClasses[] = {
        ClassID::PlayerSettings,   ClassID::InputManager,    ClassID::BuildSettings,
        ClassID::GraphicsSettings, ClassID::QualitySettings, ClassID::TimeManager,
        ClassID::TagManager,       ClassID::GameObject,      ClassID::Transform};
    // Guards the loop below, which indexes the entries by the length of the expected list. The
    // list is in file order, so reordering the objects in the description means reordering it too.
    ASSERT_EQ(m_File.GetObjects().size(), std::size(expectedClasses));
    for (size_t i = 0; i < std::size(expectedClasses); ++i)
        EXPECT_EQ(m_File.GetObjects()[i].classID, expectedClasses[i]);
    EXPECT_EQ(m_File.GetObjects()[7].pathID, 100);
    EXPECT_EQ(m_File.GetObjects()[8].pathID, 101);
    ASSERT_EQ(m_File.GetExternals().size(), 1u);
    EXPECT_EQ(m_File.GetExternals()[0].path, "vexel default resources");
    // The checks above look only at the tables; this call reads the objects themselves and so
    // tests their byte counts.
    ReadAll();
}

TEST_F(SmallFolder, HoldsTheDescribedValues)
{
    ReadAll();
    const PlayerSettings& player = Find<PlayerSettings>(ClassID::PlayerSettings);
    EXPECT_EQ(player.companyName, "Vexel Test");
    EXPECT_EQ(player.productName, "Small Folder");
    EXPECT_EQ(player.defaultScreenOrientation, 3);
    EXPECT_EQ(player.defaultScreenWidthWeb, 800);
    EXPECT_EQ(player.cursorHotspot.y, 3.5f);
    EXPECT_FALSE(player.m_SupportedAspectRatios.ratio5x4);
    EXPECT_TRUE(player.m_OverrideIPodMusic);

    BuildSettings& build = Find<BuildSettings>(ClassID::BuildSettings);
    // Done before the level and class hash lookups below.
    build.PostLoad(kPostLoadLoadedOnDemand);
    // Level indices and file names differ by one here: index 1 is stored in "level0", and the name
    // "second" leads to that same index 1.
    EXPECT_EQ(build.GetLevelPathName(1), "level0");
    EXPECT_EQ(build.GetLevelIndex("second"), 1);
    EXPECT_EQ(build.GetRuntimeClassHash(4), 0xdeadbeefu);
    EXPECT_EQ(build.GetRuntimeClassHash(1), 17u);

    EXPECT_EQ(Find<GraphicsSettings>(ClassID::GraphicsSettings).GetAlwaysIncludedShaders().size(), 1u);
    EXPECT_EQ(Find<QualitySettings>(ClassID::QualitySettings).GetLevelCount(), 6);
    EXPECT_EQ(Find<QualitySettings>(ClassID::QualitySettings).GetCurrentIndex(), 1);
    EXPECT_EQ(Find<InputManager>(ClassID::InputManager).GetAxes().size(),
              size_t(InputManager::kDefaultAxisCount));
    // Compared without a tolerance. 0.01 has no exact binary form, so this holds only if the file
    // stores the very float that the literal rounds to.
    EXPECT_EQ(Find<TimeManager>(ClassID::TimeManager).GetFixedDeltaTime(), 0.01f);
    EXPECT_EQ(Find<TimeManager>(ClassID::TimeManager).GetTimeScale(), 0.5f);
    // Takes just the index and no object, unlike the lookups through Find around it.
    EXPECT_EQ(LayerIndexToName(8), "Ground");
    EXPECT_STREQ(Find<GameObject>(ClassID::GameObject).GetName(), "Hero");
    EXPECT_EQ(Find<GameObject>(ClassID::GameObject).GetComponentCount(), 1);
    EXPECT_EQ(Find<Transform>(ClassID::Transform).GetLocalPosition().z, 3.0f);
}

TEST_F(SmallFolder, StoresReferencesAsFileAndPathIDs)
{
    // The graphics settings' one shader lies in the external file (file ID 1) at path ID 7;
    // the game object's component is the transform of this file (file ID 0) at path ID 101.
    core::string bytes;
    // Works on the raw bytes rather than on objects, so ReadAll is not needed.
    ASSERT_TRUE(ReadFileToString(&bytes, kMainData, INT64_MAX));
    // Copies one object's bytes, taking byteStart as an offset from the start of the file. The
    // length is passed explicitly because the data contains zero bytes. An unknown path ID gives
    // an empty string, which the size checks below catch before anything is copied out.
    auto stored = [&](int32_t pathID)
    {
        for (const SerializedObjectEntry& entry : m_File.GetObjects())
            if (entry.pathID == pathID)
                return std::string(bytes.data() + entry.byteStart, entry.byteSize);
        return std::string();
    };
    const std::string shaders = stored(4);
    // Three 4-byte integers: the number of shaders, then the file ID and path ID of the only one.
    ASSERT_EQ(shaders.size(), 12u);
    int32_t values[3];
    std::memcpy(values, shaders.data(), sizeof(values));
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[2], 7);
    const std::string components = stored(100);
    // Only the first 16 bytes are examined, so the object may hold more data after them. The
    // reference is in the last two integers, pair[2] and pair[3].
    ASSERT_GE(components.size(), 16u);
    int32_t pair[4];
    std::memcpy(pair, components.data(), sizeof(pair));
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], 4);
    EXPECT_EQ(pair[2], 0);
    EXPECT_EQ(pair[3], 101);
}
} // namespace
