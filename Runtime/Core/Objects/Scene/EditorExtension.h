#pragma once

// The common base of game objects, components and named assets. It adds nothing in the
// player: no field, no behaviour beyond Object's.

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"

class EditorExtension : public Object
{
public:
    static constexpr int32_t kClassID = ClassID::EditorExtension;

    explicit EditorExtension(MemoryLabel label) : Object(label) {}

    int32_t GetClassID() const override { return kClassID; }
};
