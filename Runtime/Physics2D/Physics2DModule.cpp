/*
 * Registers the implementations of the 2D physics classes with the engine. Control passes through
 * three stages: the start-module function of kPhysics2DSubsystem stores RegisterPhysics2DModule as
 * the module's start-up, that start-up adds a module record, and the record's first callback
 * installs an implementation per ClassID. None of the classes is installed before that callback
 * runs.
 */
#include "Runtime/Physics2D/Physics2DModule.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Joints/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
void RegisterPhysics2DClasses(void*)
{
    // The settings class also carries the module's own hooks: InitializePhysics2D and
    // CleanupPhysics2D are reached through this entry, so removing it would remove both calls.
    ClassImplementation settings = LabelConstructedClass<Physics2DSettings>();
    settings.init = &InitializePhysics2D;
    settings.cleanup = &CleanupPhysics2D;
    InstallClassImplementation(ClassID::Physics2DSettings, settings);
    ClassImplementation body = LabelConstructedClass<Rigidbody2D>();
    body.init = &Rigidbody2D::InitializeClass;
    InstallClassImplementation(ClassID::Rigidbody2D, body);
    InstallClassImplementation(ClassID::PhysicsMaterial2D, LabelConstructedClass<PhysicsMaterial2D>());
    // Collider2D gets just the shared init and cleanup hooks; it does not go through
    // LabelConstructedClass as the concrete colliders below do.
    ClassImplementation collider;
    collider.init = &Collider2D::InitializeClass;
    collider.cleanup = &Collider2D::CleanupClass;
    InstallClassImplementation(ClassID::Collider2D, collider);
    InstallClassImplementation(ClassID::BoxCollider2D, LabelConstructedClass<BoxCollider2D>());
    InstallClassImplementation(ClassID::CircleCollider2D, LabelConstructedClass<CircleCollider2D>());
    InstallClassImplementation(ClassID::EdgeCollider2D, LabelConstructedClass<EdgeCollider2D>());
    InstallClassImplementation(ClassID::PolygonCollider2D, LabelConstructedClass<PolygonCollider2D>());
    // The two joint bases are installed with a default ClassImplementation, with neither
    // LabelConstructedClass nor hooks set.
    InstallClassImplementation(ClassID::Joint2D, ClassImplementation());
    InstallClassImplementation(ClassID::AnchoredJoint2D, ClassImplementation());
    InstallClassImplementation(ClassID::DistanceJoint2D, LabelConstructedClass<DistanceJoint2D>());
    InstallClassImplementation(ClassID::HingeJoint2D, LabelConstructedClass<HingeJoint2D>());
    InstallClassImplementation(ClassID::SliderJoint2D, LabelConstructedClass<SliderJoint2D>());
    InstallClassImplementation(ClassID::SpringJoint2D, LabelConstructedClass<SpringJoint2D>());
    InstallClassImplementation(ClassID::WheelJoint2D, LabelConstructedClass<WheelJoint2D>());
    RegisterDescribedModuleClasses(kEngineModulePhysics2D);
}

// An empty function for the record's second callback, so that step has nothing to do for this
// module.
void NoScriptBindings() {}
} // namespace

void RegisterPhysics2DModule()
{
    AddModuleRecord(ModuleRecord{&RegisterPhysics2DClasses, &NoScriptBindings});
}

void InstallPhysics2DModuleStartup()
{
    InstallEngineModuleStartup(kEngineModulePhysics2D, &RegisterPhysics2DModule);
}

namespace
{
constexpr const EngineSubsystem* kPhysics2DSubsystemNeeds[] = {&kPlayerManagersSubsystem};
} // namespace

constinit const EngineSubsystem kPhysics2DSubsystem = {
    .name = "2D physics", .needs = kPhysics2DSubsystemNeeds, .startModule = &InstallPhysics2DModuleStartup};
