/*
 * Holds the 2D physics settings, brings them into range and copies them to where the simulation
 * reads them. Values arrive either by loading, where Transfer fills the members, CheckConsistency
 * repairs them and PostLoad pushes them out, or through setters that check first and push at once.
 * Gravity goes into the Box2D world; the tuning values go into the shared record g_Tuning, with
 * angles turned from degrees to radians. Iteration counts and the layer matrix are not pushed, so
 * readers must ask this object for them.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Physics2D/Physics2DManager.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kMinimumTuning = 0.0001f;
// The ceiling also keeps the squares in the tuning record finite: 1000000 squared is 1e12, well
// within a float.
constexpr float kMaximumTuning = 1000000.0f;

// Written by ApplyTuning only; main thread.
Box2DTuning g_Tuning;

// A value that is not a number clamps to the floor.
float ClampTuning(float value)
{
    // std::clamp would hand a NaN straight back, since both of its comparisons are false, so that
    // case is tested first. Infinity becomes 1000000, and 0 or a negative value becomes 0.0001.
    return std::isnan(value) ? kMinimumTuning : std::clamp(value, kMinimumTuning, kMaximumTuning);
}

struct LibraryTuning
{
    const char* name;
    // Kept in the setting's own unit, so that ApplyTuning can compare and print it beside the
    // setting without converting.
    float library;
    const char* unit;
    // The setting's default: the library's caps over the defaults are documented, not reported.
    float defaultValue;
};

// What Box2D's library compiles in, in the settings' units (angles in degrees).
constexpr float kLibraryDegrees = 57.29578f;
// Row order must match the array of asked values in ApplyTuning, which pairs the two by index. The
// velocity threshold has no row because it does reach the solver, through the fixtures.
const LibraryTuning kLibraryTuning[] = {
    {"max linear correction", b2_maxLinearCorrection, "", 0.2f},
    {"max angular correction", b2_maxAngularCorrection* kLibraryDegrees, " degrees", 8.0f},
    {"max translation speed", b2_maxTranslation, " units a step", 100.0f},
    {"max rotation speed", b2_maxRotation* kLibraryDegrees, " degrees a step", 360.0f},
    {"Baumgarte scale", b2_baumgarte, "", 0.2f},
    {"Baumgarte time of impact scale", b2_toiBaumgarte, "", 0.75f},
    {"time to sleep", b2_timeToSleep, " seconds", 0.5f},
    {"linear sleep tolerance", b2_linearSleepTolerance, "", 0.01f},
    {"angular sleep tolerance", b2_angularSleepTolerance* kLibraryDegrees, " degrees", 2.0f},
};

// The tolerance is relative, 0.01 percent of the reference: around 8 degrees it accepts a
// difference of 0.0008. This absorbs the rounding left by the conversion from radians to degrees,
// which an exact comparison would report as a difference.
bool Near(float value, float reference)
{
    return std::fabs(value - reference) <= 1e-4f * std::fabs(reference);
}

// Guards both uses of a layer number, as an index into the matrix and as a shift count; shifting a
// 32-bit word by 32 or more is undefined.
bool IsLayer(int32_t layer)
{
    return layer >= 0 && layer < Physics2DSettings::kLayerCount;
}
} // namespace

const Box2DTuning& GetBox2DTuning()
{
    return g_Tuning;
}

Physics2DSettings::Physics2DSettings(MemoryLabel label) : GlobalGameManager(label)
{
    // Members are already initialised here, so the matrix is empty and Reset fills it. Reset also
    // writes g_Tuning, so constructing a settings object replaces the shared tuning values.
    Reset();
}

IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

template <class TransferFunction> void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored data, so a field moved here no longer
    // lines up with data laid out in the old order.
    transfer.Transfer(m_Gravity, "m_Gravity", kMetaCompactStyle);
    TRANSFER(m_DefaultMaterial);
    TRANSFER(m_VelocityIterations);
    TRANSFER(m_PositionIterations);
    TRANSFER(m_VelocityThreshold);
    TRANSFER(m_MaxLinearCorrection);
    TRANSFER(m_MaxAngularCorrection);
    TRANSFER(m_MaxTranslationSpeed);
    TRANSFER(m_MaxRotationSpeed);
    TRANSFER(m_BaumgarteScale);
    TRANSFER(m_BaumgarteTimeOfImpactScale);
    TRANSFER(m_TimeToSleep);
    TRANSFER(m_LinearSleepTolerance);
    TRANSFER(m_AngularSleepTolerance);
    TRANSFER(m_RaycastsHitTriggers);
    TRANSFER(m_DeleteStopsCallbacks);
    // The two bools before this take one byte each; the padding brings the stream back to a
    // four-byte boundary before the matrix.
    transfer.Align();
    // Stored files mark the matrix node with flag 1.
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", static_cast<TransferMetaFlags>(0x1));
}

void Physics2DSettings::Reset()
{
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_DeleteStopsCallbacks = true;
    ApplyTuning();
    // One word per layer with all bits set, so in a new object every layer collides with every
    // other.
    while (m_LayerCollisionMatrix.size() < kLayerCount)
        m_LayerCollisionMatrix.push_back(0xFFFFFFFFu);
}

void Physics2DSettings::CheckConsistency()
{
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    // Loading has already overwritten the previous gravity, so a bad value falls back to the
    // default here, whereas SetGravity can keep the old one.
    if (!IsWithinBox2DRange(b2Vec2(m_Gravity.x, m_Gravity.y)))
    {
        ErrorString(
            Format("2D gravity (%g, %g) is not applied: it is not finite or lies beyond 2D physics' range "
                   "of 1e18.",
                   static_cast<double>(m_Gravity.x), static_cast<double>(m_Gravity.y)));
        m_Gravity = Vector2f(0.0f, -9.81f);
    }
    for (float* value :
         {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed,
          &m_MaxRotationSpeed, &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep,
          &m_LinearSleepTolerance, &m_AngularSleepTolerance})
        *value = ClampTuning(*value);
    // A file with a short matrix still answers every layer pair.
    while (m_LayerCollisionMatrix.size() < kLayerCount)
        m_LayerCollisionMatrix.push_back(0xFFFFFFFFu);
}

void Physics2DSettings::PostLoad(int32_t mode)
{
    GlobalGameManager::PostLoad(mode);
    // Pushes the members as they stand, without checking them again, so CheckConsistency has to
    // run before this.
    ApplyGravity();
    ApplyTuning();
}

void Physics2DSettings::SetGravity(const Vector2f& gravity)
{
    if (!IsWithinBox2DRange(b2Vec2(gravity.x, gravity.y)))
    {
        ErrorString(
            Format("2D gravity (%g, %g) is not applied: it is not finite or lies beyond 2D physics' range "
                   "of 1e18.",
                   static_cast<double>(gravity.x), static_cast<double>(gravity.y)));
        return;
    }
    m_Gravity = gravity;
    ApplyGravity();
}

void Physics2DSettings::ApplyGravity() const
{
    b2World* world = GetPhysics2DWorld();
    // Without a world the value just stays in m_Gravity, and a later call has to deliver it.
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    // Box2D does not apply gravity to sleeping bodies, so one at rest would ignore the new
    // direction until something else woke it. Static and kinematic bodies, and those with a
    // gravity scale of 0, do not respond to gravity and are left alone.
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
    }
}

void Physics2DSettings::SetVelocityIterations(int32_t iterations)
{
    m_VelocityIterations = std::max(iterations, 1);
}

void Physics2DSettings::SetPositionIterations(int32_t iterations)
{
    m_PositionIterations = std::max(iterations, 1);
}

// Each setter changes one field, but ApplyTuning then rewrites the whole record and may log the
// report of held values.
#define VEXEL_TUNING_SETTER(Name, field)                                                                     \
    void Physics2DSettings::Name(float value)                                                                \
    {                                                                                                        \
        field = ClampTuning(value);                                                                          \
        ApplyTuning();                                                                                       \
    }
VEXEL_TUNING_SETTER(SetVelocityThreshold, m_VelocityThreshold)
VEXEL_TUNING_SETTER(SetMaxLinearCorrection, m_MaxLinearCorrection)
VEXEL_TUNING_SETTER(SetMaxAngularCorrection, m_MaxAngularCorrection)
VEXEL_TUNING_SETTER(SetMaxTranslationSpeed, m_MaxTranslationSpeed)
VEXEL_TUNING_SETTER(SetMaxRotationSpeed, m_MaxRotationSpeed)
VEXEL_TUNING_SETTER(SetBaumgarteScale, m_BaumgarteScale)
VEXEL_TUNING_SETTER(SetBaumgarteTimeOfImpactScale, m_BaumgarteTimeOfImpactScale)
VEXEL_TUNING_SETTER(SetTimeToSleep, m_TimeToSleep)
VEXEL_TUNING_SETTER(SetLinearSleepTolerance, m_LinearSleepTolerance)
VEXEL_TUNING_SETTER(SetAngularSleepTolerance, m_AngularSleepTolerance)
#undef VEXEL_TUNING_SETTER

void Physics2DSettings::ApplyTuning() const
{
    // The record is filled before the world is looked up, so it is current even when no world
    // exists.
    g_Tuning.velocityThreshold = m_VelocityThreshold;
    g_Tuning.maxLinearCorrection = m_MaxLinearCorrection;
    g_Tuning.maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians;
    g_Tuning.maxTranslation = m_MaxTranslationSpeed;
    g_Tuning.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    // Converted once so that the limit and its square agree: 360 degrees gives about 6.283 radians
    // and a square of about 39.48.
    const float rotation = m_MaxRotationSpeed * kDegreesToRadians;
    g_Tuning.maxRotation = rotation;
    g_Tuning.maxRotationSquared = rotation * rotation;
    g_Tuning.baumgarte = m_BaumgarteScale;
    g_Tuning.toiBaugarte = m_BaumgarteTimeOfImpactScale;
    g_Tuning.timeToSleep = m_TimeToSleep;
    g_Tuning.linearSleepTolerance = m_LinearSleepTolerance;
    g_Tuning.angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians;

    // Logged once, when the world first takes settings a project chose (start-up); the defaults'
    // caps are documented, so a start with the defaults stays quiet.
    Physics2DManager* manager = GetPhysics2DManager();
    // Returning here leaves the report untaken, so a later call made with a world can still log
    // it.
    if (manager == nullptr || GetPhysics2DWorld() == nullptr)
        return;
    const float asked[] = {m_MaxLinearCorrection, m_MaxAngularCorrection, m_MaxTranslationSpeed,
                           m_MaxRotationSpeed,    m_BaumgarteScale,       m_BaumgarteTimeOfImpactScale,
                           m_TimeToSleep,         m_LinearSleepTolerance, m_AngularSleepTolerance};
    std::string held;
    for (size_t i = 0; i < std::size(kLibraryTuning); ++i)
    {
        const LibraryTuning& library = kLibraryTuning[i];
        // A setting is listed only if it differs from both the library's value and the default.
        // With a library cap of 2, a translation speed of 100 is skipped as the default, while 50
        // is listed as held to 2.
        if (Near(asked[i], library.library) || Near(asked[i], library.defaultValue))
            continue;
        held += Format("%s%s %g (held to %g%s)", held.empty() ? "" : ", ", library.name,
                       static_cast<double>(asked[i]), static_cast<double>(library.library), library.unit);
    }
    // The empty test comes first, so a call with nothing to list never reaches TakeTuningReport
    // and cannot use up the single report.
    if (!held.empty() && manager->TakeTuningReport())
        WarningString(
            Format("Box2D's library here compiles its solver tuning in; these 2D physics settings are "
                   "held to its values: %s.",
                   held.c_str()));
}

void Physics2DSettings::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore)
{
    if (!IsLayer(layer1) || !IsLayer(layer2))
    {
        ErrorString(
            Format("Failed IgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1));
        return;
    }
    SetLayerPairIgnored(m_LayerCollisionMatrix.data(), layer1, layer2, ignore);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const
{
    if (!IsLayer(layer1) || !IsLayer(layer2))
    {
        ErrorString(Format("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d",
                           kLayerCount - 1));
        return false;
    }
    // A set bit means the pair collides, hence the comparison with 0. For layers 3 and 5 this
    // tests bit 5 (value 32) of word 3 only, so the answer is the same in either order only while
    // word 5 bit 3 matches.
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

Physics2DSettings* GetPhysics2DSettings()
{
    return static_cast<Physics2DSettings*>(GetManagerPtrFromContext(kPhysics2DSettingsIndex));
}
