// VexelEngine.Random: the script API's one process-wide generator, seeded with the calendar
// time at start-up, or with VEXEL_RANDOM_SEED when it holds a whole number (runs that must
// repeat themselves: the player's pixel and play tests). Points and rotations come back through out
// references in the native vector and quaternion layouts. Main thread only: the generator has no lock.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
constexpr float kTwoPi = 6.2831855f;

uint32_t StartSeed()
{
    if (const char* text = std::getenv("VEXEL_RANDOM_SEED"); text != nullptr && *text != '\0')
    {
        char* end = nullptr;
        errno = 0;
        const unsigned long long seed = std::strtoull(text, &end, 10);
        if (*end == '\0' && errno == 0 && seed <= UINT32_MAX)
            return static_cast<uint32_t>(seed);
    }
    return static_cast<uint32_t>(std::time(nullptr));
}

Rand& ScriptRandom()
{
    static Rand generator(StartSeed());
    return generator;
}

Vector3f InsideUnitSphere(Rand& rand)
{
    const float z = rand.Range(-1.0f, 1.0f);
    const float angle = rand.Range(0.0f, kTwoPi);
    const float radius = std::pow(rand.GetFloat(), 0.33333334f);
    const float r = std::sqrt(1.0f - z * z);
    return Vector3f(radius * r * std::cos(angle), radius * r * std::sin(angle), radius * z);
}

Vector2f InsideUnitCircle(Rand& rand)
{
    const float angle = rand.Range(0.0f, kTwoPi);
    const float r = std::sqrt(rand.Range(0.0f, 1.0f));
    return Vector2f(r * std::cos(angle), r * std::sin(angle));
}

Vector3f OnUnitSphere(Rand& rand)
{
    const float z = rand.Range(-1.0f, 1.0f);
    const float angle = rand.Range(0.0f, kTwoPi);
    const float r = std::sqrt(1.0f - z * z);
    return Vector3f(r * std::cos(angle), r * std::sin(angle), z);
}

Quaternionf WithNonNegativeW(const Quaternionf& q)
{
    return q.w < 0.0f ? Quaternionf(-q.x, -q.y, -q.z, -q.w) : q;
}

Quaternionf RandomRotation(Rand& rand)
{
    const float x = rand.Range(-1.0f, 1.0f);
    const float y = rand.Range(-1.0f, 1.0f);
    const float z = rand.Range(-1.0f, 1.0f);
    const float w = rand.Range(-1.0f, 1.0f);
    const Quaternionf q(x, y, z, w);
    if (Magnitude(q) < 1e-5f)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return WithNonNegativeW(Normalize(q));
}

Quaternionf UniformRotation(Rand& rand)
{
    const float u = rand.GetFloat();
    const float angle1 = rand.Range(0.0f, kTwoPi);
    const float angle2 = rand.Range(0.0f, kTwoPi);
    const float s1 = std::sqrt(u);
    const float s2 = std::sqrt(1.0f - u);
    return WithNonNegativeW(Quaternionf(s1 * std::sin(angle1), s1 * std::cos(angle1), s2 * std::sin(angle2),
                                        s2 * std::cos(angle2)));
}

const ScriptingClassCalls kRandom("VexelEngine.Random");

const ScriptingInternalCall kRandomCalls[] = {
    kRandom.Call("get_seed", [] { return static_cast<int32_t>(ScriptRandom().GetSeed()); }),
    kRandom.Call("set_seed", [](int32_t seed) { ScriptRandom().SetSeed(static_cast<uint32_t>(seed)); }),
    kRandom.Call("get_value", [] { return ScriptRandom().GetFloat(); }),
    kRandom.Call("Range(single,single)", [](float min, float max) { return ScriptRandom().Range(min, max); }),
    kRandom.Call("RandomRangeInt",
                 [](int32_t min, int32_t max) { return ScriptRandom().RangeInt(min, max); }),
    kRandom.Call("INTERNAL_get_insideUnitSphere",
                 [](Vector3f& point) { point = InsideUnitSphere(ScriptRandom()); }),
    kRandom.Call("GetRandomUnitCircle", [](Vector2f& point) { point = InsideUnitCircle(ScriptRandom()); }),
    kRandom.Call("INTERNAL_get_onUnitSphere", [](Vector3f& point) { point = OnUnitSphere(ScriptRandom()); }),
    kRandom.Call("INTERNAL_get_rotation",
                 [](Quaternionf& rotation) { rotation = RandomRotation(ScriptRandom()); }),
    kRandom.Call("INTERNAL_get_rotationUniform",
                 [](Quaternionf& rotation) { rotation = UniformRotation(ScriptRandom()); }),
};
} // namespace

void AddRandomInternalCalls()
{
    AddScriptingInternalCalls(kRandomCalls);
}
