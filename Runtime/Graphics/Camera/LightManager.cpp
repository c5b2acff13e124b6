#include "Runtime/Graphics/Camera/LightManager.h"

#include "Runtime/Graphics/Camera/Light.h"

void LightManager::AddLight(Light& light)
{
    m_Lights.push_back(light.GetNode());
}

void LightManager::RemoveLight(Light& light)
{
    light.GetNode().RemoveFromList();
}

void LightManager::GetLights(int32_t type, int32_t layer, dynamic_array<Light*>& lights) const
{
    // A shift by 32 or more, or by a negative count, is undefined: such layers hold no light.
    if (layer < 0 || layer >= 32)
        return;
    const uint32_t layerBit = 1u << layer;
    for (const Lights::Node* node = m_Lights.begin(); node != m_Lights.end(); node = node->GetNext())
    {
        Light* light = node->GetOwner();
        if (light->GetType() == type && (light->GetCullingMask() & layerBit) != 0)
            lights.push_back(light);
    }
}

LightManager& GetLightManager()
{
    static LightManager s_Manager;
    return s_Manager;
}
