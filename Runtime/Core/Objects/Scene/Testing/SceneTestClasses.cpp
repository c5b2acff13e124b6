/*
 * Turns the calls the engine makes on the test classes into lines of text in one process-wide
 * list, and runs a test's hook where one is set. Overrides and message handlers share one
 * recording helper, and a line is written before its hook runs, so whatever the hook sets off is
 * listed after it. The behaviours join and leave the managers through list nodes they own.
 */
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"

namespace
{
// A template because the recorded classes each declare their own label. With an empty label on
// game object "A", the event "PostLoad" and the argument "8" give "PostLoad A 8"; an empty
// argument leaves no trailing space.
template <class T>
void Record(const T& component, const char* event, const std::string& argument = std::string())
{
    std::string text =
        std::string(event) + " " + (component.label.empty() ? component.GetName() : component.label);
    if (!argument.empty())
        text += " " + argument;
    SceneEvents().push_back(text);
}

void RecordMessage(Object* receiver, int32_t messageID, MessageData& data)
{
    // The cast is unchecked, so this callback must be registered only for class IDs whose factory
    // makes a TestComponent.
    TestComponent& component = *static_cast<TestComponent*>(receiver);
    const char* name = GetMessageHandler().GetMessageName(messageID);
    const int32_t value = data.type == kMessageParameterInt ? data.value.intValue : 0;
    Record(component, name, data.type == kMessageParameterInt ? std::to_string(value) : std::string());
    if (component.onMessage)
        component.onMessage(component, name, value);
}
} // namespace

void scene_test_detail::RegisterTestComponentMessages(int32_t classID)
{
    RegisterMessageCallback(classID, kOnLayersChanged, &RecordMessage, 0);
    RegisterMessageCallback(classID, kOnDidAddComponent, &RecordMessage, ClassID::Component);
    RegisterMessageCallback(classID, kOnTransformChanged, &RecordMessage, kMessageParameterInt);
}

std::vector<std::string>& SceneEvents()
{
    // Lines pile up for the life of the process until a test clears the list.
    static std::vector<std::string> events;
    return events;
}

void TestComponent::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    Record(*this, "PostLoad", std::to_string(mode));
    if (onPostLoad)
        onPostLoad(*this, mode);
}

void TestComponent::Deactivate(int32_t operation)
{
    Record(*this, "Deactivate", std::to_string(operation));
    if (onDeactivate)
        onDeactivate(*this, operation);
}

void TestComponent::WillDestroyComponent()
{
    Record(*this, "WillDestroyComponent");
    if (onWillDestroy)
        onWillDestroy(*this);
}

TestBehaviour::TestBehaviour(MemoryLabel label, int32_t classID)
    : Behaviour(label), m_ClassID(classID), m_UpdateNode(this), m_FixedUpdateNode(this),
      m_LateUpdateNode(this)
{
}

void TestBehaviour::PostLoad(int32_t mode)
{
    // Recorded ahead of the base call, so that events the base call causes come later in the list.
    Record(*this, "PostLoad", std::to_string(mode));
    Behaviour::PostLoad(mode);
}

void TestBehaviour::Deactivate(int32_t operation)
{
    Record(*this, "Deactivate", std::to_string(operation));
    Behaviour::Deactivate(operation);
}

void TestBehaviour::Update()
{
    Record(*this, "Update");
    if (onUpdate)
        onUpdate(*this);
}

void TestBehaviour::FixedUpdate()
{
    Record(*this, "FixedUpdate");
}

void TestBehaviour::LateUpdate()
{
    Record(*this, "LateUpdate");
}

void TestBehaviour::AddToManager()
{
    // The flags and the queue index are read here and nowhere else, so a change made while
    // registered has no effect until the behaviour joins again.
    if (joinsUpdate)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, queueIndex);
    if (joinsFixedUpdate)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, queueIndex);
    if (joinsLateUpdate)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, queueIndex);
}

void TestBehaviour::RemoveFromManager()
{
    // All three nodes are taken out whatever the flags say now, because a test may have cleared a
    // flag after its node joined.
    BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_LateUpdateNode);
}

EmptyBehaviour::EmptyBehaviour(MemoryLabel label, int32_t classID)
    : Behaviour(label), m_ClassID(classID), m_UpdateNode(this)
{
}

void EmptyBehaviour::AddToManager()
{
    GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
}

void InstallSceneTestClasses()
{
    // The first two IDs both produce TestComponent objects; they differ in whether message
    // handlers are registered.
    InstallTestComponentClass<kTestComponentClassID>(true);
    InstallTestComponentClass<kQuietComponentClassID>(false);
    InstallTestBehaviourClass<kTestBehaviourClassID>();
}
