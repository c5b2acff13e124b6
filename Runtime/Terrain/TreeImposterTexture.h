#pragma once

// The atlas far trees are drawn from: one side view of every tree prototype, seen from the
// current camera's direction, each in its own vertical strip of a render texture ("Tree
// Imposter Texture"), rendered by a hidden orthographic camera ("Imposter Camera") that the
// render paths render on demand (CameraFrameHooks). Re-rendered when the camera has turned by
// 0.1 degree or more about x or y, or when the texture is not on the device. Disabled, with
// neither texture nor camera, without render-texture support. One per tree renderer; main
// thread, inside a camera's cull.

#include <cstdint>
#include <limits>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Terrain/TreeImposterLayout.h"

class Camera;
class RenderTexture;
class TreeDatabase;

class TreeImposterTexture
{
public:
    static constexpr uint32_t kTextureHideFlags = 4;
    static constexpr uint32_t kCameraHideFlags = 13;

    explicit TreeImposterTexture(TreeDatabase& database);
    ~TreeImposterTexture();
    TreeImposterTexture(const TreeImposterTexture&) = delete;
    TreeImposterTexture& operator=(const TreeImposterTexture&) = delete;

    // Re-renders the atlas for the camera's rotation when needed; true only when the texture
    // object was replaced (a colour-space switch), so the billboard material must take it.
    bool UpdateImposters(const Camera& camera);
    BillboardParams GetBillboardParams() const;

    bool IsEnabled() const { return m_Enabled; }
    RenderTexture* GetTexture() const { return m_Texture; }
    Camera* GetCamera() const { return m_Camera; }
    const std::vector<Vector4f>& GetAreas() const { return m_Areas; }
    // The imposter camera's camera-to-world matrix at the last render.
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    // Atlas renders since construction.
    int32_t GetRenderCount() const { return m_RenderCount; }

private:
    RenderTexture* CreateTexture(int32_t width, int32_t height);
    void RenderPrototype(size_t index);

    TreeDatabase* m_Database;
    std::vector<Vector4f> m_Areas;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Texture = nullptr;
    bool m_Enabled = false;
    float m_LastRotationX = std::numeric_limits<float>::infinity();
    float m_LastRotationY = std::numeric_limits<float>::infinity();
    Matrix4x4f m_CameraToWorld = Matrix4x4f::identity;
    int32_t m_RenderCount = 0;
};
