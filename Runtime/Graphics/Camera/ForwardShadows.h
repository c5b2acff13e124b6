#pragma once

// What the forward path hands the shadow-receiving programs of one light: the shadow matrix
// and map, the light's position and range, the fade values and the four sampling offsets;
// and the depth part of a receiver's collector sort key. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"

class Camera;
class Light;
class RenderTexture;

// zeroFade (dual lightmaps): "_LightShadowData" keeps no distance fade.
void SetupShadowMapShaderParams(const Camera& camera, const Light& light, RenderTexture* shadowMap,
                                const Matrix4x4f& worldToShadow, bool zeroFade);
// The box centre's clip depth quantised to 14 bits: behind the near plane (or not a number)
// 0, beyond the far plane 16383.
uint32_t ShadowReceiverDepthBits(const Matrix4x4f& worldToClip, const Vector3f& centre);
