/*
 * Writes the per-light shadow values into the shared builtin shader parameters, and turns a
 * receiver's position into a depth sort key. Property names are resolved to slots once, on first
 * use, and later calls write straight into those slots. The values are global state, so a call
 * replaces what the previous light left, except where it skips a value: with no shadow map, the
 * texture and the offsets stay as they were.
 */
#include "Runtime/Graphics/Camera/ForwardShadows.h"

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/ShadowCulling.h"
#include "Runtime/Graphics/Camera/ShadowMaps.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
int32_t ShadowParamIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.GetBuiltinIndex();
}

// worldToShadow indexes the builtin matrices; the other fields index the builtin vectors.
struct ShadowParamIndices
{
    int32_t worldToShadow;
    int32_t lightPositionRange;
    int32_t lightmapFade;
    int32_t lightShadowData;
    int32_t fadeCenterAndType;
    int32_t offsets[4];
};

const ShadowParamIndices& ShadowParams()
{
    // The initialisers match the fields by position and all have the same type, so a swapped pair
    // would still compile and send values to the wrong slots.
    static const ShadowParamIndices s_Indices{
        ShadowParamIndex("_World2Shadow"),
        ShadowParamIndex("_LightPositionRange"),
        ShadowParamIndex("vexel_LightmapFade"),
        ShadowParamIndex("_LightShadowData"),
        ShadowParamIndex("vexel_ShadowFadeCenterAndType"),
        {ShadowParamIndex("_ShadowOffsets0"), ShadowParamIndex("_ShadowOffsets1"), ShadowParamIndex("_ShadowOffsets2"),
         ShadowParamIndex("_ShadowOffsets3")}};
    return s_Indices;
}

FastPropertyName ShadowMapTextureProperty()
{
    static const FastPropertyName s_Name = []
    {
        FastPropertyName name;
        name.Init("_ShadowMapTexture");
        return name;
    }();
    return s_Name;
}
} // namespace

void SetupShadowMapShaderParams(const Camera& camera, const Light& light, RenderTexture* shadowMap,
                                const Matrix4x4f& worldToShadow, bool zeroFade)
{
    const ShadowParamIndices& indices = ShadowParams();
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    values.matrices[indices.worldToShadow] = worldToShadow;
    if (shadowMap != nullptr)
        shadowMap->SetGlobalShaderProperty(ShadowMapTextureProperty());
    if (light.GetType() == Light::kPoint)
    {
        const Vector3f position = light.GetGameObject().GetTransform()->GetPosition();
        const float range = light.GetRange();
        // w holds the reciprocal of the range: a range of 10 gives 0.1, and a range of 0 gives 0
        // instead of a division by zero.
        values.vectors[indices.lightPositionRange] =
            Vector4f(position.x, position.y, position.z, range != 0.0f ? 1.0f / range : 0.0f);
    }
    Vector4f fade;
    Vector4f fadeCenterAndType;
    ComputeLightShadowFadeParams(camera, light.GetShadowStrength(), fade, fadeCenterAndType);
    values.vectors[indices.lightmapFade] = fade;
    // Only this vector loses z and w; the one written just above keeps all four components.
    values.vectors[indices.lightShadowData] = zeroFade ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : fade;
    values.vectors[indices.fadeCenterAndType] = fadeCenterAndType;
    if (shadowMap == nullptr || shadowMap->GetWidth() <= 0 || shadowMap->GetHeight() <= 0)
        return;
    // Half a texel in texture coordinates: a map 1024 wide gives 0.5 / 1024, about 0.00049. The
    // four offsets are the sign combinations of x and y.
    const float x = 0.5f / static_cast<float>(shadowMap->GetWidth());
    const float y = 0.5f / static_cast<float>(shadowMap->GetHeight());
    values.vectors[indices.offsets[0]] = Vector4f(-x, -y, 0.0f, 0.0f);
    values.vectors[indices.offsets[1]] = Vector4f(x, -y, 0.0f, 0.0f);
    values.vectors[indices.offsets[2]] = Vector4f(-x, y, 0.0f, 0.0f);
    values.vectors[indices.offsets[3]] = Vector4f(x, y, 0.0f, 0.0f);
}

uint32_t ShadowReceiverDepthBits(const Matrix4x4f& worldToClip, const Vector3f& centre)
{
    const Matrix4x4f& m = worldToClip;
    // Only rows 2 and 3 of the matrix times (centre, 1) are worked out, as the depth needs neither
    // x nor y.
    const float z = m.Get(2, 0) * centre.x + m.Get(2, 1) * centre.y + m.Get(2, 2) * centre.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * centre.x + m.Get(3, 1) * centre.y + m.Get(3, 2) * centre.z + m.Get(3, 3);
    // w 0 or negative (on or behind the camera plane) gives no usable depth: it sorts first.
    if (!(w > 0.0f))
        return 0;
    // w is above zero here, so z 5 with w 10 passes on 0.5. The negated test above also turns away
    // a w that is not a number.
    return QuantizeShadowCasterDepth(z / w);
}
