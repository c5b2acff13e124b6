#include "Runtime/Particles/ParticleClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/PlayerClasses.h"

void InstallParticleClasses()
{
    ClassImplementation system = LabelConstructedClass<ParticleSystem>();
    system.init = &ParticleSystem::InitializeClass;
    InstallClassImplementation(ClassID::ParticleSystem, system);
}

namespace
{
// The time manager's frame and fixed steps and the quality level's ray budget.
constexpr const EngineSubsystem* kParticlesSubsystemNeeds[] = {&kPlayerManagersSubsystem};
} // namespace

constinit const EngineSubsystem kParticlesSubsystem = {
    .name = "Particles", .needs = kParticlesSubsystemNeeds, .install = &InstallParticleClasses};
