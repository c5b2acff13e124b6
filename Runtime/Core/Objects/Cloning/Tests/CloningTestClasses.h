#pragma once

// Classes the cloning tests copy: a component with references and a value, and an asset
// (a named object without game object). Installed under the class IDs of Pipeline and
// Material, which this executable does not link otherwise.

#include <cstdint>

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Serialize/PPtr.h"

class ReferenceComponent : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Pipeline;

    explicit ReferenceComponent(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(ReferenceComponent)
    int32_t GetClassID() const override { return kClassID; }

    PPtr<Object> target;
    PPtr<Object> asset;
    int32_t value = 0;
};

class TestAsset : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::Material;

    explicit TestAsset(MemoryLabel label) : NamedObject(label) {}
    DECLARE_OBJECT_SERIALIZE(TestAsset)
    int32_t GetClassID() const override { return kClassID; }

    float shininess = 0.0f;
};

// The row of the scene start-up for cloning tests: the named objects' row, the two classes and
// a test behaviour as the script behaviour class (MonoBehaviour).
extern const EngineSubsystem kCloningTestSubsystem;
inline constexpr const EngineSubsystem* kCloningTestRows[] = {&kCloningTestSubsystem};
