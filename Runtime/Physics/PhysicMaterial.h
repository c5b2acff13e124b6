#pragma once

// The asset that says how a collider's surface behaves in contact: frictions, bounciness,
// a second friction pair along a direction and the combine modes. Each loaded material owns
// one kit material in the main scene and keeps it in step with its fields. Main thread.
//
// Combine modes are stored in the kit's order (0 average, 1 minimum, 2 multiply, 3 maximum);
// scripts speak another (0 average, 1 multiply, 2 minimum, 3 maximum): the setters and
// getters of the combine modes take and give script order.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Physics/PhysKit.h"

class PhysicMaterial : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::PhysicMaterial;

    explicit PhysicMaterial(MemoryLabel label);
    ~PhysicMaterial() override;

    // Stored after m_Name: dynamicFriction, staticFriction, bounciness, frictionCombine,
    // bounceCombine, frictionDirection2, dynamicFriction2, staticFriction2 (no clamping).
    DECLARE_OBJECT_SERIALIZE(PhysicMaterial)
    int32_t GetClassID() const override { return kClassID; }
    // Releases the kit material; answers 1.
    int32_t ReservedQuery() override;
    void Reset() override;
    // Creates or updates the kit material.
    void PostLoad(int32_t mode) override;

    float GetDynamicFriction() const { return m_DynamicFriction; }
    float GetStaticFriction() const { return m_StaticFriction; }
    float GetBounciness() const { return m_Bounciness; }
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    float GetStaticFriction2() const { return m_StaticFriction2; }
    Vector3f GetFrictionDirection2() const { return m_FrictionDirection2; }
    int32_t GetFrictionCombine() const;
    int32_t GetBounceCombine() const;

    // Negative frictions and bounciness outside [0, 1] are logged and replaced by the
    // nearest valid value. All but the first two refresh the scene's default material when
    // this is it.
    void SetDynamicFriction(float friction);
    void SetStaticFriction(float friction);
    void SetBounciness(float bounciness);
    void SetDynamicFriction2(float friction);
    void SetStaticFriction2(float friction);
    void SetFrictionDirection2(const Vector3f& direction);
    void SetFrictionCombine(int32_t scriptMode);
    void SetBounceCombine(int32_t scriptMode);

    // -1 before the first post-load and without a main scene.
    int32_t GetMaterialIndex() const { return m_MaterialIndex; }
    PhysKit::Material* GetKitMaterial() const { return m_KitMaterial; }
    // The kit's copy of this material's settings.
    PhysKit::MaterialDesc MakeKitDesc() const;
    // Copies the kit material into the scene's material index 0.
    void ApplyToDefaultMaterial();

    // Scene re-creation: the kit material's settings are kept and the material released;
    // then a new one is made from them (index 0 and an error when the kit refuses).
    void SaveAndReleaseKitMaterial(PhysKit::MaterialDesc& saved);
    void RecreateKitMaterial(const PhysKit::MaterialDesc& saved);

    // The instance ID of the collider whose private copy this is; 0 for a shared material.
    // Not stored.
    int32_t GetOwner() const { return m_Owner; }

private:
    void ApplyAnisotropy();
    void RefreshDefaultMaterial();
    void ReleaseKitMaterial();

    Vector3f m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t m_FrictionCombine = 0;
    int32_t m_BounceCombine = 0;
    float m_DynamicFriction = 0.0f;
    float m_StaticFriction = 0.0f;
    float m_Bounciness = 0.0f;
    float m_DynamicFriction2 = 0.0f;
    float m_StaticFriction2 = 0.0f;
    int32_t m_MaterialIndex = -1;
    int32_t m_Owner = 0;
    PhysKit::Material* m_KitMaterial = nullptr;

    friend PhysicMaterial* GetInstanceMaterial(PhysicMaterial* shared, int32_t ownerInstanceID);
};

// The private copy of a collider's material: the shared material itself when it already
// belongs to the owner, else a new material named "<name> (Instance)" with the shared one's
// settings, or a reset "Default (Instance)" without one. A new copy has its kit material.
PhysicMaterial* GetInstanceMaterial(PhysicMaterial* shared, int32_t ownerInstanceID);
// A reset material made at run time (for a script's constructor) with its kit material and
// the given name.
PhysicMaterial* CreatePhysicMaterialForScript(const char* name);

// Converts a combine mode between script and kit order (the same table both ways); values
// outside 0..3 give 0.
int32_t ConvertCombineMode(int32_t mode);
