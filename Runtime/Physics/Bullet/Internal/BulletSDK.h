#pragma once

#include <LinearMath/btAlignedObjectArray.h>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletHeightField;
class BulletScene;

class BulletSDK final : public SDK
{
public:
    BulletSDK(OutputStream& output) : m_Output(output)
    {
        for (const InitialParameter& initial : kInitialParameterValues)
            m_Parameters[initial.parameter] = initial.value;
    }

    Scene* createScene(const SceneDesc& desc) override;
    void releaseScene(Scene& scene) override;
    void setParameter(SDKParameter parameter, float value) override;
    float getParameter(SDKParameter parameter) const override
    {
        return parameter >= 0 && parameter < kParameterCount ? m_Parameters[parameter] : 0.0f;
    }
    bool initCooking(OutputStream&) override { return true; }
    void closeCooking() override {}
    // Bullet sweeps a sphere for continuous collision; the skeleton is kept as given.
    CCDSkeleton* createCCDSkeleton(const SimpleTriangleMesh& mesh) override;
    void releaseCCDSkeleton(CCDSkeleton& skeleton) override;
    HeightField* createHeightField(const HeightFieldDesc& desc) override;
    void releaseHeightField(HeightField& heightField) override;
    void release() override;

    OutputStream& GetOutput() const { return m_Output; }

private:
    OutputStream& m_Output;
    float m_Parameters[kParameterCount] = {};
    btAlignedObjectArray<BulletScene*> m_Scenes;
    // Released with the SDK when their owners have not released them first.
    btAlignedObjectArray<BulletHeightField*> m_HeightFields;
};
} // namespace PhysKit
