// The physics kit over Bullet (the single-precision build): the SDK, its parameters and its
// scenes. Every scene is a soft-rigid dynamics world with a dynamic-tree broadphase.

#include "Runtime/Physics/Bullet/Internal/BulletSDK.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "Runtime/Physics/Bullet/Internal/BulletAllocation.h"
#include "Runtime/Physics/Bullet/Internal/BulletDispatcher.h"
#include "Runtime/Physics/Bullet/Internal/BulletHeightField.h"
#include "Runtime/Physics/Bullet/Internal/BulletMaterial.h"
#include "Runtime/Physics/Bullet/Internal/BulletMesh.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"

namespace PhysKit
{
namespace
{
// The allocator of the kit's blocks. Bullet's aligned allocation hooks are process-wide, so
// they are set once, at the first SDK creation, to the allocator given then; the engine's
// allocator is a static object that lives as long as the process.
Allocator* g_KitAllocator = nullptr;

void* KitAlignedAllocate(size_t size, int alignment)
{
    // Bullet asks for 16-byte alignment (its aligned classes and arrays); the kit's allocator
    // gives exactly that.
    (void)alignment;
    return g_KitAllocator->malloc(size);
}

void KitAlignedFree(void* block)
{
    if (block != nullptr)
        g_KitAllocator->free(block);
}
} // namespace

Scene* BulletSDK::createScene(const SceneDesc& desc)
{
    BulletScene* scene = KitNew<BulletScene>(*this, desc);
    m_Scenes.push_back(scene);
    return scene;
}

void BulletSDK::releaseScene(Scene& scene)
{
    auto* bulletScene = static_cast<BulletScene*>(&scene);
    m_Scenes.remove(bulletScene);
    KitDelete(bulletScene);
}

void BulletSDK::release()
{
    while (m_Scenes.size() > 0)
        releaseScene(*m_Scenes[m_Scenes.size() - 1]);
    while (m_HeightFields.size() > 0)
        releaseHeightField(*m_HeightFields[m_HeightFields.size() - 1]);
    while (m_TriangleMeshes.size() > 0)
        releaseTriangleMesh(*m_TriangleMeshes[m_TriangleMeshes.size() - 1]);
    while (m_ConvexMeshes.size() > 0)
        releaseConvexMesh(*m_ConvexMeshes[m_ConvexMeshes.size() - 1]);
    ReleaseClothMeshes();
    KitDelete(this);
}

namespace
{
// A kept skeleton; Bullet's continuous collision sweeps a sphere instead.
struct BulletSkeleton final : CCDSkeleton
{
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
};
} // namespace

CCDSkeleton* BulletSDK::createCCDSkeleton(const SimpleTriangleMesh& mesh)
{
    if (mesh.numVertices == 0 || mesh.numTriangles == 0)
        return nullptr;
    BulletSkeleton* skeleton = KitNew<BulletSkeleton>();
    if (skeleton != nullptr)
    {
        skeleton->vertexCount = mesh.numVertices;
        skeleton->triangleCount = mesh.numTriangles;
    }
    return skeleton;
}

void BulletSDK::releaseCCDSkeleton(CCDSkeleton& skeleton)
{
    KitDelete(static_cast<BulletSkeleton*>(&skeleton));
}

HeightField* BulletSDK::createHeightField(const HeightFieldDesc& desc)
{
    BulletHeightField* field = KitNew<BulletHeightField>();
    if (field == nullptr || !field->loadFromDesc(desc))
    {
        KitDelete(field);
        return nullptr;
    }
    m_HeightFields.push_back(field);
    return field;
}

void BulletSDK::releaseHeightField(HeightField& heightField)
{
    auto* field = static_cast<BulletHeightField*>(&heightField);
    m_HeightFields.remove(field);
    KitDelete(field);
}

bool BulletSDK::cookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
{
    return CookTriangleMesh(desc, stream);
}

bool BulletSDK::cookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
{
    return CookConvexMesh(desc, stream);
}

namespace
{
// A mesh of the kind read from the stream, or null (nothing kept) when the stream is not one.
template <class KitMesh> KitMesh* ReadMesh(Stream& stream, uint32_t kind)
{
    uint32_t length = 0;
    if (!ReadCookedHeader(stream, kind, length))
        return nullptr;
    KitMesh* mesh = KitNew<KitMesh>();
    if (mesh != nullptr && !mesh->Read(stream, length))
    {
        KitDelete(mesh);
        return nullptr;
    }
    return mesh;
}

template <class KitMesh> void Forget(btAlignedObjectArray<KitMesh*>& meshes, KitMesh* mesh)
{
    meshes.remove(mesh);
    KitDelete(mesh);
}
} // namespace

TriangleMesh* BulletSDK::createTriangleMesh(Stream& stream)
{
    BulletTriangleMesh* mesh = ReadMesh<BulletTriangleMesh>(stream, kCookedTriangleMesh);
    if (mesh != nullptr)
        m_TriangleMeshes.push_back(mesh);
    return mesh;
}

ConvexMesh* BulletSDK::createConvexMesh(Stream& stream)
{
    BulletConvexMesh* mesh = ReadMesh<BulletConvexMesh>(stream, kCookedConvex);
    if (mesh != nullptr)
        m_ConvexMeshes.push_back(mesh);
    return mesh;
}

void BulletSDK::releaseTriangleMesh(TriangleMesh& mesh)
{
    Forget(m_TriangleMeshes, static_cast<BulletTriangleMesh*>(&mesh));
}

void BulletSDK::releaseConvexMesh(ConvexMesh& mesh)
{
    Forget(m_ConvexMeshes, static_cast<BulletConvexMesh*>(&mesh));
}

void BulletSDK::setParameter(SDKParameter parameter, float value)
{
    if (parameter < 0 || parameter >= kParameterCount)
        return;
    m_Parameters[parameter] = value;
    if (parameter == kDefaultSleepLinearVelocitySquared || parameter == kDefaultSleepAngularVelocitySquared)
    {
        for (int i = 0; i < m_Scenes.size(); ++i)
            m_Scenes[i]->ApplySleepingThresholds();
    }
}

SDK* CreateBulletSDK(uint32_t version, Allocator& allocator, OutputStream& output, const SDKDesc&)
{
    if (version != kSDKVersion)
    {
        output.reportError(0, "The physics kit was asked for another version", __FILE__, __LINE__);
        return nullptr;
    }
    if (g_KitAllocator == nullptr)
    {
        g_KitAllocator = &allocator;
        btAlignedAllocSetCustomAligned(&KitAlignedAllocate, &KitAlignedFree);
    }
    gContactAddedCallback = &CombineContactMaterials;
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    return KitNew<BulletSDK>(output);
}
} // namespace PhysKit
