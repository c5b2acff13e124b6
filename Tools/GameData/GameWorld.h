#pragma once

#include "Tools/GameData/GamePrefabs.h"
#include "Tools/GameData/GameSheets.h"

#include <string>
#include <vector>

// The game's world for the data builder: the actors (the character and the monster kinds),
// the strike prefabs and the balance tables as text assets, all in "GameWorld.assets"; and
// the game's main file: the global managers, the one resource list of the interface and the
// world (a folder holds one resource list), the scripts' host and the main scene (the camera
// root with the battle camera, the stage director and the scenery builder).
namespace gamedata
{
inline constexpr const char* kCharacterPrefabPath = "Actors/Character";
inline constexpr const char* kStrikeAPrefabPath = "Effects/StrikeA";
inline constexpr const char* kStrikeBPrefabPath = "Effects/StrikeB";
// The tables' resource names; their text is Game/Tables/<name>.txt of the files folder.
// The kinds table (GameKinds.h) is the last.
inline const std::vector<std::string> kTableNames = {"Character", "SkillTouch", "MonsterWave", "Monster",
                                                     "Kinds"};
inline constexpr const char* kTablesFilesFolder = "Game/Tables";
inline constexpr const char* kBurstPrefabPath = "Effects/Burst";
inline constexpr const char* kSceneryShaderName = "Vexel/Scenery Layer";
// The strike frame sheets: frames of kStrikeFrameSize pixels side by side, the texture's bytes
// in the files folder.
inline constexpr int kStrikeFrameSize = 64;
inline constexpr int kStrikeFrameCount = 4;
inline constexpr const char* kStrikeFramesAFile = "Game/World/StrikeFramesA.rgba";
inline constexpr const char* kStrikeFramesBFile = "Game/World/StrikeFramesB.rgba";
// The battle camera's layers: everything but the interface's.
inline constexpr unsigned kWorldCullingMask = ~(1u << kInterfaceLayer);

struct GameWorldDescriptions
{
    // "GameWorld.assets".
    std::string assets;
    // "mainData" of the game.
    std::string main;
    // Every resource path of the main file, lower case, the interface's first.
    std::vector<std::string> resourcePaths;
    // The data files the world names (path in the files folder, bytes).
    std::vector<std::pair<std::string, std::string>> files;
};

// Writes the world and the game's main file beside the interface's descriptions ui; the
// resources of the generated files in media join the one resource list.
void WriteGameWorldDescriptions(const GameUiDescriptions& ui, GameWorldDescriptions& out,
                                const std::vector<const GeneratedAssets*>& media = {});
} // namespace gamedata
