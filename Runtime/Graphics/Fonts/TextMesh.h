#pragma once

// The text mesh component (class 102): text laid out with a font into the mesh of its game
// object's mesh renderer. Its fields and its mesh building come with the text meshes; until
// then the component has only its base's fields, its class is not installed in the engine
// (so no data holds one), and ApplyToMesh counts its calls. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/Component.h"

class TextMesh : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::TextMesh;

    explicit TextMesh(MemoryLabel label) : Component(label) {}
    int32_t GetClassID() const override { return kClassID; }

    // Lays the text out again into the mesh: after a font's glyphs moved.
    void ApplyToMesh();
    // The calls of ApplyToMesh in the process, on any text mesh.
    static int32_t GetApplyToMeshCount();
};
