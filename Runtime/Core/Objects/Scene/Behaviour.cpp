/*
 * Keeps a behaviour's manager registration in step with its enabled byte and its game object's
 * active state: PostLoad and SetEnabled go through UpdateEnabledState, while Deactivate
 * unregisters directly.
 */
#include "Runtime/Core/Objects/Scene/Behaviour.h"

#include "Runtime/Core/Objects/Scene/GameObject.h"

IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

void Behaviour::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::Deactivate(int32_t operation)
{
    (void)operation;
    // Makes a repeated call do nothing, so RemoveFromManager runs once for each registration.
    if (!m_IsAddedToManager)
        return;
    m_IsAddedToManager = false;
    RemoveFromManager();
}

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    const bool enabled = m_Enabled != 0;
    if (active && enabled == m_IsAddedToManager)
        return;
    if (active && enabled)
    {
        m_IsAddedToManager = true;
        AddToManager();
    }
    else if (m_IsAddedToManager)
    {
        m_IsAddedToManager = false;
        RemoveFromManager();
    }
}
