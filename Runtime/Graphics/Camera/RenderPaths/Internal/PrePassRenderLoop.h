#pragma once

// One run of the light pre-pass over a camera's opaque list (PrePassRenderLoop.h): the base
// and final passes live in PrePassRenderLoop.cpp, the lighting stage in PrePassLighting.cpp.
// Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/Camera/RenderPaths/PrePassRenderLoop.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCullData.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

class GfxDevice;
class Material;
class VertexChannelMap;
struct CulledLight;
struct DeviceStencilState;
struct GfxStencilStateDesc;

// The pool's stand-ins for the device's default and default HDR colour formats.
constexpr int32_t kPrePassColorFormat = 7;
constexpr int32_t kPrePassHDRColorFormat = 9;
constexpr int32_t kPrePassPointFilter = 0;

// The base pass's stencil tags.
constexpr uint8_t kStencilLightingClass = 0xC0;
constexpr uint8_t kStencilUnlightmapped = 0xC0;
constexpr uint8_t kStencilLightmapped = 0x80;
constexpr uint8_t kStencilBeyondShadows = 0x20;
// Bit 4 belongs to the light volumes: the base pass never writes it.
constexpr uint8_t kStencilVolumeMark = 0x10;

// Comparisons, stencil operations and cull modes of the device's state descriptions.
constexpr int32_t kCompareEqual = 3;
constexpr int32_t kCompareLessEqual = 4;
constexpr int32_t kCompareGreater = 5;
constexpr int32_t kCompareNotEqual = 6;
constexpr int32_t kCompareAlways = 8;
constexpr int32_t kStencilKeep = 0;
constexpr int32_t kStencilZero = 1;
constexpr int32_t kStencilReplace = 2;
constexpr int32_t kStencilInvert = 5;
constexpr int32_t kCullOff = 0;
constexpr int32_t kCullFront = 1;
constexpr int32_t kCullBack = 2;

// The pass a record draws with in the pre-pass: its sub-shader, -1 when the shader has no
// pre-pass sub-shader and the record goes to the forward path.
struct PrePassObject
{
    int32_t subShader = -1;
    uint8_t stencil = 0;
    bool probeLit = false;
};

struct PrePassLoopStorage
{
    dynamic_array<PrePassObject> perObject{kMemRenderer};
    RenderObjectDataList forward{kMemRenderer};
    // The forward records drawn into the depth texture before the lights.
    RenderObjectDataList depthRecords{kMemRenderer};
    DrawBatcher batcher{kMemRenderer};
};

// The names the path writes, interned once.
struct PrePassProperties
{
    FastPropertyName cameraDepthTexture;
    FastPropertyName cameraNormalsTexture;
    FastPropertyName cameraDepthNormalsTexture;
    FastPropertyName lightPosition;
    FastPropertyName lightDirection;
    FastPropertyName lightColor;
    FastPropertyName lightTexture;
    FastPropertyName lightAttenuationTexture;
    FastPropertyName lightBuffer;
    FastPropertyName lightAsQuad;
    FastPropertyName shadowMapTexture;
    ShaderKeyword hdrLightPrePass = kInvalidShaderKeyword;
    // Built-in vector indices.
    int32_t lightmapFade = 0;
    int32_t shadowFadeCenterAndType = 0;
    int32_t ambient = 0;
    int32_t lightMatrix = 0;
};
const PrePassProperties& GetPrePassProperties();

// The device state object of a stencil description (cached by the device).
const DeviceStencilState* MakeStencilState(GfxDevice& device, const GfxStencilStateDesc& desc);

class PrePassRenderLoop
{
public:
    PrePassRenderLoop(RenderLoop& loop, RenderObjectDataList& objects, const CulledLightSet& lights,
                      bool linear);

    void Sort();
    void SetGlobalValues();
    RenderTexture* RenderBasePass();
    // The depth texture of the camera from the base pass: a copy of its depth where the device
    // copies depth, else the pre-pass objects drawn again into a depth texture.
    RenderTexture* MakeDepthTexture(RenderTexture* normals);
    void RenderForwardObjectsIntoDepth(RenderTexture* depthTexture);
    // The light buffer (a 16 x 16 cleared one when no light was drawn); the main light's
    // screen-space shadows into `mainShadows`.
    RenderTexture* RenderLighting(RenderTexture* normals, RenderTexture* depthTexture,
                                  RenderTexture*& mainShadows);
    void RenderFinalPass(RenderTexture* lightBuffer);
    RenderTexture* RenderDepthNormals();

    const RenderObjectDataList& GetForwardObjects() const { return m_Storage.forward; }

private:
    // One light into the light buffer (made by the first light); the main light returns its
    // screen-space shadow texture, the others give theirs back.
    RenderTexture* RenderLight(const CulledLight& light, bool main);
    RenderTexture* RenderLightShadows(const CulledLight& light, int32_t shadowType);
    // Marks the pixels inside the light's volume in stencil bit 4; false when nothing was drawn.
    bool MarkLightVolume(const CulledLight& light, PrePassLightShape shape, uint8_t excludedBits);
    // The light's quad, or its volume mesh drawn with the pass's channels; false without the
    // mesh.
    bool DrawLightShape(const CulledLight& light, PrePassLightShape shape, const VertexChannelMap& channels);
    void MakeLightBufferCurrent();
    bool WithinShadowRange(const RenderObjectData& record) const;
    bool BatchContinues(const RenderObjectData& record, const RenderObjectData* previous,
                        const PrePassObject& object, const PrePassObject* previousObject) const;

    RenderLoop& m_Loop;
    RenderObjectDataList& m_Objects;
    const CulledLightSet& m_Lights;
    PrePassLoopStorage& m_Storage;
    const bool m_Linear;
    const bool m_HDR;
    const bool m_DualLightmaps;
    LayerStencilBits m_Layers;
    // Of the receivers the main light's shadows fall on.
    MinMaxAABB m_ReceiverBounds;
    // The camera's shadow data, copied by the lighting stage; null without shadows.
    const ShadowCullData* m_ShadowData = nullptr;
    ShadowCullData m_ShadowDataCopy;
    // The fade vector the render started with ("vexel_LightmapFade").
    Vector4f m_LightmapFade;
    RenderTexture* m_LightBuffer = nullptr;
    // The depth surface of the camera's target, which the base pass tagged.
    RenderSurfaceHandle m_TargetDepth = nullptr;
    // The camera's projection, put back after each full-screen quad.
    Matrix4x4f m_CameraProjection = Matrix4x4f::identity;
};

// The built-in materials and meshes of the path, made or looked up on first use and kept.
Material* GetPrePassLightingMaterial();
Material* GetPrePassCollectShadowsMaterial();
Material* GetPrePassCombineDepthNormalsMaterial();
