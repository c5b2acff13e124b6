#include "Runtime/Core/Objects/Scene/Component.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Format.h"

IMPLEMENT_OBJECT_SERIALIZE(Component)

void Component::PostLoad(int32_t mode)
{
    (void)mode;
    m_GameObject.Get();
}

void Component::CheckConsistency()
{
    GameObject* gameObject = m_GameObject.Get();
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) != -1)
        return;
    ErrorStringObject(
        Format("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()),
        gameObject->GetInstanceID());
    gameObject->AddComponentInternal(*this);
}

const char* Component::GetName() const
{
    const GameObject* gameObject = m_GameObject.Get();
    return gameObject != nullptr ? gameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SetName(name);
}

GameObject& Component::GetGameObject() const
{
    GameObject* gameObject = m_GameObject.Get();
    VexelAssert(gameObject != nullptr);
    return *gameObject;
}

bool Component::IsGameObjectActive() const
{
    const GameObject* gameObject = m_GameObject.Get();
    return gameObject != nullptr && gameObject->IsActive();
}

void Component::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SendMessageAny(message, data);
}

void Component::SetGameObjectInternal(GameObject* gameObject)
{
    m_GameObject.Set(gameObject);
}

void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    const int32_t classID = object.GetClassID();
    if (handler.SupportsMessage(classID, message.messageID))
        handler.InvokeMessage(&object, classID, message.messageID, data);
}
