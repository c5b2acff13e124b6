// VexelEngine.Physics2D: the 2D physics settings (solver iterations, gravity, trigger and
// callback switches, the tuning values) and the ignore rules between colliders and layers.
// Bad layer numbers are logged by the settings; the script sees no exception. A collider
// argument that is null, destroyed or not a 2D collider makes the collider rule do nothing.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingTables.h"

namespace
{
// The settings manager exists while the player runs.
Physics2DSettings& Settings()
{
    return *GetPhysics2DSettings();
}

void SetGravity(const Vector2f* gravity)
{
    Settings().SetGravity(*gravity);
}

void IgnoreCollision(ScriptingObjectPtr first, ScriptingObjectPtr second, MonoBoolean ignore)
{
    Collider2D* collider1 = ScriptingObjectToNative<Collider2D>(first);
    Collider2D* collider2 = ScriptingObjectToNative<Collider2D>(second);
    Physics2DManager* manager = GetPhysics2DManager();
    if (collider1 != nullptr && collider2 != nullptr && manager != nullptr)
        manager->IgnoreCollision(collider1, collider2, ignore != 0);
}

MonoBoolean GetIgnoreCollision(ScriptingObjectPtr first, ScriptingObjectPtr second)
{
    Collider2D* collider1 = ScriptingObjectToNative<Collider2D>(first);
    Collider2D* collider2 = ScriptingObjectToNative<Collider2D>(second);
    Physics2DManager* manager = GetPhysics2DManager();
    return collider1 != nullptr && collider2 != nullptr && manager != nullptr &&
           manager->GetIgnoreCollision(collider1, collider2);
}

void IgnoreLayerCollision(int32_t layer1, int32_t layer2, MonoBoolean ignore)
{
    Settings().IgnoreLayerCollision(layer1, layer2, ignore != 0);
}

MonoBoolean GetIgnoreLayerCollision(int32_t layer1, int32_t layer2)
{
    return Settings().GetIgnoreLayerCollision(layer1, layer2);
}

const ScriptingClassCalls kPhysics2DSettings("VexelEngine.Physics2D");

#define VEXEL_SETTING(name, getter, setter)                                                                  \
    kPhysics2DSettings.Call("get_" name, ScriptingGetter<&Settings, &Physics2DSettings::getter>),            \
        kPhysics2DSettings.Call("set_" name, ScriptingSetter<&Settings, &Physics2DSettings::setter>)

const ScriptingInternalCall kPhysics2DSettingsCalls[] = {
    VEXEL_SETTING("velocityIterations", GetVelocityIterations, SetVelocityIterations),
    VEXEL_SETTING("positionIterations", GetPositionIterations, SetPositionIterations),
    kPhysics2DSettings.Call("INTERNAL_get_gravity",
                            ScriptingGetter<&Settings, &Physics2DSettings::GetGravity>),
    kPhysics2DSettings.Call("INTERNAL_set_gravity", &SetGravity),
    VEXEL_SETTING("raycastsHitTriggers", m_RaycastsHitTriggers, m_RaycastsHitTriggers),
    VEXEL_SETTING("deleteStopsCallbacks", m_DeleteStopsCallbacks, m_DeleteStopsCallbacks),
    VEXEL_SETTING("velocityThreshold", GetVelocityThreshold, SetVelocityThreshold),
    VEXEL_SETTING("maxLinearCorrection", GetMaxLinearCorrection, SetMaxLinearCorrection),
    VEXEL_SETTING("maxAngularCorrection", GetMaxAngularCorrection, SetMaxAngularCorrection),
    VEXEL_SETTING("maxTranslationSpeed", GetMaxTranslationSpeed, SetMaxTranslationSpeed),
    VEXEL_SETTING("maxRotationSpeed", GetMaxRotationSpeed, SetMaxRotationSpeed),
    VEXEL_SETTING("baumgarteScale", GetBaumgarteScale, SetBaumgarteScale),
    VEXEL_SETTING("baumgarteTOIScale", GetBaumgarteTimeOfImpactScale, SetBaumgarteTimeOfImpactScale),
    VEXEL_SETTING("timeToSleep", GetTimeToSleep, SetTimeToSleep),
    VEXEL_SETTING("linearSleepTolerance", GetLinearSleepTolerance, SetLinearSleepTolerance),
    VEXEL_SETTING("angularSleepTolerance", GetAngularSleepTolerance, SetAngularSleepTolerance),
    kPhysics2DSettings.Call("IgnoreCollision", &IgnoreCollision),
    kPhysics2DSettings.Call("GetIgnoreCollision", &GetIgnoreCollision),
    kPhysics2DSettings.Call("IgnoreLayerCollision", &IgnoreLayerCollision),
    kPhysics2DSettings.Call("GetIgnoreLayerCollision", &GetIgnoreLayerCollision),
};

#undef VEXEL_SETTING
} // namespace

void AddPhysics2DSettingsInternalCalls()
{
    AddScriptingInternalCalls(kPhysics2DSettingsCalls);
}
