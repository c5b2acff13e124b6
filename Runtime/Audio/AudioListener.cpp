#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

namespace
{
void ListenerDidAddComponent(Object* receiver, int32_t, MessageData&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}

vexel::kit::Vector ListenerToKit(const Vector3f& v)
{
    return vexel::kit::Vector{v.x, v.y, v.z};
}
} // namespace

AudioListener::AudioListener(MemoryLabel label) : AudioBehaviour(label)
{
    m_Node.owner = this;
}

AudioListener::~AudioListener()
{
    AudioList::Remove(m_Node);
}

void AudioListener::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &ListenerDidAddComponent, ClassID::Component);
}

void AudioListener::AddToManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    m_LastPosition = GetGameObject().GetTransform()->GetPosition();
    AudioList::Remove(m_Node);
    manager->AddListener(m_Node);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(m_Node);
    AudioList::Remove(m_Node);
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    vexel::kit::ChannelGroup* group = manager ? manager->GetChannelGroup_FX_IgnoreVolume() : nullptr;
    if (group && GetGameObjectOrNull())
        AudioFilter::HangFilters(GetGameObject(), *group, false);
}

void AudioListener::Update()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::ResolveVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::ResolveVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 1)
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    const Transform& transform = *GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    m_LastVelocity = AudioVelocityFromPositions(position, m_LastPosition);
    const Vector3f up = AudioNormalisedOrZero(transform.TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    const Vector3f forward = AudioNormalisedOrZero(transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    manager->SetListenerAttributes(ListenerToKit(position), ListenerToKit(m_LastVelocity),
                                   ListenerToKit(forward), ListenerToKit(up));
    m_LastPosition = position;
}
