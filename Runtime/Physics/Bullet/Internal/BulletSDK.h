/*
 * Gives the physics kit its Bullet-backed root object, through which scenes, height fields,
 * meshes, cloth meshes and skeletons are made and released. A caller sets parameters, cooks a
 * descriptor into a stream, and hands a stream to the matching create call. The lists at the end
 * hold pointers to what the SDK has to reach or release later. Parameters are kept in one array,
 * filled from kInitialParameterValues at construction.
 */
#pragma once

#include <LinearMath/btAlignedObjectArray.h>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletClothMesh;
class BulletConvexMesh;
class BulletHeightField;
class BulletTriangleMesh;
class BulletScene;

class BulletSDK final : public SDK
{
public:
    BulletSDK(OutputStream& output) : m_Output(output)
    {
        // Parameters that the table does not name keep the 0 of the array's initialiser.
        for (const InitialParameter& initial : kInitialParameterValues)
            m_Parameters[initial.parameter] = initial.value;
    }

    Scene* createScene(const SceneDesc& desc) override;
    void releaseScene(Scene& scene) override;
    void setParameter(SDKParameter parameter, float value) override;
    float getParameter(SDKParameter parameter) const override
    {
        // An index outside 0 to kParameterCount - 1 reads as 0 rather than past the array, so a
        // caller cannot tell it from a parameter set to 0.
        return parameter >= 0 && parameter < kParameterCount ? m_Parameters[parameter] : 0.0f;
    }
    bool initCooking(OutputStream&) override { return true; }
    void closeCooking() override {}
    // Bullet sweeps a sphere for continuous collision; the skeleton is kept as given.
    CCDSkeleton* createCCDSkeleton(const SimpleTriangleMesh& mesh) override;
    void releaseCCDSkeleton(CCDSkeleton& skeleton) override;
    HeightField* createHeightField(const HeightFieldDesc& desc) override;
    void releaseHeightField(HeightField& heightField) override;
    bool cookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream) override;
    bool cookConvexMesh(const ConvexMeshDesc& desc, Stream& stream) override;
    TriangleMesh* createTriangleMesh(Stream& stream) override;
    ConvexMesh* createConvexMesh(Stream& stream) override;
    void releaseTriangleMesh(TriangleMesh& mesh) override;
    void releaseConvexMesh(ConvexMesh& mesh) override;
    bool cookClothMesh(const ClothMeshDesc& desc, Stream& stream) override;
    ClothMesh* createClothMesh(Stream& stream) override;
    void releaseClothMesh(ClothMesh& mesh) override;
    void release() override;

    OutputStream& GetOutput() const { return m_Output; }
    void ReleaseClothMeshes();

private:
    // Held by reference, so the stream must outlive the SDK.
    OutputStream& m_Output;
    float m_Parameters[kParameterCount] = {};
    btAlignedObjectArray<BulletScene*> m_Scenes;
    // Released with the SDK when their owners have not released them first.
    btAlignedObjectArray<BulletHeightField*> m_HeightFields;
    btAlignedObjectArray<BulletTriangleMesh*> m_TriangleMeshes;
    btAlignedObjectArray<BulletConvexMesh*> m_ConvexMeshes;
    btAlignedObjectArray<BulletClothMesh*> m_ClothMeshes;
};
} // namespace PhysKit
