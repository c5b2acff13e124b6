// The game's world and main file: one resource list holds every path the stage director's
// start-up loads, each once, beside the interface's; the output is the same every run and
// parses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Tools/DataBuilder/DataDescription.h"
#include "Tools/GameData/GameArt.h"
#include "Tools/GameData/GamePrefabs.h"
#include "Tools/GameData/GameSkeletons.h"
#include "Tools/GameData/GameWorld.h"

namespace
{
using namespace gamedata;

GameWorldDescriptions DescribeWorld()
{
    GameArt art;
    std::string error;
    EXPECT_TRUE(BuildGameArt(VEXEL_GAME_DATA_FONT, 24, art, error)) << error;
    GameUiDescriptions ui;
    EXPECT_TRUE(WriteGameUiDescriptions(art, PrefabOptions{true}, ui, error)) << error;
    GameWorldDescriptions world;
    WriteGameWorldDescriptions(ui, world);
    return world;
}

TEST(GameWorld, OneResourceListHoldsTheInterfaceAndEveryStartUpPath)
{
    const GameWorldDescriptions world = DescribeWorld();
    const std::vector<std::string>& paths = world.resourcePaths;
    // The interface's, the director's, the character's and the tables' paths, as loaded.
    const char* const wanted[] = {"ui/interfaceroot",   "ui/screens/openingscreen",
                                  "ui/gameatlas",       "actors/character",
                                  "actors/monster0",    "actors/monster3",
                                  "actors/boss",        "effects/strikea",
                                  "effects/strikeb",    "effects/burst",
                                  "tables/character",   "tables/skilltouch",
                                  "tables/monsterwave", "tables/monster"};
    for (const char* path : wanted)
        EXPECT_EQ(std::count(paths.begin(), paths.end(), path), 1) << path;
    // The strike frames load as every sprite under their folder.
    for (const char* folder : {"effects/strikeframesa/", "effects/strikeframesb/"})
        EXPECT_EQ(std::count_if(paths.begin(), paths.end(),
                                [&](const std::string& p) { return p.rfind(folder, 0) == 0; }),
                  kStrikeFrameCount)
            << folder;
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a path listed twice";
    // One resource list in the folder: the interface's own main file is not part of the game.
    EXPECT_EQ(world.main.find("object ResourceManager"), world.main.rfind("object ResourceManager"));
}

TEST(GameWorld, SameBytesEveryRunAndTheDescriptionsParse)
{
    const GameWorldDescriptions first = DescribeWorld();
    const GameWorldDescriptions second = DescribeWorld();
    EXPECT_EQ(first.assets, second.assets);
    EXPECT_EQ(first.main, second.main);
    EXPECT_EQ(first.files, second.files);
    for (const auto& [name, bytes] : first.files)
    {
        if (name != kStrikeFramesAFile && name != kStrikeFramesBFile)
            continue;
        EXPECT_EQ(bytes.size(),
                  static_cast<size_t>(kStrikeFrameSize * kStrikeFrameSize * kStrikeFrameCount * 4))
            << name;
    }
    DataDescription parsed;
    core::string error;
    EXPECT_TRUE(ParseDataDescription(first.assets.c_str(), "GameWorld.vdesc", parsed, error))
        << error.c_str();
    EXPECT_TRUE(ParseDataDescription(first.main.c_str(), "GameMain.vdesc", parsed, error)) << error.c_str();
}

// The engine's own objects (the sprite material, the rig pages' shader) are named by the path
// the player's built-in table uses, so each is loaded once: a second name for the one file
// would load a second copy, which sprites made by scripts (given the table's material) would
// not batch with.
TEST(GameWorld, TheBuiltInObjectsAreNamedByTheBuiltInTablesPath)
{
    const GameWorldDescriptions world = DescribeWorld();
    std::vector<std::pair<std::string, std::string>> files;
    const std::string rig = WriteGameRigAssets(files);
    for (const std::string* text : {&world.assets, &world.main, &rig})
        EXPECT_EQ(text->find("&\"vexel default resources\""), std::string::npos);
    EXPECT_NE(world.assets.find("&\"Library/vexel default resources\":10754"), std::string::npos);
    EXPECT_NE(rig.find("&\"Library/vexel default resources\":10753"), std::string::npos);
}
} // namespace
