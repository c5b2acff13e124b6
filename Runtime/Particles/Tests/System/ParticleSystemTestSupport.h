#pragma once

// What the particle system tests share: the scene runtime with the particle classes, a
// time manager and quality settings (started once for every program that links this file),
// systems made on fresh game objects, frames of a chosen length, and a job queue that
// records what the frame asks of it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Particles/ParticleJobQueue.h"
#include "Runtime/Particles/ParticleSystem.h"

// A system on a new game object, stopped as after construction (playOnAwake has not
// started it) and out of the update list.
ParticleSystem& AddStoppedSystem(SceneBuilder& builder, const char* name, bool active = true);

// Stand-ins for the physics classes, installed under their class IDs: kBodyStandInClassID
// ("Rigidbody") and kColliderStandInClassID ("BoxCollider") are TestComponents. The body
// stand-in records each "OnParticleCollision" it receives as "<receiver> <other>" (game
// object names), then runs the hook, if any, with the receiving game object.
constexpr int32_t kBodyStandInClassID = ClassID::Rigidbody;
constexpr int32_t kColliderStandInClassID = ClassID::BoxCollider;
std::vector<std::string>& ParticleCollisionMessages();
std::function<void(GameObject& receiver)>& ParticleCollisionHook();

// Starts one particle through the script path: at rest in its rotation, size 1, its start
// lifetime its lifetime.
void AddTestParticle(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity,
                     float lifetime);

// Moves the frame clock on by dt (the frame's delta time becomes dt).
void AdvanceFrameClock(float dt);
// A frame of the particle cycle: the clock, BeginUpdateAll, EndUpdateAll.
void RunParticleFrame(float dt);

// Records "begin <group> <expected>", "submit <group> <game object>" and "wait <group>";
// jobs run when their group is waited for. Installed for its lifetime.
class RecordingJobQueue final : public ParticleJobQueue
{
public:
    RecordingJobQueue() { SetParticleJobQueue(this); }
    ~RecordingJobQueue() override { SetParticleJobQueue(nullptr); }

    int32_t BeginGroup(int32_t expectedJobCount) override;
    void SubmitJobs(int32_t group, JobScheduler::JobFunction function, void* userData, size_t stride,
                    int32_t count) override;
    void WaitForGroup(int32_t group) override;

    std::vector<std::string> events;

private:
    struct Job
    {
        int32_t group;
        JobScheduler::JobFunction function;
        void* userData;
    };
    std::vector<Job> m_Jobs;
    int32_t m_NextGroup = 0;
};
