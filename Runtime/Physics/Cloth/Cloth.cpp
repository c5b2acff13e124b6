/*
 * Keeps a cloth's settings in step with its kit cloth and decides when the simulation sleeps,
 * wakes or is released. The setters clamp and store a value, note a wake-up if it changed and pass
 * most settings straight to a live kit cloth. The two accelerations wait for FixedUpdate, which
 * combines them afresh and then serves the noted wake-up. Two independent pause reasons meet in
 * UpdatePause, and PostLoad re-applies the settings before it creates, wakes or releases the kit
 * cloth. Cloths share one random sequence, so the order in which they step affects the values they
 * get.
 */
#include "Runtime/Physics/Cloth/Cloth.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Serialize/VectorTransfer.h"

IMPLEMENT_OBJECT_SERIALIZE(Vexel::Cloth)

namespace Vexel
{
namespace
{
// The process-wide xorshift128 state: the seed 1 spread by s(n+1) = s(n) x 1812433253 + 1.
struct ClothRandomState
{
    // Traced for y: 1 x 1812433253 + 1 = 1812433254, which is 0x6C078966; z and w follow in the
    // same way with 32-bit wrap-around. The four words must not all be 0, since xorshift would
    // then return 0 forever.
    uint32_t x = 1, y = 0x6C078966u, z = 0x714ACB3Fu, w = 0xDBFFE6DCu;
};
ClothRandomState g_ClothRandom;

// Greater than 0 (else 0).
float Positive(float value)
{
    if (value <= 0.0f)
    {
        ErrorString("value must be greater than 0");
        return 0.0f;
    }
    return value;
}

// 0 up to 1.
float UnitRange(float value)
{
    if (value < 0.0f)
    {
        ErrorString("value must be greater than or equal to 0");
        return 0.0f;
    }
    if (value > 1.0f)
    {
        ErrorString("value must be smaller than or equal to 1");
        return 1.0f;
    }
    return value;
}

// Compares exactly, without a tolerance, so the smallest change in one component counts as a new
// value and asks for a wake-up.
bool SameVector(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace

Cloth::Cloth(MemoryLabel label) : Behaviour(label), m_FixedUpdateNode(this) {}

Cloth::~Cloth()
{
    // In a destructor this call reaches Cloth's own Cleanup, not an override, because the subclass
    // part is already gone.
    Cleanup();
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
}

template <class TransferFunction> void Cloth::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness", 0);
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness", 0);
    transfer.Transfer(m_Damping, "m_Damping", 0);
    transfer.Transfer(m_Thickness, "m_Thickness", 0);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0);
    transfer.Transfer(m_SelfCollision, "m_SelfCollision", 0);
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration", 0);
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration", 0);
}

void Cloth::InitializeClass()
{
    GetGlobalCallbacks().events[kGlobalCallbackLevelWasLoaded].Register(&Cloth::ResetRandom);
}

void Cloth::CleanupClass()
{
    GetGlobalCallbacks().events[kGlobalCallbackLevelWasLoaded].Unregister(&Cloth::ResetRandom);
}

uint32_t Cloth::DrawRandom()
{
    ClothRandomState& s = g_ClothRandom;
    // Taken before the words move down one place, since s.x is overwritten next. The new w is both
    // stored and returned.
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

void Cloth::ResetRandom()
{
    g_ClothRandom = ClothRandomState();
}

Vector3f Cloth::RandomizedAcceleration(const Vector3f& external, const Vector3f& amplitude)
{
    const auto axis = [](float e, float r, uint32_t n)
    {
        // The low 23 bits give u from 0 to about 1, so an axis runs from e + r down to about e -
        // r. With e = 1, r = 2 and low bits 0x200000, u is about 0.25 and the result is 1 + 1.5 -
        // 0.5 = 2.
        const float u = static_cast<float>(n & 0x7FFFFFu) * 1.1920930e-7f;
        return e + r * (1.0f - u) - r * u;
    };
    // Drawn in separate statements because C++ leaves the evaluation order of function arguments
    // open: draws inside the call could land on different axes from one compiler to the next.
    // Three draws are used up even where the amplitude is 0.
    const uint32_t nx = DrawRandom();
    const uint32_t ny = DrawRandom();
    const uint32_t nz = DrawRandom();
    return Vector3f(axis(external.x, amplitude.x, nx), axis(external.y, amplitude.y, ny),
                    axis(external.z, amplitude.z, nz));
}

void Cloth::Reset()
{
    Behaviour::Reset();
    // Writes the fields past the setters, so a live kit cloth is not told here and no wake-up is
    // requested.
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

bool Cloth::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr && gameObject->IsActive();
}

void Cloth::PostLoad(int32_t mode)
{
    // The setters compare each loaded field with itself, so a value in range asks for no wake-up;
    // that is why m_WakeRequested is set by hand below. A value out of range is clamped here.
    if (m_KitCloth != nullptr)
    {
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetExternalAcceleration(m_ExternalAcceleration);
        SetRandomAcceleration(m_RandomAcceleration);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Behaviour::PostLoad(mode);
    if (IsGameObjectActive())
    {
        if (m_KitCloth != nullptr)
            m_WakeRequested = true;
        else
            Create();
    }
    else
        Cleanup();
    // A component read disabled counts as one reason, which the next enabling removes.
    m_PausedWhileDisabled = !GetEnabled();
    // Runs last because it needs the kit cloth that Create may just have made.
    UpdatePause();
}

void Cloth::Deactivate(int32_t operation)
{
    Behaviour::Deactivate(operation);
    Cleanup();
}

void Cloth::FixedUpdate()
{
    if (m_KitCloth != nullptr)
    {
        // Sent at each step, even with unchanged settings, because the random part is drawn anew.
        // A paused kit cloth still advances the shared sequence by three draws.
        m_KitCloth->setExternalAcceleration(
            RandomizedAcceleration(m_ExternalAcceleration, m_RandomAcceleration));
        if (m_WakeRequested && !m_Paused)
            m_KitCloth->wakeUp(kWakeCounter);
    }
    // The request is dropped even if the cloth was paused; Resume does its own wake-up.
    m_WakeRequested = false;
}

void Cloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Behaviour::SetEnabled(enabled);
    m_PausedWhileDisabled = !enabled;
    UpdatePause();
}

void Cloth::Suspend(bool add)
{
    m_PausedByRenderer = add;
    UpdatePause();
}

void Cloth::UpdatePause()
{
    // Without a kit cloth the reasons stay recorded, and PostLoad applies them after Create.
    if (m_KitCloth == nullptr)
        return;
    if (m_PausedWhileDisabled || m_PausedByRenderer)
        Pause();
    else
        Resume();
}

void Cloth::Pause()
{
    // A cloth the kit has already put to sleep is not marked as paused, so a later Resume leaves
    // it asleep.
    if (m_KitCloth == nullptr || m_KitCloth->isSleeping())
        return;
    m_Paused = true;
    m_KitCloth->putToSleep();
}

void Cloth::Resume()
{
    if (!m_Paused)
        return;
    m_Paused = false;
    if (m_KitCloth != nullptr)
        m_KitCloth->wakeUp(kWakeCounter);
}

void Cloth::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void Cloth::RemoveFromManager()
{
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
}

void Cloth::Cleanup()
{
    if (m_KitCloth != nullptr)
    {
        // Fetched while the cloth still exists; the mesh is released only after the cloth that
        // uses it.
        PhysKit::ClothMesh* mesh = m_KitCloth->getClothMesh();
        if (m_KitScene != nullptr)
            m_KitScene->releaseCloth(*m_KitCloth);
        if (mesh != nullptr && GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*mesh);
        m_KitCloth = nullptr;
    }
    // Both pause reasons survive, so UpdatePause can apply them to the next kit cloth. The zero
    // counts make ClothRenderer skip drawing.
    m_Paused = false;
    m_SyncedVertexCount = m_KitVertexCount = m_RenderVertexCount = 0;
    m_SyncedIndexCount = m_KitIndexCount = m_RenderIndexCount = 0;
}

void Cloth::ChangeKitFlags(uint32_t set, uint32_t clear)
{
    if (m_KitCloth != nullptr)
        m_KitCloth->setFlags((m_KitCloth->getFlags() | set) & ~clear);
}

void Cloth::SetKitValueAndFlag(bool on, void (PhysKit::Cloth::*set)(float), float value, uint32_t flag)
{
    if (m_KitCloth == nullptr)
        return;
    if (on)
    {
        (m_KitCloth->*set)(value);
        ChangeKitFlags(flag, 0);
    }
    else
        ChangeKitFlags(0, flag);
}

void Cloth::SetThickness(float value)
{
    value = Positive(value);
    // The clamped value is compared before the field is overwritten: with 0.2 stored, 0.2 asks for
    // nothing and 0.3 asks for a wake-up. The other setters keep this order too.
    SetWakeRequested(value != m_Thickness);
    m_Thickness = value;
    if (m_KitCloth != nullptr)
    {
        m_KitCloth->setThickness(value);
        m_KitCloth->setSelfCollisionThickness(value);
    }
}

void Cloth::SetBendingStiffness(float value)
{
    value = UnitRange(value);
    SetWakeRequested(value != m_BendingStiffness);
    m_BendingStiffness = value;
    SetKitValueAndFlag(value > 0.0f, &PhysKit::Cloth::setBendingStiffness, value, PhysKit::kClothBending);
}

void Cloth::SetStretchingStiffness(float value)
{
    // The range is above 0 up to 1: -0.5 reports an error and becomes 0, 1.5 reports one and
    // becomes 1. No flag is switched, so the kit gets the value even at 0.
    value = Positive(value);
    if (value > 1.0f)
    {
        ErrorString("value must be smaller than or equal to 1");
        value = 1.0f;
    }
    SetWakeRequested(value != m_StretchingStiffness);
    m_StretchingStiffness = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    value = UnitRange(value);
    SetWakeRequested(value != m_Damping);
    m_Damping = value;
    SetKitValueAndFlag(value > 0.0f, &PhysKit::Cloth::setDampingCoefficient, value, PhysKit::kClothDamping);
}

void Cloth::SetUseGravity(bool value)
{
    SetWakeRequested(value != m_UseGravity);
    m_UseGravity = value;
    const uint32_t bit = PhysKit::kClothGravity;
    // Exactly one argument carries the bit, so the other kit flags keep their state.
    ChangeKitFlags(value ? bit : 0u, value ? 0u : bit);
}

void Cloth::SetSelfCollision(bool value)
{
    SetWakeRequested(value != m_SelfCollision);
    m_SelfCollision = value;
    const uint32_t bit = PhysKit::kClothSelfCollision;
    ChangeKitFlags(value ? bit : 0u, value ? 0u : bit);
}

void Cloth::SetExternalAcceleration(const Vector3f& value)
{
    SetWakeRequested(!SameVector(value, m_ExternalAcceleration));
    // Only stored here: the kit receives it mixed with the random part at the next FixedUpdate.
    m_ExternalAcceleration = value;
}

void Cloth::SetRandomAcceleration(const Vector3f& value)
{
    SetWakeRequested(!SameVector(value, m_RandomAcceleration));
    m_RandomAcceleration = value;
}
} // namespace Vexel
