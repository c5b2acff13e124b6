#pragma once

// Components and behaviours for tests of everything built on game objects. They record
// what the engine does to them (post-loads, deactivations, messages, updates) in one
// event list and let a test act at those moments. They are installed under class IDs of
// real classes that a test executable does not link otherwise: by default TestComponent
// as OcclusionArea (it handles "OnLayersChanged", "OnDidAddComponent" and
// "OnTransformChanged"), QuietComponent as LODGroup (it handles nothing) and TestBehaviour
// as OffMeshLink. InstallTestComponentClass<ID> installs more. EmptyBehaviour, for
// benchmarks of the update pass itself, is installed by InstallEmptyBehaviourClass<ID>.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Objects/Scene/Component.h"

constexpr int32_t kTestComponentClassID = ClassID::OcclusionArea;
constexpr int32_t kQuietComponentClassID = ClassID::LODGroup;
constexpr int32_t kTestBehaviourClassID = ClassID::OffMeshLink;

// Events in order, each "<event> <name>" with the argument after it, for example
// "PostLoad A 8", "Deactivate B 0", "Update C", "OnLayersChanged A". The name is the
// component's label, or its game object's name when the label is empty.
std::vector<std::string>& SceneEvents();

class TestComponent : public Component
{
public:
    TestComponent(MemoryLabel label, int32_t classID) : Component(label), m_ClassID(classID) {}

    int32_t GetClassID() const override { return m_ClassID; }
    void PostLoad(int32_t mode) override;
    void Deactivate(int32_t operation) override;
    void WillDestroyComponent() override;
    uint32_t QueryMessageInterest() override { return interest; }
    void SetMessageInterest(uint32_t mask) override { receivedInterest.push_back(mask); }

    std::string label;
    // What QueryMessageInterest answers.
    uint32_t interest = 0;
    std::vector<uint32_t> receivedInterest;
    std::function<void(TestComponent&, int32_t mode)> onPostLoad;
    std::function<void(TestComponent&, int32_t operation)> onDeactivate;
    std::function<void(TestComponent&)> onWillDestroy;
    // Each message received: its name and the integer payload (0 for other payloads).
    std::function<void(TestComponent&, const char* message, int32_t value)> onMessage;

private:
    int32_t m_ClassID;
};

// A behaviour that joins the managers whose flags are set, each with its queue index.
class TestBehaviour : public Behaviour
{
public:
    TestBehaviour(MemoryLabel label, int32_t classID);

    int32_t GetClassID() const override { return m_ClassID; }
    void PostLoad(int32_t mode) override;
    void Deactivate(int32_t operation) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    std::string label;
    bool joinsUpdate = true;
    bool joinsFixedUpdate = false;
    bool joinsLateUpdate = false;
    int32_t queueIndex = 0;
    std::function<void(TestBehaviour&)> onUpdate;

private:
    int32_t m_ClassID;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
};

// A behaviour in the update list whose Update does nothing: what the pass itself costs.
class EmptyBehaviour : public Behaviour
{
public:
    EmptyBehaviour(MemoryLabel label, int32_t classID);

    int32_t GetClassID() const override { return m_ClassID; }
    void Update() override {}
    void AddToManager() override;
    void RemoveFromManager() override { m_UpdateNode.RemoveFromList(); }

private:
    int32_t m_ClassID;
    BehaviourListNode m_UpdateNode;
};

// The factories and init callbacks (message handlers) of the test classes. Call before
// class registration (StartSceneRuntime does so for the default IDs).
void InstallSceneTestClasses();
template <int32_t ClassIDValue> void InstallTestComponentClass(bool handlesMessages);
template <int32_t ClassIDValue> void InstallTestBehaviourClass();
template <int32_t ClassIDValue> void InstallEmptyBehaviourClass();

namespace scene_test_detail
{
// Registers TestComponent's handlers for the three messages under the class ID.
void RegisterTestComponentMessages(int32_t classID);

template <int32_t ClassIDValue> void RegisterTestComponentMessagesOf()
{
    RegisterTestComponentMessages(ClassIDValue);
}

template <class T, int32_t ClassIDValue> Object* CreateTestObject(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(T), label, 16, __FILE__, __LINE__);
    return new (block) T(label, ClassIDValue);
}
} // namespace scene_test_detail

template <int32_t ClassIDValue> void InstallTestComponentClass(bool handlesMessages)
{
    ClassImplementation implementation;
    implementation.factory = &scene_test_detail::CreateTestObject<TestComponent, ClassIDValue>;
    implementation.size = static_cast<int32_t>(sizeof(TestComponent));
    if (handlesMessages)
        implementation.init = &scene_test_detail::RegisterTestComponentMessagesOf<ClassIDValue>;
    InstallClassImplementation(ClassIDValue, implementation);
}

template <int32_t ClassIDValue> void InstallTestBehaviourClass()
{
    ClassImplementation implementation;
    implementation.factory = &scene_test_detail::CreateTestObject<TestBehaviour, ClassIDValue>;
    implementation.size = static_cast<int32_t>(sizeof(TestBehaviour));
    InstallClassImplementation(ClassIDValue, implementation);
}

template <int32_t ClassIDValue> void InstallEmptyBehaviourClass()
{
    ClassImplementation implementation;
    implementation.factory = &scene_test_detail::CreateTestObject<EmptyBehaviour, ClassIDValue>;
    implementation.size = static_cast<int32_t>(sizeof(EmptyBehaviour));
    InstallClassImplementation(ClassIDValue, implementation);
}
