/*
 * Resets an occlusion area to a unit box at the origin.
 */
#include "Runtime/Graphics/Camera/OcclusionArea.h"

IMPLEMENT_OBJECT_SERIALIZE(OcclusionArea)

void OcclusionArea::Reset()
{
    Component::Reset();
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
    m_Center = Vector3f::zero;
    m_IsViewVolume = true;
}
