/*
 * Turns the quality level's soft-vegetation flag into a granted mask and refuses a pass whose low
 * sixteen bits ask for more.
 */
#include "Runtime/Graphics/Camera/QualityPassFilter.h"

#include "Runtime/Player/QualitySettings.h"

uint8_t GetQualitySoftVegetation()
{
    const QualitySettings* settings = TryGetQualitySettings();
    return settings != nullptr && settings->GetCurrent().softVegetation ? 1 : 0;
}

bool CheckPassOptionsAllowedByQuality(uint32_t requiredOptions)
{
    const uint32_t granted = GetQualitySoftVegetation();
    return ((granted ^ 0xFFFFu) & requiredOptions) == 0;
}
