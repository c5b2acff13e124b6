/*
 * Follows the table of kinds from its text to what is generated from it. The parser's tests give
 * text to ParseGameKinds and expect either a filled table, which GameKindTableText can write out
 * again, or an error with the output untouched. The last test puts a table with one more kind in
 * use and looks for that kind in the rigs, the prefabs, the resource list and the sounds. The
 * table in use is shared by the whole program, so the fixture has to put the game's own back
 * before another test reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tools/GameData/GameArt.h"
#include "Tools/GameData/GameKinds.h"
#include "Tools/GameData/GamePrefabs.h"
#include "Tools/GameData/GameSkeletons.h"
#include "Tools/GameData/GameSounds.h"
#include "Tools/GameData/GameWorld.h"

namespace
{
using namespace gamedata;

std::string ReadFile(const std::string& path)
{
    // Read as bytes, so a changed line end in the committed file is a difference too.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The game's table with one more walking kind before the boss, in place until the test ends.
class SixthKind : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept as a copy, since UseGameKindTable replaces what GameKindTable gives.
        m_Game = GameKindTable();
        GameKinds kinds = m_Game;
        // Inserted before the last name because the boss must stay last: Ghost becomes kind 4 and
        // Boss moves from 4 to 5.
        kinds.names.insert(kinds.names.end() - 1, "Ghost");
        UseGameKindTable(kinds);
    }
    // Runs after a failed assert in the test's body as well, so the game's table comes back either
    // way.
    void TearDown() override { UseGameKindTable(m_Game); }

private:
    GameKinds m_Game;
};

TEST(GameKinds, TheCommittedTableIsTheGamesAndItsTextIsTheFile)
{
    const GameKinds& kinds = GameKindTable();
    ASSERT_TRUE(GameKindTableError().empty()) << GameKindTableError();
    EXPECT_EQ(kinds.stages, 9);
    // The counts divide evenly: 216 waves make 24 for each of 9 stages, and one boss for every 8
    // waves.
    EXPECT_EQ(kinds.waves, 216);
    EXPECT_EQ(kinds.bosses, 27);
    EXPECT_EQ(kinds.names,
              (std::vector<std::string>{"Monster0", "Monster1", "Monster2", "Monster3", "Boss"}));
    EXPECT_EQ(kinds.BossKind(), 4);
    // Writing the parsed table must give the committed file byte for byte, so the file has to keep
    // the writer's own form.
    EXPECT_EQ(GameKindTableText(kinds), ReadFile(VEXEL_GAME_KINDS_FILE));
    EXPECT_EQ(KindPrefabPath("Boss"), "Actors/Boss");
    EXPECT_EQ(KindSoundName("Monster0"), "monster0");
}

TEST(GameKinds, ABrokenTableNamesItsLineAndLeavesTheOutputAlone)
{
    const std::string counts = "stages,9\nwaves,216\nbosses,27\n";
    const struct
    {
        const char* name;
        std::string text;
        const char* error;
    } kCases[] = {
        {"empty", "", "kinds table: the stage, wave and boss counts are not all given"},
        {"no boss", counts + "kind,A", "kinds table: no walking kind before the boss"},
        {"boss alone", counts + "boss,B", "kinds table: no walking kind before the boss"},
        {"kind after the boss", counts + "kind,A\nboss,B\nkind,C",
         "kinds table line 6: a kind after the boss"},
        {"two bosses", counts + "kind,A\nboss,B\nboss,C", "kinds table line 6: a kind after the boss"},
        {"name twice", counts + "kind,A\nkind,A\nboss,B", "kinds table line 5: a name seen before"},
        {"path in a name", counts + "kind,../A\nboss,B",
         "kinds table line 4: a name that is not 1 to 32 letters and digits"},
        {"empty name", counts + "kind,\nboss,B",
         "kinds table line 4: a name that is not 1 to 32 letters and digits"},
        {"long name", counts + "kind," + std::string(33, 'a') + "\nboss,B",
         "kinds table line 4: a name that is not 1 to 32 letters and digits"},
        {"count twice", "stages,9\nstages,9", "kinds table line 2: a count seen before"},
        {"zero count", "stages,0", "kinds table line 1: a count that is not a number from 1 to 100000"},
        {"huge count", "waves,999999999999",
         "kinds table line 1: a count that is not a number from 1 to 100000"},
        {"signed count", "waves,-5", "kinds table line 1: a count that is not a number from 1 to 100000"},
        {"unknown key", "levels,3", "kinds table line 1: an unknown key"},
        {"three fields", "kind,A,B", "kinds table line 1: not two fields"},
        {"one field", "kind", "kinds table line 1: not two fields"},
        {"uneven waves", "stages,7\nwaves,216\nbosses,27\nkind,A\nboss,B",
         "kinds table: the waves do not divide into the stages and the bosses"},
    };
    for (const auto& c : kCases)
    {
        GameKinds kinds;
        // A value no table can give, as counts start at 1. If it is still there after a failure,
        // the lines read before the error did not reach the output.
        kinds.stages = -1;
        std::string error;
        EXPECT_FALSE(ParseGameKinds(c.text, kinds, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(kinds.stages, -1) << c.name;
        EXPECT_TRUE(kinds.names.empty()) << c.name;
    }
}

TEST(GameKinds, LineEndsAndBlankLinesReadAsTheGamesReaderReadsThem)
{
    GameKinds kinds;
    std::string error;
    ASSERT_TRUE(ParseGameKinds("stages,3\r\n\nwaves,24\nbosses,3\nkind,A\r\nboss,B\n", kinds, error))
        << error;
    EXPECT_EQ(kinds.names, (std::vector<std::string>{"A", "B"}));
    // Written back with plain line feeds, without the blank line and without a break at the end.
    EXPECT_EQ(GameKindTableText(kinds), "stages,3\nwaves,24\nbosses,3\nkind,A\nboss,B");
}

TEST_F(SixthKind, HasAPrefabASkeletonAndSounds)
{
    // The character and six kinds.
    ASSERT_EQ(RigActorCount(), 7);
    std::vector<std::pair<std::string, std::string>> files;
    const std::string rigs = WriteGameRigAssets(files);
    // Its skeleton and atlas; its pieces are on the page every actor shares.
    for (const char* file : {"Game/Rig/Ghost.json", "Game/Rig/Ghost.atlas"})
        EXPECT_EQ(std::count_if(files.begin(), files.end(), [&](const auto& f) { return f.first == file; }),
                  1)
            << file;
    EXPECT_NE(rigs.find("rigGhostSkeleton"), std::string::npos);
    // Actor 0 is the character and the kinds follow from 1, so kind 4 is actor 5 and the boss,
    // kind 5, is actor 6.
    EXPECT_EQ(BuildGameRig(5).name, "Ghost");
    // A find from the end limited to position 0 asks whether the text starts with the page's name.
    EXPECT_EQ(BuildGameRig(5).atlasText.rfind(std::string(kRigPageName) + ".png\n", 0), 0u);
    EXPECT_EQ(BuildGameRig(6).name, "Boss");

    GameArt art;
    std::string error;
    ASSERT_TRUE(BuildGameArt(VEXEL_GAME_DATA_FONT, 24, art, error)) << error;
    GameUiDescriptions ui;
    ASSERT_TRUE(WriteGameUiDescriptions(art, PrefabOptions{true}, ui, error)) << error;
    GameWorldDescriptions world;
    // The world is written from the interface's descriptions, so those have to come first.
    WriteGameWorldDescriptions(ui, world);
    const std::vector<std::string>& paths = world.resourcePaths;
    for (const char* path : {"actors/ghost", "actors/boss", "tables/kinds"})
        EXPECT_EQ(std::count(paths.begin(), paths.end(), path), 1) << path;
    EXPECT_NE(world.assets.find("m_Name = \"Ghost\""), std::string::npos);

    std::vector<SoundClip> clips;
    // The sounds are made while the longer table is in use, so the new kind must have a hit and a
    // death sound.
    ASSERT_TRUE(BuildGameSounds(clips, error)) << error;
    for (const char* path :
         {"Sounds/Monsters/ghost_hit", "Sounds/Monsters/ghost_death", "Sounds/Monsters/boss_hit"})
        EXPECT_EQ(std::count_if(clips.begin(), clips.end(),
                                [&](const SoundClip& c) { return c.resourcePath == path; }),
                  1)
            << path;
}
} // namespace
