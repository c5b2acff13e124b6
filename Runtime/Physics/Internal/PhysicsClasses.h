#pragma once

// The module's 23 classes in the order its class registration registers them.

#include <cstdint>

#include "Runtime/Core/Objects/ClassIDs.h"

struct PhysicsClass
{
    int32_t classID;
};

inline constexpr PhysicsClass kPhysicsClasses[] = {
    {ClassID::Rigidbody},
    {ClassID::PhysicsManager},
    {ClassID::Collider},
    {ClassID::Joint},
    {ClassID::HingeJoint},
    {ClassID::MeshCollider},
    {ClassID::BoxCollider},
    {ClassID::ConstantForce},
    {ClassID::PhysicMaterial},
    {ClassID::SphereCollider},
    {ClassID::CapsuleCollider},
    {ClassID::FixedJoint},
    {ClassID::RaycastCollider},
    {ClassID::CharacterController},
    {ClassID::CharacterJoint},
    {ClassID::SpringJoint},
    {ClassID::WheelCollider},
    {ClassID::ConfigurableJoint},
    // The cloth base before the cloths; the terrain's collider last (the terrain subsystem
    // owns the class, this module registers it).
    {ClassID::Cloth},
    {ClassID::InteractiveCloth},
    {ClassID::ClothRenderer},
    {ClassID::SkinnedCloth},
    {ClassID::TerrainCollider},
};
