#include "Runtime/Physics/Cloth/ClothClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Physics/Cloth/ClothRenderer.h"
#include "Runtime/Physics/Cloth/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsModule.h"

void InstallClothClasses()
{
    // The abstract base brings the random sequence's level-load restart; its factory
    // answers null.
    ClassImplementation cloth;
    cloth.init = &Vexel::Cloth::InitializeClass;
    cloth.cleanup = &Vexel::Cloth::CleanupClass;
    InstallClassImplementation(ClassID::Cloth, cloth);
    InstallClassImplementation(ClassID::InteractiveCloth, LabelConstructedClass<Vexel::InteractiveCloth>());
    InstallClassImplementation(ClassID::ClothRenderer, LabelConstructedClass<Vexel::ClothRenderer>());
}

namespace
{
// The renderer base and the meshes; the physics module's scenes and class registration.
constexpr const EngineSubsystem* kClothSubsystemNeeds[] = {&kMeshesSubsystem, &kPhysicsSubsystem};
} // namespace

constinit const EngineSubsystem kClothSubsystem = {
    .name = "Cloth", .needs = kClothSubsystemNeeds, .install = &InstallClothClasses};
