#pragma once

// The process-wide tag and layer tables that scripts, game objects and renderers ask:
// tag name <-> tag number, layer name <-> layer index (32 layers). They exist from runtime
// start-up to shutdown and hold nothing until a TagManager is read, which registers the
// built-in entries and then the project's own. Lookups are exact and case-sensitive.
// Main thread only; nothing here locks.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

enum BuiltinTag : int32_t
{
    kUntagged = 0,
    kRespawnTag = 1,
    kFinishTag = 2,
    kEditorOnlyTag = 3,
    kMainCameraTag = 5,
    kPlayerTag = 6,
    kGameControllerTag = 7,
};

constexpr int32_t kUndefinedTag = -1;
// User tags get these numbers in the order of the stored tag list.
constexpr int32_t kFirstUserTag = 20000;
constexpr int32_t kLastUserTag = 30000;

constexpr int32_t kLayerCount = 32;
// Layers 8 to 31 are named by the project; 0-7 are built in (3, 6 and 7 stay unnamed).
constexpr int32_t kFirstUserLayer = 8;

// A layer collision matrix holds one mask per layer: bit j of layer i's mask is set where
// layers i and j collide, and the matrix stays symmetric. Clears (ignore) or sets both bits
// of the pair; both layers must be in 0..kLayerCount-1.
void SetLayerPairIgnored(uint32_t* layerMasks, int32_t layer1, int32_t layer2, bool ignore);

// The tag number, or kUndefinedTag.
int32_t TagNameToTag(core::string_view name);
// The name, or the empty string.
const core::string& TagToTagName(int32_t tag);
// The layer index, or -1.
int32_t LayerNameToIndex(core::string_view name);
// The layer's name for an index in 0..31; otherwise logs "Layer index out of bounds" and
// gives the empty string.
const core::string& LayerIndexToName(int32_t index);

// Enters name -> tag and tag -> name. A name or a number already present keeps its first
// entry; the clash is logged (a log, not an error) unless the repeated name is empty.
void RegisterTagName(int32_t tag, core::string_view name);
// Enters name -> index and names the layer, with the same first-entry-wins rule.
void RegisterLayerName(int32_t index, core::string_view name);
// Empties the tables, gives a TagManager in the manager context the single "Default"
// sorting layer, then registers the built-in tags and layer names.
void RegisterDefaultTagsAndLayers();

// The names of the user tags (kFirstUserTag..kLastUserTag) in ascending number order.
core::vector<core::string> GetUserTagNames();
