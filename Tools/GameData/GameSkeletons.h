#pragma once

#include "Tools/GameData/GamePrefabParts.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The skeletons of the game's actors, drawn and rigged from code: for the character and each
// monster kind a skeleton text (bones, slots, quads, attachment sets, the motions the actors
// play with their events) and an atlas text, all on one shared page drawn as plain coloured
// body parts (one material for every actor, so that rigs of any kinds batch).
// The character's sets are its five looks, each monster's its three skins; every set draws
// in colours of its own. The same build writes the same bytes.
namespace gamedata
{
// The actors in order: the character, then the kinds of the game's kinds table (the boss
// last); actor 1 + k is kind k.
int RigActorCount();
inline constexpr const char* kRigFilesFolder = "Game/Rig";
// The one page every actor's pieces are on: its files' and its texture's name.
inline constexpr const char* kRigPageName = "Actors";
// The skeleton assets' script classes, in the game's assembly.
inline const std::vector<std::string> kRigAssetScripts = {"RigAtlasAsset", "RigSkeletonAsset"};

struct GameRig
{
    // "Character" or the kind's name: the files' name.
    std::string name;
    std::string skeletonText;
    std::string atlasText;
    // The shared page, the same for every actor; the atlas text places this actor's pieces on it.
    int pageWidth = 0;
    int pageHeight = 0;
    // Rows top-down, 4 bytes per pixel.
    std::vector<uint8_t> pagePixels;
};

// The rig of actor 0 to RigActorCount() - 1.
GameRig BuildGameRig(int actor);

// The page as a PNG file; false when encoding fails.
bool EncodeRigPagePNG(const GameRig& rig, std::string& out);

// The description text of the shared page texture and material and of every actor's atlas
// and skeleton assets and texts, appending their files (path in the files folder, bytes) to files.
std::string WriteGameRigAssets(std::vector<std::pair<std::string, std::string>>& files);

// The actor's size in world units at scale 1 (the skeleton's width and height), its origin
// at the middle of its feet; 0 x 0 for an actor out of range.
void RigActorSize(int actor, double& width, double& height);

// The actor's prefab nodes with the skeleton's object added as the root's first child: the
// skeleton animation on its mesh renderer, over the actor's skeleton asset.
std::vector<Node> WithRigSkeleton(std::vector<Node> nodes, int actor);
} // namespace gamedata
