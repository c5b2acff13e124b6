/*
 * Moves property values between a material's saved maps and a live property sheet.
 * FillFromDefaults and MergeMissing only add names that are absent, while ApplyToSheet goes the
 * other way and writes only names the sheet already has. A saved name unknown to the sheet is
 * skipped but stays stored, so it can apply to a later sheet that has it.
 */
#include "Runtime/Graphics/Shaders/Assets/SavedPropertySheet.h"

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Textures/Texture.h"

namespace
{
// Whether `value` is the scale-offset or texel-size companion of a texture of `sheet`: the
// texture entries point at their companions in the vector map.
bool IsTextureCompanion(const ShaderKit::PropertySheet& sheet, const Vector4f* value)
{
    // Compares addresses, not contents, so the caller must pass a pointer to the element inside
    // the sheet's own vector map; a copy would never match.
    for (const auto& [name, entry] : sheet.GetTexEnvs())
    {
        if (entry.scaleOffsetValue == value || entry.texelSizeValue == value)
            return true;
    }
    return false;
}

} // namespace

// The class is checked before the cast because the instance ID may belong to an object that is not
// a texture.
Texture* ResolveTexture(const PPtr<Texture>& reference)
{
    Object* object = InstanceIDToObject(reference.GetInstanceID());
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Texture)
               ? static_cast<Texture*>(object)
               : nullptr;
}

void SavedPropertySheet::FillFromDefaults(const ShaderKit::PropertySheet& defaults)
{
    for (const auto& [name, value] : defaults.GetFloats())
        m_Floats.emplace(name, value);
    for (const auto& [name, value] : defaults.GetVectors())
    {
        if (m_Colors.count(name) == 0 && !IsTextureCompanion(defaults, &value))
            m_Colors.emplace(name, ColorRGBAf{value.x, value.y, value.z, value.w});
    }
    for (const auto& [name, entry] : defaults.GetTexEnvs())
    {
        if (m_TexEnvs.count(name) != 0)
            continue;
        // Scale lies on the matrix diagonal and offset in its last column, stored column by
        // column: scale (2, 3) with offset (0.5, 0) reads as elements 0, 5, 12 and 13 being 2, 3,
        // 0.5 and 0.
        const float* matrix = entry.texEnv->GetMatrix().GetPtr();
        SavedTexEnv saved;
        saved.m_Scale = Vector2f(matrix[0], matrix[5]);
        saved.m_Offset = Vector2f(matrix[12], matrix[13]);
        m_TexEnvs.emplace(name, saved);
    }
}

void SavedPropertySheet::ApplyToSheet(ShaderKit::PropertySheet& sheet, bool linear) const
{
    for (const auto& [name, value] : m_Floats)
    {
        if (sheet.HasFloat(name))
            sheet.SetFloat(name, value);
    }
    for (const auto& [name, value] : m_Colors)
    {
        if (sheet.FindVector(name) == nullptr)
            continue;
        // The conversion works on a copy, so the saved colour stays in gamma space and applying it
        // again does not convert it twice. Vectors that are not colour properties pass unchanged.
        const ColorRGBAf color = linear && sheet.IsColorProperty(name) ? GammaToLinearSpace(value) : value;
        sheet.SetVectorXYZW(name, color.r, color.g, color.b, color.a);
    }
    for (const auto& [name, saved] : m_TexEnvs)
    {
        if (sheet.GetTexEnvs().Find(name) == nullptr)
            continue;
        sheet.SetTextureWithPlacement(name, ResolveTexture(saved.m_Texture), saved.m_Scale.x, saved.m_Scale.y,
                                      saved.m_Offset.x, saved.m_Offset.y);
    }
}

void SavedPropertySheet::MergeMissing(const SavedPropertySheet& source)
{
    m_TexEnvs.insert(source.m_TexEnvs.begin(), source.m_TexEnvs.end());
    m_Floats.insert(source.m_Floats.begin(), source.m_Floats.end());
    m_Colors.insert(source.m_Colors.begin(), source.m_Colors.end());
}

void SavedPropertySheet::Clear()
{
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}
