#include "Runtime/Graphics/Camera/Skybox.h"

#include <cstring>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"

IMPLEMENT_OBJECT_SERIALIZE(Skybox)

namespace
{
struct SkyboxVertex
{
    float x, y, z;
    float u, v;
};

// Six faces of four corners: z = +1, z = -1, x = +1, x = -1, y = +1, y = -1.
constexpr SkyboxVertex kSkyboxCube[24] = {
    {-1, 1, 1, 0, 1},   {1, 1, 1, 1, 1},    {1, -1, 1, 1, 0},  {-1, -1, 1, 0, 0},  {1, 1, -1, 0, 1},
    {-1, 1, -1, 1, 1},  {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}, {1, 1, 1, 0, 1},    {1, 1, -1, 1, 1},
    {1, -1, -1, 1, 0},  {1, -1, 1, 0, 0},   {-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1},   {-1, -1, 1, 1, 0},
    {-1, -1, -1, 0, 0}, {-1, 1, -1, 0, 1},  {1, 1, -1, 1, 1},  {1, 1, 1, 1, 0},    {-1, 1, 1, 0, 0},
    {-1, -1, 1, 0, 1},  {1, -1, 1, 1, 1},   {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0},
};
constexpr uint32_t kSkyboxChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);

// Scale 10 x far around the camera, and a projection with the near plane at a hundredth of
// the camera's that keeps every vertex just inside the far end of the depth range.
void PlaceSkybox(GfxDevice& device, const Camera& camera)
{
    const float nearPlane = 0.01f * camera.GetNear();
    const float scale = 10.0f * camera.GetFar();
    Matrix4x4f world = Matrix4x4f::identity;
    world.Get(0, 0) = world.Get(1, 1) = world.Get(2, 2) = scale;
    const Vector3f position = camera.GetPosition();
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
    Matrix4x4f projection =
        camera.GetOrthographic() ? Matrix4x4f::identity : camera.GetCullingProjection(nearPlane);
    projection.Get(2, 2) = -0.999999f;
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = -1.999999f * nearPlane;
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
}

// The first texture coordinates' standard shader input.
constexpr int kShaderInputTexCoord0 = 5;

// One quad in the dynamic buffer; false when the buffer lends no memory.
bool WriteFace(DynamicVBO& buffer, int32_t face)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!buffer.AcquireChunk(kSkyboxChannels, 4, 0, kDrawQuads, &vertices, &indices))
        return false;
    std::memcpy(vertices, &kSkyboxCube[face * 4], 4 * sizeof(SkyboxVertex));
    buffer.CommitChunk(4, 0);
    return true;
}

void DrawCube(GfxDevice& device)
{
    device.ImmediateBegin(kPrimitiveQuads);
    for (const SkyboxVertex& vertex : kSkyboxCube)
    {
        device.ImmediateTexCoordAll(vertex.u, vertex.v, 0.0f);
        device.ImmediateVertex(vertex.x, vertex.y, vertex.z);
    }
    device.ImmediateEnd();
}
} // namespace

bool Skybox::RenderSkybox(int32_t material, const Camera& camera)
{
    GfxDevice* device = GetGfxDevice();
    if (material == 0 || device == nullptr)
        return false;
    const DeviceMVPMatricesState saved(*device);
    PlaceSkybox(*device, camera);
    const int32_t passes = GetMaterialPassCount(material);
    if (passes == kSixSidedPassCount)
    {
        VertexChannelMap channels;
        channels.Bind(kShaderChannelVertex, kShaderInputPosition);
        channels.Bind(kShaderChannelTexCoord0, kShaderInputTexCoord0);
        DynamicVBO& buffer = device->GetDynamicVBO();
        for (int32_t face = 0; face < kSixSidedPassCount; ++face)
        {
            if (!WriteFace(buffer, face))
                continue;
            SetMaterialPass(material, face);
            buffer.DrawLastChunk(channels);
        }
        return true;
    }
    for (int32_t pass = 0; pass < passes; ++pass)
    {
        SetMaterialPass(material, pass);
        DrawCube(*device);
    }
    return true;
}
