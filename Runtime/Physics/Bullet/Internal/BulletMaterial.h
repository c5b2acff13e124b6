/*
 * Keeps a surface's settings in one descriptor: the setters defined inline edit single fields of
 * it, and getFlags and saveToDesc read it back. The class also holds its index and a reference to
 * its scene. The free function at the end has the signature of Bullet's contact-added hook, which
 * works on one manifold point at a time.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletScene;

class BulletMaterial final : public Material
{
public:
    BulletMaterial(BulletScene& scene, uint16_t index, const MaterialDesc& desc)
        : m_Scene(scene), m_Index(index), m_Desc(desc)
    {
    }

    uint16_t getMaterialIndex() const override { return m_Index; }
    void loadFromDesc(const MaterialDesc& desc) override;
    void saveToDesc(MaterialDesc& desc) const override { desc = m_Desc; }
    // Only stores the value and tells the scene nothing, so it takes effect when the descriptor is
    // next read.
    void setDynamicFriction(float value) override { m_Desc.dynamicFriction = value; }
    void setStaticFriction(float value) override { m_Desc.staticFriction = value; }
    void setRestitution(float value) override { m_Desc.restitution = value; }
    void setDynamicFrictionV(float value) override;
    void setStaticFrictionV(float value) override { m_Desc.staticFrictionV = value; }
    void setDirOfAnisotropy(const Vector3f& direction) override;
    uint32_t getFlags() const override { return m_Desc.flags; }
    void setFlags(uint32_t flags) override;
    void setFrictionCombineMode(CombineMode mode) override { m_Desc.frictionCombineMode = mode; }
    void setRestitutionCombineMode(CombineMode mode) override { m_Desc.restitutionCombineMode = mode; }

    // A reference to the live descriptor, so later setter calls show through it; saveToDesc gives
    // a copy instead.
    const MaterialDesc& GetDesc() const { return m_Desc; }

private:
    BulletScene& m_Scene;
    uint16_t m_Index;
    MaterialDesc m_Desc;
};

// The contact-added callback: combines the two shapes' materials into the contact's friction
// and restitution.
bool CombineContactMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int);
} // namespace PhysKit
