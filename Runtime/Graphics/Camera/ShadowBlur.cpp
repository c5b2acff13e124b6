#include "Runtime/Graphics/Camera/ShadowBlur.h"

#include <algorithm>

#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// A spread of points over the unit disc.
constexpr Vector2f kBlurTaps[kShadowBlurTapCount] = {
    {-0.957152f, -0.387798f},  {-0.799006f, 0.953368f}, {0.940856f, 0.726248f}, {0.599230f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f},  {0.9541f, -0.130284f},  {-0.455428f, 0.317178f},
};
} // namespace

bool SoftShadowBlurAllowed()
{
    if (GetGraphicsCaps().noShadowBlur)
        return false;
    const QualitySettings* quality = TryGetQualitySettings();
    return quality != nullptr && quality->GetCurrent().shadows >= 2 &&
           quality->GetCurrent().shadowDistance > 0.0f;
}

float GetShadowBlurResolutionFactor(float viewportWidth, float viewportHeight)
{
    const float screens = (viewportWidth / 640.0f) * (viewportHeight / 480.0f);
    return screens < 1.0f ? 1.0f : std::min(screens, 2.0f);
}

void ComputeShadowBlurOffsets(float softness, bool rotated, float resolutionFactor, const Vector2f& texelSize,
                              Vector4f offsets[kShadowBlurTapCount])
{
    const float spread = resolutionFactor * (rotated ? softness * kRotatedBlurSoftnessScale : softness);
    for (int32_t i = 0; i < kShadowBlurTapCount; ++i)
        offsets[i] = Vector4f(kBlurTaps[i].x * spread * texelSize.x, kBlurTaps[i].y * spread * texelSize.y,
                              0.0f, 0.0f);
}

Vector4f SetShadowBlurParams(float cameraFar, float softnessFade)
{
    const Vector4f params(0.2f / cameraFar, 4.0f * softnessFade / cameraFar, 0.0f, 0.0f);
    if (ShaderKit::PropertySheet* sheet = ShaderKit::GetGlobalPropertySheet())
    {
        FastPropertyName name;
        name.Init("vexel_ShadowBlurParams");
        sheet->SetVector(name, params);
    }
    return params;
}
