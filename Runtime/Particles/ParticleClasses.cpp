/*
 * Registers the particle system and its renderer: each class description gets its InitializeClass
 * hook and is then installed under its class ID. The subsystem row carries that install function
 * and the rows it needs.
 */
#include "Runtime/Particles/ParticleClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/PlayerClasses.h"

void InstallParticleClasses()
{
    ClassImplementation system = LabelConstructedClass<ParticleSystem>();
    system.init = &ParticleSystem::InitializeClass;
    InstallClassImplementation(ClassID::ParticleSystem, system);
    ClassImplementation renderer = LabelConstructedClass<ParticleSystemRenderer>();
    renderer.init = &ParticleSystemRenderer::InitializeClass;
    InstallClassImplementation(ClassID::ParticleSystemRenderer, renderer);
}

namespace
{
// The time manager's frame and fixed steps and the quality level's ray budget; the renderer
// base and the meshes.
constexpr const EngineSubsystem* kParticlesSubsystemNeeds[] = {&kPlayerManagersSubsystem, &kMeshesSubsystem};
} // namespace

// Constant initialization lets other static initializers read this row in any order; the needed
// rows are referred to by address only.
constinit const EngineSubsystem kParticlesSubsystem = {
    .name = "Particles", .needs = kParticlesSubsystemNeeds, .install = &InstallParticleClasses};
