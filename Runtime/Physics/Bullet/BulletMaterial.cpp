// Materials: the scene's table by index, combined per contact in the contact-added callback
// (with the bounce threshold), as Bullet keeps one friction and restitution per body.

#include "Runtime/Physics/Bullet/Internal/BulletMaterial.h"
#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletSDK.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>

namespace PhysKit
{
namespace
{
float Combine(CombineMode mode, float a, float b)
{
    switch (mode)
    {
    case kCombineMin:
        return std::min(a, b);
    case kCombineMultiply:
        return a * b;
    case kCombineMax:
        return std::max(a, b);
    case kCombineAverage:
    default:
        return (a + b) * 0.5f;
    }
}

// A static mesh asked for smooth sphere contacts has its inner-edge data: a contact on one of
// its inner edges gets the neighbouring triangles' normal, so a rolling body does not catch.
bool HasInternalEdges(const btCollisionObjectWrapper& wrapper)
{
    const btCollisionShape* shape = wrapper.getCollisionObject()->getCollisionShape();
    return shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE &&
           static_cast<const btScaledBvhTriangleMeshShape*>(shape)->getChildShape()->getTriangleInfoMap() !=
               nullptr;
}

void SmoothInternalEdges(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int part0,
                         int index0, const btCollisionObjectWrapper* wrapper1, int part1, int index1)
{
    if (HasInternalEdges(*wrapper0))
        btAdjustInternalEdgeContacts(point, wrapper0, wrapper1, part0, index0);
    else if (HasInternalEdges(*wrapper1))
        btAdjustInternalEdgeContacts(point, wrapper1, wrapper0, part1, index1);
}
} // namespace

void BulletMaterial::loadFromDesc(const MaterialDesc& desc)
{
    m_Desc = desc;
    m_Scene.ReapplyAnisotropy(m_Index);
}

void BulletMaterial::setDynamicFrictionV(float value)
{
    m_Desc.dynamicFrictionV = value;
    m_Scene.ReapplyAnisotropy(m_Index);
}

void BulletMaterial::setDirOfAnisotropy(const Vector3f& direction)
{
    m_Desc.dirOfAnisotropy = direction;
    m_Scene.ReapplyAnisotropy(m_Index);
}

void BulletMaterial::setFlags(uint32_t flags)
{
    m_Desc.flags = flags;
    m_Scene.ReapplyAnisotropy(m_Index);
}

// Combines the two shapes' materials into the contact's friction and restitution; a contact
// closing slower than the bounce threshold does not bounce.
bool CombineContactMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int part0,
                             int index0, const btCollisionObjectWrapper* wrapper1, int part1, int index1)
{
    SmoothInternalEdges(point, wrapper0, part0, index0, wrapper1, part1, index1);
    const auto* actor0 = static_cast<const BulletActor*>(wrapper0->getCollisionObject()->getUserPointer());
    const auto* actor1 = static_cast<const BulletActor*>(wrapper1->getCollisionObject()->getUserPointer());
    if (actor0 == nullptr || actor1 == nullptr)
        return false;
    const BulletScene& scene = actor0->GetScene();
    const MaterialDesc& a = scene.MaterialAt(actor0->GetMaterialIndex());
    const MaterialDesc& b = scene.MaterialAt(actor1->GetMaterialIndex());

    const bool frictionless = ((a.flags | b.flags) & kMaterialDisableFriction) != 0;
    point.m_combinedFriction = frictionless ? 0.0f
                                            : Combine(std::max(a.frictionCombineMode, b.frictionCombineMode),
                                                      a.dynamicFriction, b.dynamicFriction);
    float restitution =
        Combine(std::max(a.restitutionCombineMode, b.restitutionCombineMode), a.restitution, b.restitution);

    const btRigidBody& body0 = actor0->GetBody();
    const btRigidBody& body1 = actor1->GetBody();
    const btVector3 velocity0 =
        body0.getVelocityInLocalPoint(point.getPositionWorldOnA() - body0.getCenterOfMassPosition());
    const btVector3 velocity1 =
        body1.getVelocityInLocalPoint(point.getPositionWorldOnB() - body1.getCenterOfMassPosition());
    const float closingSpeed = -(velocity0 - velocity1).dot(point.m_normalWorldOnB);
    const float bounceThreshold = -scene.GetSDK().getParameter(kBounceThreshold);
    if (closingSpeed < bounceThreshold)
        restitution = 0.0f;
    point.m_combinedRestitution = restitution;
    return true;
}
} // namespace PhysKit
