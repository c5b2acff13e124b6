#pragma once

// What the camera tests share: a component that hears the camera's script messages on its
// game object and lets a test act at those moments, a camera on its own game object, and
// the device and screen the tests render on (a recording null device, a 1024 x 768 window).
// The scene lighting classes, the lights among them, are installed with the cameras.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

// Installed as Tree, a component class of the terrain module, which these tests never start.
constexpr int32_t kCameraListenerClassID = ClassID::Tree;

class CameraListener : public Component
{
public:
    explicit CameraListener(MemoryLabel label) : Component(label) {}
    int32_t GetClassID() const override { return kCameraListenerClassID; }

    std::function<void(const char* message)> onMessage;
};

// Installed as MeshRenderer: a renderer component with a box of its own around its
// transform's position, a layer and material slots, registered in the renderer scene while
// it lives.
class TestRenderer : public Renderer
{
public:
    explicit TestRenderer(MemoryLabel label) : Renderer(kRendererMesh, label) {}
    int32_t GetClassID() const override { return ClassID::MeshRenderer; }

    void Render(int32_t, const VertexChannelMap&) override {}
    void UpdateTransformInfo() override;
    int32_t GetLayer() const override { return layer; }
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(materials.size()); }
    int32_t GetMaterial(int32_t slot) const override { return materials[static_cast<size_t>(slot)]; }

    // Puts the renderer into the renderer scene.
    void Register();
    SceneNode& Node();

    Vector3f extent{0.5f, 0.5f, 0.5f};
    int32_t layer = 0;
    std::vector<int32_t> materials;
};

// "OnPreCull <game object>" and so on, in order.
std::vector<std::string>& CameraMessages();

void InstallCameraTestClasses();

// A scene builder that destroys its cameras the way the engine does (leaving the render
// manager) before it deletes what it made.
class CameraSceneBuilder : public SceneBuilder
{
public:
    ~CameraSceneBuilder();
    // A camera on a new active game object, enabled and so registered, with its listener.
    Camera& AddCamera(const char* name, float depth = 0.0f);
    // A registered renderer on a new active game object at the position, with a listener.
    TestRenderer& AddRenderer(const char* name, const Vector3f& position);

private:
    std::vector<int32_t> m_Cameras;
};
CameraListener& GetListener(Camera& camera);
