/*
 * Keeps a material's friction and bounce settings in its own fields and mirrors them in a kit
 * material made in the main scene. PostLoad builds or refreshes the kit material from the fields;
 * after that a setter writes its field and then the live kit material, if there is one. Index 0 of
 * the scene is the default material, so PostLoad and several setters also copy the asset there
 * when it is the manager's default. For a scene change, SaveAndReleaseKitMaterial runs while the
 * old scene is the main one and RecreateKitMaterial once the new one is.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// A direction shorter than this switches the second friction pair off.
constexpr float kMinimumAnisotropyLength = 0.1f;
// Reset uses this for both main frictions; a material that is constructed but not reset still has
// 0.
constexpr float kResetFriction = 0.4f;

void LogRefusedValue(const PhysicMaterial& material, const char* field, float value)
{
    ErrorString(Format("Physics material %s cannot have %s = %f", material.GetName(), field, value));
}

// Negative frictions are refused (logged) and 0 is used.
float CheckedFriction(const PhysicMaterial& material, const char* field, float value)
{
    // NaN fails this comparison too, so it is logged and replaced by 0 like a negative number.
    if (value >= 0.0f)
        return value;
    LogRefusedValue(material, field, value);
    return 0.0f;
}
} // namespace

int32_t ConvertCombineMode(int32_t mode)
{
    // Only 1 and 2 trade places, so the table is its own inverse: script 1 (multiply) gives kit 2,
    // and kit 2 gives script 1 again.
    constexpr int32_t kTable[] = {0, 2, 1, 3};
    return mode >= 0 && mode <= 3 ? kTable[mode] : 0;
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

template <class TransferFunction> void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", kMetaSimpleEditor);
    transfer.Transfer(m_StaticFriction, "staticFriction", kMetaSimpleEditor);
    transfer.Transfer(m_Bounciness, "bounciness", kMetaSimpleEditor);
    // The modes travel in kit order, without ConvertCombineMode, and out-of-range numbers are kept
    // as read; MakeKitDesc bounds them later.
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2", kMetaCompactStyle);
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

PhysicMaterial::PhysicMaterial(MemoryLabel label) : NamedObject(label) {}

PhysicMaterial::~PhysicMaterial()
{
    ReleaseKitMaterial();
}

int32_t PhysicMaterial::ReservedQuery()
{
    ReleaseKitMaterial();
    return 1;
}

void PhysicMaterial::ReleaseKitMaterial()
{
    // ReservedQuery may have released the material before the destructor gets here.
    if (m_KitMaterial == nullptr)
        return;
    if (PhysKit::Scene* scene = GetMainScene())
        scene->releaseMaterial(*m_KitMaterial);
    // Cleared even without a main scene. m_MaterialIndex stays as it was until PostLoad or
    // RecreateKitMaterial sets it.
    m_KitMaterial = nullptr;
}

// Changes the fields only; a live kit material keeps its settings until the next PostLoad.
void PhysicMaterial::Reset()
{
    NamedObject::Reset();
    m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction = kResetFriction;
    m_StaticFriction = kResetFriction;
    m_Bounciness = 0.0f;
    m_DynamicFriction2 = 0.0f;
    m_StaticFriction2 = 0.0f;
}

PhysKit::MaterialDesc PhysicMaterial::MakeKitDesc() const
{
    // The kit refuses negative values: stored data that holds them reaches it as 0, while
    // the fields keep what was read.
    PhysKit::MaterialDesc desc;
    // With 0 as the first argument, std::max also turns NaN into 0, because 0 < NaN is false.
    desc.dynamicFriction = std::max(0.0f, m_DynamicFriction);
    desc.staticFriction = std::max(0.0f, m_StaticFriction);
    desc.restitution = std::clamp(m_Bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = std::max(0.0f, m_DynamicFriction2);
    desc.staticFrictionV = std::max(0.0f, m_StaticFriction2);
    // A placeholder direction and no flags: the second friction pair is switched on by
    // ApplyAnisotropy, which needs a live kit material.
    desc.dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    desc.flags = 0;
    // The fields already hold kit order, so they are bounded but not converted: a stored 7 becomes
    // 3 (maximum), a stored -1 becomes 0 (average).
    desc.frictionCombineMode = static_cast<PhysKit::CombineMode>(std::clamp(m_FrictionCombine, 0, 3));
    desc.restitutionCombineMode = static_cast<PhysKit::CombineMode>(std::clamp(m_BounceCombine, 0, 3));
    return desc;
}

void PhysicMaterial::PostLoad(int32_t mode)
{
    NamedObject::PostLoad(mode);
    const PhysKit::MaterialDesc desc = MakeKitDesc();
    // Loading again updates the kit material in place, so pointers to it stay good and no second
    // one is made.
    if (m_KitMaterial != nullptr)
        m_KitMaterial->loadFromDesc(desc);
    else if (PhysKit::Scene* scene = GetMainScene())
    {
        m_KitMaterial = scene->createMaterial(desc);
        if (m_KitMaterial != nullptr)
            m_MaterialIndex = m_KitMaterial->getMaterialIndex();
    }
    // Has to follow the descriptor, whose flags are 0 and whose direction is a fixed X, and to
    // precede the refresh, which copies the kit material as it then stands.
    ApplyAnisotropy();
    RefreshDefaultMaterial();
}

void PhysicMaterial::ApplyAnisotropy()
{
    if (m_KitMaterial == nullptr)
        return;
    // The length decides and is then divided out: (0, 0, 2) turns the pair on along (0, 0, 1),
    // while (0.05, 0, 0) is below 0.1 and turns it off.
    const float length = Magnitude(m_FrictionDirection2);
    const uint32_t flags = m_KitMaterial->getFlags();
    if (length < kMinimumAnisotropyLength)
    {
        m_KitMaterial->setDirOfAnisotropy(Vector3f(0.0f, 0.0f, 0.0f));
        m_KitMaterial->setFlags(flags & ~static_cast<uint32_t>(PhysKit::kMaterialAnisotropic));
    }
    else
    {
        m_KitMaterial->setDirOfAnisotropy(m_FrictionDirection2 / length);
        m_KitMaterial->setFlags(flags | PhysKit::kMaterialAnisotropic);
    }
}

void PhysicMaterial::RefreshDefaultMaterial()
{
    const PhysicsManager* manager = GetPhysicsManager();
    // Compares with the pointer that SetupDefaultMaterial last resolved; any other material leaves
    // index 0 alone.
    if (manager != nullptr && manager->GetResolvedDefaultMaterial() == this)
        ApplyToDefaultMaterial();
}

void PhysicMaterial::ApplyToDefaultMaterial()
{
    PhysKit::Scene* scene = GetMainScene();
    if (scene == nullptr || m_KitMaterial == nullptr)
        return;
    PhysKit::MaterialDesc desc;
    // Taken from the kit material and not from MakeKitDesc, which would lose the direction and
    // flag that ApplyAnisotropy set.
    m_KitMaterial->saveToDesc(desc);
    if (PhysKit::Material* defaultMaterial = scene->getMaterialFromIndex(0))
        defaultMaterial->loadFromDesc(desc);
}

int32_t PhysicMaterial::GetFrictionCombine() const
{
    return ConvertCombineMode(m_FrictionCombine);
}

int32_t PhysicMaterial::GetBounceCombine() const
{
    return ConvertCombineMode(m_BounceCombine);
}

void PhysicMaterial::SetDynamicFriction(float friction)
{
    m_DynamicFriction = CheckedFriction(*this, "dynamicFriction", friction);
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setDynamicFriction(m_DynamicFriction);
}

void PhysicMaterial::SetStaticFriction(float friction)
{
    m_StaticFriction = CheckedFriction(*this, "staticFriction", friction);
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setStaticFriction(m_StaticFriction);
}

void PhysicMaterial::SetBounciness(float bounciness)
{
    // The log shows the value asked for, then the nearer end is used: 1.5 is stored as 1.
    if (bounciness < 0.0f || bounciness > 1.0f)
        LogRefusedValue(*this, "bounciness", bounciness);
    m_Bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setRestitution(m_Bounciness);
    RefreshDefaultMaterial();
}

void PhysicMaterial::SetDynamicFriction2(float friction)
{
    m_DynamicFriction2 = CheckedFriction(*this, "dynamicFriction2", friction);
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setDynamicFrictionV(m_DynamicFriction2);
    RefreshDefaultMaterial();
}

void PhysicMaterial::SetStaticFriction2(float friction)
{
    m_StaticFriction2 = CheckedFriction(*this, "staticFriction2", friction);
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setStaticFrictionV(m_StaticFriction2);
    RefreshDefaultMaterial();
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction)
{
    // The field keeps the direction as given; only the kit gets the unit vector.
    m_FrictionDirection2 = direction;
    ApplyAnisotropy();
    RefreshDefaultMaterial();
}

void PhysicMaterial::SetFrictionCombine(int32_t scriptMode)
{
    // Converted once on the way in, so the field and the kit share one numbering and
    // GetFrictionCombine converts back.
    m_FrictionCombine = ConvertCombineMode(scriptMode);
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setFrictionCombineMode(static_cast<PhysKit::CombineMode>(m_FrictionCombine));
    RefreshDefaultMaterial();
}

void PhysicMaterial::SetBounceCombine(int32_t scriptMode)
{
    m_BounceCombine = ConvertCombineMode(scriptMode);
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setRestitutionCombineMode(static_cast<PhysKit::CombineMode>(m_BounceCombine));
    RefreshDefaultMaterial();
}

void PhysicMaterial::SaveAndReleaseKitMaterial(PhysKit::MaterialDesc& saved)
{
    // The fields give the answer when there is no kit material; otherwise saveToDesc replaces it
    // with the live settings, anisotropy included.
    saved = MakeKitDesc();
    if (m_KitMaterial != nullptr)
        m_KitMaterial->saveToDesc(saved);
    ReleaseKitMaterial();
}

void PhysicMaterial::RecreateKitMaterial(const PhysKit::MaterialDesc& saved)
{
    PhysKit::Scene* scene = GetMainScene();
    // Overwrites the pointer without releasing anything, so SaveAndReleaseKitMaterial has to have
    // run before.
    m_KitMaterial = scene != nullptr ? scene->createMaterial(saved) : nullptr;
    if (m_KitMaterial != nullptr)
        m_MaterialIndex = m_KitMaterial->getMaterialIndex();
    else
    {
        // The asset falls back to the default material and keeps no pointer to a material
        // the new scene does not have.
        m_MaterialIndex = 0;
        ErrorString(Format("Invalid physics material %s", GetName()));
    }
}

namespace
{
PhysicMaterial* NewRuntimeMaterial(const char* name)
{
    // The object has no kit material yet: callers finish the fields and then call PostLoad, which
    // creates it.
    auto* material = static_cast<PhysicMaterial*>(
        CreateObjectOfClass(ClassID::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->SetName(name);
    return material;
}
} // namespace

PhysicMaterial* GetInstanceMaterial(PhysicMaterial* shared, int32_t ownerInstanceID)
{
    // Owner 0 marks a shared material, so an owner ID of 0 never matches and gets a new copy.
    if (shared != nullptr && shared->m_Owner == ownerInstanceID && ownerInstanceID != 0)
        return shared;
    PhysicMaterial* copy = NewRuntimeMaterial(
        shared != nullptr ? Format("%s (Instance)", shared->GetName()).c_str() : "Default (Instance)");
    if (copy == nullptr)
        return nullptr;
    if (shared != nullptr)
    {
        // The fields are copied directly, since the combine setters expect script order and would
        // swap 1 and 2 of these kit-order numbers.
        copy->m_FrictionCombine = shared->m_FrictionCombine;
        copy->m_BounceCombine = shared->m_BounceCombine;
        copy->m_DynamicFriction = shared->m_DynamicFriction;
        copy->m_StaticFriction = shared->m_StaticFriction;
        copy->m_Bounciness = shared->m_Bounciness;
        copy->m_DynamicFriction2 = shared->m_DynamicFriction2;
        copy->m_StaticFriction2 = shared->m_StaticFriction2;
        copy->m_FrictionDirection2 = shared->m_FrictionDirection2;
    }
    copy->m_Owner = ownerInstanceID;
    // Comes last because it builds the kit material from the fields filled above.
    copy->PostLoad(0);
    return copy;
}

PhysicMaterial* CreatePhysicMaterialForScript(const char* name)
{
    PhysicMaterial* material = NewRuntimeMaterial(name != nullptr ? name : "");
    if (material != nullptr)
        material->PostLoad(0);
    return material;
}
