#pragma once

// A native component that records every 2D collision and trigger message its game object
// receives, for the contact tests, and, when asked, every transform change with whether the
// 2D body and collider classes hear it ("OnTransformChanged <object> body <0|1> colliders
// <0|1>"). Installed under a class ID the test program does not
// link otherwise.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/Scene/Component.h"

class ContactRecorder2D;

struct RecordedContact2D
{
    std::string text; // "<message> <receiver object> <other collider's object>"
    Vector2f normal{0.0f, 0.0f};
    Vector2f relativeVelocity{0.0f, 0.0f};
    int32_t pointCount = 0;
    std::string own; // the receiver's own collider's object (collisions only)
    bool hasBody = false;
};

class ContactRecorder2D : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::ParticleAnimator;
    explicit ContactRecorder2D(MemoryLabel label) : Component(label) {}
    int32_t GetClassID() const override { return kClassID; }
    std::function<void(ContactRecorder2D&, const std::string& message)> onMessage;
    bool recordTransformChanges = false;
};

// Every recorded message of every recorder, in delivery order.
std::vector<RecordedContact2D>& RecordedContacts2D();
std::vector<std::string> RecordedTexts2D();
void InstallContactRecorder2DClass();
