#pragma once

// Building and searching the binding registry's field tables (AnimationBindingRegistry.h).

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/AnimationBindingRegistry.h"

class Object;

// The bytes of a behaviour's (pinned) script instance, where its fields lie.
struct ScriptInstanceBytes
{
    const uint8_t* start = nullptr;
    size_t size = 0;
};

// The animatable fields of object's type tree, sorted by hash: float fields, bool fields and
// UInt8 fields marked as booleans, without the not-animatable ones. With instance, only the
// fields inside those bytes, at their offsets from its start; else at their offsets in
// object. A new table (kMemAnimation) that the caller owns.
AnimationFieldTable* BuildAnimationFieldTable(Object& object, const ScriptInstanceBytes* instance);

// The entry of the hash, or null.
const AnimationFieldEntry* FindAnimationField(const AnimationFieldTable& table, uint32_t hash);
