// Reads arbitrary bytes as a cooked collision mesh, as a stream cooked on the loading thread
// would deliver it: the first byte chooses the kind (even: triangle mesh, odd: convex), the
// rest is the stream. Every input must read without reading outside its bytes; a mesh that
// reads is raycast and released.

#include <cstddef>
#include <cstdint>

#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Physics/Tests/BulletKitTestSupport.h"

namespace
{
struct Kit
{
    KitTestAllocator allocator;
    KitTestOutput output;
    PhysKit::SDK* sdk = PhysKit::CreateBulletSDK(PhysKit::kSDKVersion, allocator, output, PhysKit::SDKDesc());
    PhysKit::Scene* scene = sdk->createScene(PhysKit::SceneDesc());
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Kit kit;
    if (size < 1 || size > UINT32_MAX)
        return 0;
    MemoryStream stream(data + 1, static_cast<uint32_t>(size - 1));
    PhysKit::ShapeDesc shape;
    if ((data[0] & 1) == 0)
    {
        shape.type = PhysKit::kShapeTriangleMesh;
        shape.triangleMesh = kit.sdk->createTriangleMesh(stream);
        if (shape.triangleMesh == nullptr)
            return 0;
    }
    else
    {
        shape.type = PhysKit::kShapeConvex;
        shape.convexMesh = kit.sdk->createConvexMesh(stream);
        if (shape.convexMesh == nullptr)
            return 0;
    }
    PhysKit::ActorDesc actor;
    actor.shape = shape;
    if (PhysKit::Actor* made = kit.scene->createActor(actor))
    {
        PhysKit::RayHit hit;
        kit.scene->raycastClosestShape(Vector3f(0.0f, 100.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), 1000.0f,
                                       0xFFFFFFFFu, hit);
        kit.scene->releaseActor(*made);
    }
    if (shape.triangleMesh != nullptr)
        kit.sdk->releaseTriangleMesh(*shape.triangleMesh);
    else
        kit.sdk->releaseConvexMesh(*shape.convexMesh);
    return 0;
}
