#pragma once

#include "Tools/GameData/GamePrefabParts.h"

#include <string>
#include <utility>
#include <vector>

// What the actors find on their prefabs beside the skeleton: a monster's touch box on its root
// (layer kMonsterLayer, so the director's touch ray through the screen hits it), the
// character's trigger circle with the kinematic body its contacts need, the anchor and ground
// children the actors look up by name, the character's two overlay renderers, and the ground
// shadow's sprite they all show.
namespace gamedata
{
inline constexpr int kRigidbody2DClassID = 50;
inline constexpr int kCircleCollider2DClassID = 58;
inline constexpr int kBoxCollider2DClassID = 61;
inline constexpr int kCharacterLayer = 11;
inline constexpr int kMonsterLayer = 12;
inline constexpr double kCharacterTriggerRadius = 230;
inline constexpr const char* kAnchorChildName = "anchor";
inline constexpr const char* kGroundChildName = "ground";
inline constexpr const char* kOverlayAChildName = "overlay_a";
inline constexpr const char* kOverlayBChildName = "overlay_b";
inline constexpr const char* kGroundShadowFile = "Game/World/GroundShadow.rgba";

// The description's class name of the 2D physics components above; null for other classes.
const char* ActorNativeClassName(int classID);

// The shadow's texture and sprite descriptions, appending the texture's bytes to files.
std::string WriteActorShadowAssets(std::vector<std::pair<std::string, std::string>>& files);

// Actor 0 (the character) or 1 to RigActorCount() - 1 (a monster kind) after WithRigSkeleton:
// the root's colliders, body and layer, the children, and the behaviour's fields naming them;
// label is the prefab's label in its file (its objects are <label>N<index>).
std::vector<Node> WithActorParts(std::vector<Node> nodes, int actor, const std::string& label);
} // namespace gamedata
