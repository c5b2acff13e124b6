/*
 * Carries the component through its life: construction, loading, the reset that supplies a
 * renderer, deactivation and destruction. Loading refreshes the modules and, on an active object,
 * takes the transform, may start playback and joins the update list. Deactivation and destruction
 * wait for the simulation job before they leave that list, because the job works on the same
 * particles. Mesh messages sent to the component are passed on to its shape module.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

namespace
{
// Loads into a running player that must not start playing on their own.
constexpr int32_t kPostLoadWithoutPlay = 16;

void HandleMeshDelete(Object* receiver, int32_t, MessageData&)
{
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().ForgetMesh();
}

void HandleMeshModified(Object* receiver, int32_t, MessageData&)
{
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().RebuildMeshCache();
}
} // namespace

ParticleSystem::ParticleSystem(MemoryLabel label)
    : Component(label), m_Settings(std::make_unique<ParticleSystemSettings>()),
      m_PlayState(std::make_unique<ParticleSystemPlayState>()), m_ShapeModule(this),
      m_SizeModule(std::make_unique<SizeModule>()), m_RotationModule(std::make_unique<RotationModule>()),
      m_ColorModule(std::make_unique<ColorModule>()), m_UVModule(std::make_unique<UVModule>()),
      m_VelocityModule(std::make_unique<VelocityModule>()), m_ForceModule(std::make_unique<ForceModule>()),
      m_ExternalForcesModule(std::make_unique<ExternalForcesModule>()),
      m_ClampVelocityModule(std::make_unique<ClampVelocityModule>()),
      m_SizeBySpeedModule(std::make_unique<SizeBySpeedModule>()),
      m_RotationBySpeedModule(std::make_unique<RotationBySpeedModule>()),
      m_ColorBySpeedModule(std::make_unique<ColorBySpeedModule>()),
      m_CollisionModule(std::make_unique<CollisionModule>()), m_SubModule(std::make_unique<SubModule>())
{
}

// Destruction normally follows deactivation, which leaves the list; an object deleted
// without it (a low-level delete) must not stay there either, nor die under its own job.
ParticleSystem::~ParticleSystem()
{
    if (!IsInUpdateList())
        return;
    SyncJobs();
    RemoveFromUpdateList();
}

void ParticleSystem::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &HandleMeshDelete, 0);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &HandleMeshModified, 0);
}

void ParticleSystem::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    m_InitialModule.PostLoad(*m_Settings);
    m_ShapeModule.PostLoad(*m_Settings);
    GameObject* gameObject = GetGameObjectOrNull();
    // Mode 0 or an inactive object ends here: the two modules are refreshed, but matrices,
    // playback and the update list stay as they were.
    if (gameObject == nullptr || mode == 0 || !gameObject->IsActive())
        return;
    TakeTransform();
    m_PlayState->maxScriptedSize = 0.0f;
    // Reading the settings left this flag set, which keeps the system off the procedural path. It
    // is lifted only here, after the transform has been taken.
    m_PlayState->proceduralBlocked = false;
    if (IsPlayerRunning() && m_Settings->playOnAwake && mode != kPostLoadWithoutPlay)
        Play(true);
    // A system that neither holds particles nor plays stays off the list and costs no job.
    if (GetParticleCount() != 0 || m_PlayState->playing)
        AddToUpdateList();
}

void ParticleSystem::ResetWithScripts()
{
    GameObject* gameObject = GetGameObjectOrNull();
    // A renderer of a derived class counts too, so an object that already has one gets no second.
    if (gameObject == nullptr ||
        gameObject->QueryComponentDerivedFrom(ClassID::ParticleSystemRenderer) != nullptr)
        return;
    core::string error;
    if (AddComponentWithRequirements(*gameObject, ClassID::ParticleSystemRenderer, nullptr, &error) ==
        nullptr)
        LogString(error);
}

void ParticleSystem::Deactivate(int32_t operation)
{
    Component::Deactivate(operation);
    // The job may still be writing the particle stores, so it has to finish before Clear and the
    // removal from the list.
    SyncJobs();
    m_PlayState->stopped = true;
    m_PlayState->emissionStopped = true;
    Clear(false);
    RemoveFromUpdateList();
}

void ParticleSystem::TakeTransform()
{
    const Transform* transform = GetGameObject().GetTransform();
    // Without a transform the earlier matrices and scale stay in force.
    if (transform == nullptr)
        return;
    // The matrix carries rotation and position only; scale travels separately in worldScale. The
    // inverse is built from the matrix just stored, so this line has to come first.
    m_PlayState->localToWorld = transform->GetLocalToWorldMatrixNoScale();
    Matrix4x4f::InvertAffine(m_PlayState->localToWorld, m_PlayState->worldToLocal);
    m_PlayState->worldScale = transform->GetWorldScale();
}
