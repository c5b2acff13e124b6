/*
 * Starts a Human with its bone and collider tables unmapped and each mass divided by the model's
 * total.
 */
#include "Runtime/Animation/kinetra/Human.h"

Human::Human()
{
    std::fill(std::begin(m_HumanBoneIndex.data), std::end(m_HumanBoneIndex.data), -1);
    std::fill(std::begin(m_ColliderIndex.data), std::end(m_ColliderIndex.data), -1);
    for (int32_t bone = 0; bone < human::kBoneCount; ++bone)
        m_HumanBoneMass[bone] = HumanBoneMass(bone) / human::kMassSum;
}
