/*
 * Keeps a list of quality levels and the index of the current one, and pushes the current level's
 * values to the graphics side through optional hooks. Loading takes the index from the player
 * preferences when one is saved there, and choosing a level saves it back. Setters change just the
 * current level: some only store the value, some pass it on through the hooks, and two have the
 * screen resolution reapplied. Most code here indexes the list without a test, so the list must
 * never be empty and the index must stay inside it.
 */
#include "Runtime/Player/QualitySettings.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Player/GraphicsStateHooks.h"

namespace
{
constexpr TransferMetaFlags kLevelFieldMetaFlags = kMetaSimpleEditor;
constexpr TransferMetaFlags kSoftVegetationMetaFlags = 0x801;

// Builds one row of the default table. Two fields are no parameters because the built-in levels
// share them: shadowProjection is 1 and maximumLODLevel is 0.
QualitySetting MakeLevel(const char* name, int32_t pixelLightCount, int32_t shadows, int32_t shadowResolution,
                         int32_t shadowCascades, float shadowDistance, int32_t blendWeights,
                         int32_t textureQuality, int32_t anisotropicTextures, int32_t antiAliasing,
                         int32_t vSyncCount, bool softParticles, bool softVegetation, float lodBias,
                         int32_t particleRaycastBudget)
{
    QualitySetting level;
    level.name = name;
    level.pixelLightCount = pixelLightCount;
    level.shadows = shadows;
    level.shadowResolution = shadowResolution;
    level.shadowProjection = 1;
    level.shadowCascades = shadowCascades;
    level.shadowDistance = shadowDistance;
    level.blendWeights = blendWeights;
    level.textureQuality = textureQuality;
    level.anisotropicTextures = anisotropicTextures;
    level.antiAliasing = antiAliasing;
    level.vSyncCount = vSyncCount;
    level.softParticles = softParticles;
    level.softVegetation = softVegetation;
    level.lodBias = lodBias;
    level.maximumLODLevel = 0;
    level.particleRaycastBudget = particleRaycastBudget;
    return level;
}

// 1, 2 or 4: clamped to 1..4, then 3 becomes 2.
int32_t PowerOfTwoUpToFour(int32_t value)
{
    value = std::clamp(value, 1, 4);
    // Inside 1 to 4 only 3 is not a power of two, so 0 gives 1, 3 gives 2 and 9 gives 4.
    return value == 3 ? 2 : value;
}

// Rounds down to a supported sample count: 1 or less gives 0, 3 gives 2, 7 gives 4 and 16 gives 8.
int32_t ConsistentAntiAliasing(int32_t samples)
{
    if (samples <= 1)
        return 0;
    if (samples < 4)
        return 2;
    if (samples < 8)
        return 4;
    return 8;
}

// Brings one level into its legal ranges. Running it on a consistent level changes nothing, so it
// can follow every edit. The name, the two soft flags and particleRaycastBudget pass through as
// they are.
void MakeConsistent(QualitySetting& level)
{
    level.pixelLightCount = std::max(level.pixelLightCount, 0);
    level.shadows = std::clamp(level.shadows, 0, 2);
    level.shadowResolution = std::clamp(level.shadowResolution, 0, 3);
    level.shadowProjection = std::clamp(level.shadowProjection, 0, 1);
    level.shadowCascades = PowerOfTwoUpToFour(level.shadowCascades);
    level.antiAliasing = ConsistentAntiAliasing(level.antiAliasing);
    // Written as negations so that a NaN from stored data becomes 0 too.
    if (!(level.shadowDistance >= 0.0f))
        level.shadowDistance = 0.0f;
    level.blendWeights = PowerOfTwoUpToFour(level.blendWeights);
    level.textureQuality = std::clamp(level.textureQuality, 0, 10);
    level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
    level.vSyncCount = std::clamp(level.vSyncCount, 0, 2);
    if (!(level.lodBias > 0.0f))
        level.lodBias = 0.0f;
    level.maximumLODLevel = std::clamp(level.maximumLODLevel, 0, 7);
}

// The table is built on the first call and then shared, so callers copy from it. Its columns
// follow MakeLevel's parameters: "Good" has 2 pixel lights, 2 shadow cascades, a shadow distance
// of 40, no anti-aliasing and a vSyncCount of 1.
const QualitySettings::Levels& DefaultLevels()
{
    // clang-format off
    static const QualitySettings::Levels levels = {
        MakeLevel("Fastest",   0, 0, 0, 1, 15.0f,  1, 1, 0, 0, 0, false, false, 0.3f, 4),
        MakeLevel("Fast",      0, 0, 0, 1, 20.0f,  2, 0, 0, 0, 0, false, false, 0.4f, 16),
        MakeLevel("Simple",    1, 1, 0, 1, 20.0f,  2, 0, 1, 0, 0, false, false, 0.7f, 64),
        MakeLevel("Good",      2, 2, 1, 2, 40.0f,  2, 0, 1, 0, 1, false, true,  1.0f, 256),
        MakeLevel("Beautiful", 3, 2, 2, 2, 70.0f,  4, 0, 2, 2, 1, true,  true,  1.5f, 1024),
        MakeLevel("Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true,  true,  2.0f, 4096),
    };
    // clang-format on
    return levels;
}
} // namespace

template <class TransferFunction> void QualitySetting::Transfer(TransferFunction& transfer)
{
    // The call order is the stored layout, so a new field or a reordering changes the data format.
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kLevelFieldMetaFlags);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kLevelFieldMetaFlags);
    transfer.Transfer(shadows, "shadows", kLevelFieldMetaFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kLevelFieldMetaFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kLevelFieldMetaFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kLevelFieldMetaFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kLevelFieldMetaFlags);
    transfer.Transfer(blendWeights, "blendWeights", kLevelFieldMetaFlags);
    transfer.Transfer(textureQuality, "textureQuality", kLevelFieldMetaFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kLevelFieldMetaFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kLevelFieldMetaFlags);
    transfer.Transfer(softParticles, "softParticles", kLevelFieldMetaFlags);
    transfer.Transfer(softVegetation, "softVegetation", kSoftVegetationMetaFlags);
    transfer.Align();
    // Stored after the two bools although it is the twelfth field of the record.
    transfer.Transfer(vSyncCount, "vSyncCount", kLevelFieldMetaFlags);
    transfer.Transfer(lodBias, "lodBias", kLevelFieldMetaFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kLevelFieldMetaFlags);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kLevelFieldMetaFlags);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

template <class TransferFunction> void QualitySettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(5);
    // The index is transferred before the list it points into, so it cannot be checked here;
    // CheckConsistency does that once both are present.
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kMetaSimpleEditor);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kMetaSimpleEditor);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

QualitySettings::QualitySettings(MemoryLabel label) : GlobalGameManager(label)
{
    // Every operation reads the current level: even a manager that was neither reset nor
    // read has one.
    m_QualitySettings.push_back(GetDefaultLevel(kDefaultLevel));
}

// An index outside the table gives the nearest end, so -3 gives "Fastest". The reference points
// into the shared table and stays valid when a manager's own list changes.
const QualitySetting& QualitySettings::GetDefaultLevel(int32_t index)
{
    return DefaultLevels()[static_cast<size_t>(std::clamp(index, 0, kDefaultLevelCount - 1))];
}

void QualitySettings::Reset()
{
    GlobalGameManager::Reset();
    // This copies the table, so later setter calls change this manager's levels and not the
    // defaults.
    m_QualitySettings = DefaultLevels();
    m_CurrentQuality = kDefaultLevel;
}

void QualitySettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // The list has to be filled before the index is clamped: with no levels the upper limit would
    // be -1, below the lower limit of 0, which std::clamp does not allow.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetDefaultLevel(kDefaultLevel));
    for (QualitySetting& level : m_QualitySettings)
        MakeConsistent(level);
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, GetLevelCount() - 1);
}

void QualitySettings::PostLoad(int32_t mode)
{
    GlobalGameManager::PostLoad(mode);
    // A saved preference wins over the index from the data, which serves as the fallback.
    const int32_t preferred = PlayerPrefs::GetInt(kPreferenceKey, m_CurrentQuality);
    // The saved index may come from a time when there were more levels: 5 with three levels
    // becomes 2.
    m_CurrentQuality = std::clamp(preferred, 0, GetLevelCount() - 1);
    // -1 stands for no previous level, so only the hook values are pushed and the screen
    // resolution is not reapplied.
    ApplySettings(-1, false);
}

// Pushes four values of the current level to the hooks that are set. The costly step, reapplying
// the screen resolution, needs both applyExpensive and a valid previous index to compare with.
void QualitySettings::ApplySettings(int32_t previous, bool applyExpensive)
{
    const QualitySetting& level = GetCurrent();
    const GraphicsStateHooks& hooks = HookSlot<GraphicsStateHooks>::Get();
    if (hooks.setAnisotropicFiltering != nullptr)
        hooks.setAnisotropicFiltering(level.anisotropicTextures);
    if (hooks.setMasterTextureLimit != nullptr)
        hooks.setMasterTextureLimit(level.textureQuality);
    if (hooks.setLODBias != nullptr)
        hooks.setLODBias(level.lodBias);
    // The player always runs, so the stripped levels always bound the maximum LOD level.
    if (hooks.setMaximumLODLevel != nullptr)
        hooks.setMaximumLODLevel(std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel));

    if (!applyExpensive || previous < 0 || previous >= GetLevelCount())
        return;
    const QualitySetting& before = m_QualitySettings[static_cast<size_t>(previous)];
    // Only these two fields call for the costly step. With the default table, going from "Good" to
    // "Beautiful" changes antiAliasing from 0 to 2 and triggers it; going on to "Fantastic"
    // changes neither field and does not.
    if (before.antiAliasing != level.antiAliasing || before.vSyncCount != level.vSyncCount)
        ReapplyScreenResolution();
}

void QualitySettings::SetQualityLevel(int32_t index, bool applyExpensive)
{
    index = std::clamp(index, 0, GetLevelCount() - 1);
    // The old index must be taken before it is overwritten, because ApplySettings compares the old
    // level with the new one.
    const int32_t previous = m_CurrentQuality;
    m_CurrentQuality = index;
    // The clamped index is saved, and the next PostLoad picks it up from there.
    PlayerPrefs::SetInt(kPreferenceKey, index);
    ApplySettings(previous, applyExpensive);
}

// Names come in level order, so a position in the result is the index that SetQualityLevel
// expects.
core::vector<core::string> QualitySettings::GetLevelNames() const
{
    core::vector<core::string> names;
    names.reserve(m_QualitySettings.size());
    for (const QualitySetting& level : m_QualitySettings)
        names.push_back(level.name);
    return names;
}

// This setter and the next two store a legal value in the current level and call no hook; readers
// such as GetCurrentShadowDistance see it on their next read.
void QualitySettings::SetShadowProjection(int32_t projection)
{
    Current().shadowProjection = std::clamp(projection, 0, 1);
}

void QualitySettings::SetShadowCascades(int32_t cascades)
{
    Current().shadowCascades = PowerOfTwoUpToFour(cascades);
}

void QualitySettings::SetShadowDistance(float distance)
{
    Current().shadowDistance = distance < 0.0f ? 0.0f : distance;
}

// Shared path of the setters that affect the screen surface. The field is given as a pointer to
// member so that the compare, store, repair and rebuild steps exist once. The comparison uses the
// value as requested: with antiAliasing at 2, a request for 3 is stored, repaired to 2 and still
// followed by a rebuild.
void QualitySettings::ChangeAndRebuildSurface(int32_t QualitySetting::*field, int32_t value)
{
    if (Current().*field == value)
        return;
    Current().*field = value;
    // The value is made legal before the graphics side is told to rebuild.
    CheckConsistency();
    ReapplyScreenResolution();
}

// Like ChangeAndRebuildSurface, but it ends by pushing the hook values. An unchanged value returns
// early and calls no hook. Since ApplySettings passes all four values, a field without a hook of
// its own, such as blendWeights, is stored and the others are merely sent again.
template <class T> void QualitySettings::ChangeAndApply(T QualitySetting::*field, T value)
{
    if (Current().*field == value)
        return;
    Current().*field = value;
    CheckConsistency();
    ApplySettings(-1, false);
}

void QualitySettings::SetAntiAliasing(int32_t samples)
{
    // The repair step rounds the request down, so 5 samples end up as 4.
    ChangeAndRebuildSurface(&QualitySetting::antiAliasing, samples);
}

void QualitySettings::SetVSyncCount(int32_t count)
{
    ChangeAndRebuildSurface(&QualitySetting::vSyncCount, count);
}

void QualitySettings::SetAnisotropicTextures(int32_t mode)
{
    ChangeAndApply(&QualitySetting::anisotropicTextures, mode);
}

void QualitySettings::SetLODBias(float bias)
{
    // A negative bias is stored as 0 by the repair step, and the hook receives that 0.
    ChangeAndApply(&QualitySetting::lodBias, bias);
}

void QualitySettings::SetMaximumLODLevel(int32_t level)
{
    // The request is limited to 0 to 7. One below m_StrippedMaximumLODLevel is still stored, but
    // the hook receives the stripped value.
    ChangeAndApply(&QualitySetting::maximumLODLevel, level);
}

void QualitySettings::SetParticleRaycastBudget(int32_t budget)
{
    ChangeAndApply(&QualitySetting::particleRaycastBudget, budget);
}

void QualitySettings::SetBlendWeights(int32_t weights)
{
    ChangeAndApply(&QualitySetting::blendWeights, weights);
}

void QualitySettings::SetTextureQuality(int32_t quality)
{
    // The repair step limits this to 0 to 10, so 12 becomes 10 before the hook sees it.
    ChangeAndApply(&QualitySetting::textureQuality, quality);
}

QualitySettings* TryGetQualitySettings()
{
    // The cast is unchecked and relies on the slot holding a manager of this index's class.
    return static_cast<QualitySettings*>(GetManagerPtrFromContext(kQualitySettingsIndex));
}

// For callers that run once the global managers are loaded; code that may run earlier should use
// TryGetQualitySettings and test for null.
QualitySettings& GetQualitySettings()
{
    QualitySettings* settings = TryGetQualitySettings();
    VexelAssert(settings != nullptr);
    return *settings;
}

// Reads the current level afresh, so the result follows level switches and SetShadowDistance. The
// manager must exist.
float GetCurrentShadowDistance()
{
    return GetQualitySettings().GetCurrent().shadowDistance;
}

void ReapplyScreenResolution()
{
    const GraphicsStateHooks& hooks = HookSlot<GraphicsStateHooks>::Get();
    // Without this hook nothing is rebuilt, and the changed settings simply remain stored in the
    // level.
    if (hooks.reapplyScreenResolution != nullptr)
        hooks.reapplyScreenResolution();
}
