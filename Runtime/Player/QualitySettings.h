#pragma once

// The global manager of the project's graphics quality levels and the level in force. Each
// level bundles rendering trade-offs; the manager applies the parts of the current level
// that are global engine state (texture limit, anisotropic filtering, LOD parameters, the
// display surface) through the graphics-state hooks, remembers the chosen level in the
// player preference "VexelGraphicsQuality" and answers the per-level queries. Read from
// "mainData" at manager-context index 11. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ObjectTransfer.h"

// One quality level; a newly constructed one is the "Fastest" level.
struct QualitySetting
{
    DECLARE_SERIALIZE(QualitySetting)

    core::string name = "Fastest";
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
};

class QualitySettings : public GlobalGameManager
{
public:
    static constexpr const char* kPreferenceKey = "VexelGraphicsQuality";
    static constexpr int32_t kDefaultLevelCount = 6;
    // "Good", the level a new manager starts at and an empty list is repaired with.
    static constexpr int32_t kDefaultLevel = 3;

    using Levels = core::vector<QualitySetting>;

    // One level, "Good", at index 0 (the state an empty stored list is repaired to).
    explicit QualitySettings(MemoryLabel label);

    DECLARE_OBJECT_SERIALIZE(QualitySettings)
    int32_t GetClassID() const override { return ClassID::QualitySettings; }
    // The six default levels, current level "Good".
    void Reset() override;
    // At least one level (an empty list gains a copy of "Good"), every level's fields in
    // range, and the current index valid.
    void CheckConsistency() override;
    // Restores the level from the preference (clamped) and applies it.
    void PostLoad(int32_t mode) override;

    // Pushes the current level's global state; with applyExpensive, rebuilds the display
    // surface when anti-aliasing or vertical sync differ from those of the level at index
    // previous (-1: never).
    void ApplySettings(int32_t previous, bool applyExpensive);
    // Clamps and stores the index, writes the preference (also when unchanged), applies.
    void SetQualityLevel(int32_t index, bool applyExpensive);
    void IncreaseLevel(bool applyExpensive) { SetQualityLevel(m_CurrentQuality + 1, applyExpensive); }
    void DecreaseLevel(bool applyExpensive) { SetQualityLevel(m_CurrentQuality - 1, applyExpensive); }

    int32_t GetCurrentIndex() const { return m_CurrentQuality; }
    int32_t GetLevelCount() const { return static_cast<int32_t>(m_QualitySettings.size()); }
    core::vector<core::string> GetLevelNames() const;
    const QualitySetting& GetCurrent() const
    {
        return m_QualitySettings[static_cast<size_t>(m_CurrentQuality)];
    }
    const Levels& GetLevels() const { return m_QualitySettings; }
    int32_t GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int32_t level) { m_StrippedMaximumLODLevel = level; }

    // Setters of the current level's fields.
    void SetPixelLightCount(int32_t count) { Current().pixelLightCount = count; }
    void SetShadowProjection(int32_t projection);
    void SetShadowCascades(int32_t cascades);
    void SetShadowDistance(float distance);
    void SetSoftVegetation(bool enabled) { Current().softVegetation = enabled; }
    // When the value differs: stored, checked, then the display surface is rebuilt.
    void SetAntiAliasing(int32_t samples);
    void SetVSyncCount(int32_t count);
    // When the value differs: stored, checked, then the level is applied again.
    void SetAnisotropicTextures(int32_t mode);
    void SetLODBias(float bias);
    void SetMaximumLODLevel(int32_t level);
    void SetParticleRaycastBudget(int32_t budget);
    void SetBlendWeights(int32_t weights);
    void SetTextureQuality(int32_t quality);

    // The six default levels, "Fastest" to "Fantastic".
    static const QualitySetting& GetDefaultLevel(int32_t index);

private:
    QualitySetting& Current() { return m_QualitySettings[static_cast<size_t>(m_CurrentQuality)]; }
    void ChangeAndRebuildSurface(int32_t QualitySetting::*field, int32_t value);
    template <class T> void ChangeAndApply(T QualitySetting::*field, T value);

    Levels m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel = 0;
    int32_t m_CurrentQuality = 0;
};

// The manager at manager-context index 11; it must exist.
QualitySettings& GetQualitySettings();
// The same, or null before the global managers were read.
QualitySettings* TryGetQualitySettings();
// The shadow distance of the current level.
float GetCurrentShadowDistance();
// Asks the screen manager to rebuild the display surface at its current resolution.
void ReapplyScreenResolution();
