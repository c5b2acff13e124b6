#pragma once

// The tree component: before its game object's mesh renderer draws, it hands the renderer the
// wind at the renderer's bounds as "_Wind", turned into the game object's local space. No
// fields of its own. Main thread.

#include "Runtime/Core/Objects/Scene/Component.h"

class Tree final : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Tree;

    explicit Tree(MemoryLabel label) : Component(label) {}

    DECLARE_OBJECT_SERIALIZE(Tree)
    int32_t GetClassID() const override { return kClassID; }
    // The renderer's will-render callback is what this component is for.
    uint32_t QueryMessageInterest() override { return 16; }

    void OnWillRenderObject();
    static void InitializeClass();
};
