/*
 * Stores a 2D surface's friction and bounciness and clamps them on both ways in: CheckConsistency
 * for loaded values, the setters for values from code. Nothing is pushed to existing fixtures.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <algorithm>

namespace
{
// Friction may exceed 1, unlike bounciness: 5 is stored as 5, while a bounciness of 5 becomes 1.
constexpr float kMaximumFriction = 100000.0f;
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

template <class TransferFunction> void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(friction, "friction", kMetaSimpleEditor);
    transfer.Transfer(bounciness, "bounciness", kMetaSimpleEditor);
}

void PhysicsMaterial2D::Reset()
{
    NamedObject::Reset();
    friction = 0.4f;
    bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency()
{
    NamedObject::CheckConsistency();
    friction = std::clamp(friction, 0.0f, kMaximumFriction);
    bounciness = std::clamp(bounciness, 0.0f, 1.0f);
}

void PhysicsMaterial2D::SetFriction(float value)
{
    friction = std::clamp(value, 0.0f, kMaximumFriction);
}

void PhysicsMaterial2D::SetBounciness(float value)
{
    bounciness = std::clamp(value, 0.0f, 1.0f);
}
