#pragma once

// What the camera tests share: a component that hears the camera's script messages on its
// game object and lets a test act at those moments, a camera on its own game object, and
// the device and screen the tests render on (a recording null device, a 1024 x 768 window).

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Graphics/Camera/Camera.h"

// Installed as MeshFilter, a component class these tests do not link otherwise.
constexpr int32_t kCameraListenerClassID = ClassID::MeshFilter;

class CameraListener : public Component
{
public:
    explicit CameraListener(MemoryLabel label) : Component(label) {}
    int32_t GetClassID() const override { return kCameraListenerClassID; }

    std::function<void(const char* message)> onMessage;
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

private:
    std::vector<int32_t> m_Cameras;
};
CameraListener& GetListener(Camera& camera);
