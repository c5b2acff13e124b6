#pragma once

// What the tests and the benchmark of the mouse messages share: the engine assembly's
// SendMouseEvents on real cameras over a fake world. The 3D and 2D physics are one fake
// behind the module interfaces; colliders, rigid bodies, GUI layers and GUI elements are test
// components under those classes' IDs, whose script members (the attached body, the hit
// test) are internal calls of this support. Orthographic cameras of size 240 on a 640x480
// window put world (x, y) at screen (x + 320, y + 240) for a camera at the origin. Main
// thread; the runtime starts once per process.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"

class Camera;

constexpr float kMouseEventWindowWidth = 640.0f;
constexpr float kMouseEventWindowHeight = 480.0f;

// A rectangle [x0, x1) x [y0, y1) of the world's xy plane (or of the screen, for GUI
// elements).
struct PickingArea
{
    float x0, y0, x1, y1;
    bool Contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// A ray hits the first collider of its kind on a layer of the mask whose area holds the
// ray's origin; a collider that is gone still answers, as on layer 0 (the bindings must
// leave it out). Each query is counted with its distance and mask. It allocates nothing
// while it answers.
class FakePickingWorld final : public IRaycast, public IPhysics2D
{
public:
    struct Collider
    {
        int32_t collider;
        // 0: attached to no rigid body.
        int32_t body;
        PickingArea area;
    };
    struct Element
    {
        int32_t layer;
        int32_t element;
        PickingArea area;
    };
    struct Queries
    {
        int32_t count = 0;
        float distance = 0.0f;
        int32_t mask = 0;
    };

    bool Raycast(const Ray& ray, float maxDistance, int32_t layerMask, RaycastHitRecord& hit) override;
    int32_t IntersectSegments(const dynamic_array<RaycastSegment>&, RaycastSegmentHit*, int32_t,
                              bool) override
    {
        return 0;
    }
    ScriptingObject* ConvertCollision2DToScripting(void*) override { return nullptr; }
    // Each hit's distance is its place in the answer, from 1.
    int32_t GetRayIntersection(const Ray& ray, float distance, int32_t layerMask, RaycastHit2DRecord* hits,
                               int32_t capacity) override;
    // The 2D colliders on the mask's layers whose area holds the point, in their order (the
    // depth range is not looked at); a collider that is gone is left out.
    Object* OverlapPoint(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth) override;
    int32_t OverlapPointAll(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth,
                            dynamic_array<Object*>& colliders) override;

    int32_t BodyOf(int32_t collider) const;

    std::vector<Collider> colliders3D;
    std::vector<Collider> colliders2D;
    std::vector<Element> elements;
    Queries queries3D;
    Queries queries2D;
};

FakePickingWorld& GetFakePickingWorld();

// Starts the object model with the graphics, player, script and stand-in classes, the core
// and graphics bindings with the stand-ins' calls and the runtime over the data folder's
// scripts assembly; makes the input manager, sizes the window and installs the fake world in
// both module slots. False when the runtime does not start.
bool StartMouseEventRuntime(const char* dataFolder, const char* scriptsAssembly);

class MouseEventScene
{
public:
    // An orthographic camera whose centre sees world (x, y = 0); it clears with a solid
    // colour.
    Camera& AddCamera(const char* name, float x = 0.0f, float depth = 0.0f);
    // A game object with a script behaviour of the class.
    GameObject& AddTarget(const char* name, const char* receiverNamespace, const char* receiverClass,
                          GameObject* parent = nullptr);
    // A 3D (or 2D) collider over the world area, attached to a new rigid body on the body's
    // game object when one is given.
    void AddCollider(GameObject& gameObject, PickingArea area, GameObject* body = nullptr, bool twoD = false);
    // A GUI element of the camera's GUI layer (made on first use) over the screen area.
    void AddGUIElement(Camera& camera, GameObject& gameObject, PickingArea screenArea);
    // The steady scene: two cameras under screen (320, 240), where a GUI element of the back
    // camera's layer, a 3D collider with a rigid body of its own and a 2D collider lie, each on
    // a game object with a quiet receiver.
    void AddTwoCamerasOverThreeChannels();

private:
    SceneBuilder m_Scene;
};

// A receiver that counts the mouse messages without allocating (Testing/Scripts/, which the
// scripts assembly of a program using this support compiles in).
constexpr const char* kQuietReceiverNamespace = "MouseEventTesting";
constexpr const char* kQuietReceiverClass = "QuietMouseReceiver";
// The messages the quiet receivers heard so far.
int32_t QuietMouseMessageCount();
// The managed bytes the main thread allocated so far; a reading allocates one boxed value.
int64_t ManagedAllocatedBytes();

// One frame of the player loop's mouse step with the pointer at screen (x, y): the input of
// the frame, SendMouseEvents as the player loop calls it, the input's end of frame. False
// when the step threw.
bool RunMouseEventFrame(float x, float y, bool held, int32_t mouseUsed = 0);
