/*
 * Stores shader properties by name ID and answers the lookups made for them. Setters write to this
 * sheet; lookups try this sheet, then the global one, then a default, and report which answered,
 * while built-in matrices and textures come from the shared built-in values. A texture entry owns
 * its environment and points at two companion vectors, one for scale and offset and one for texel
 * size, so the texture setters have to keep environment and vectors in step.
 */
#include "Runtime/Graphics/Shaders/PropertySheet.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnvTexture.h"

namespace ShaderKit
{
namespace
{
const Vector4f kDefaultVector(0.0f, 0.0f, 0.0f, 0.0f);
const Vector4f kDefaultScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kNoTextureTexelSize(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int32_t kMatrixFloats = 16;

// The built-in slot a tagged name names in the table of `kind`, or -1 when the name has
// another kind or its index is outside that table: a tag never reads another table.
int32_t BuiltinSlot(FastPropertyName name, PropertyNameKind kind, int32_t tableCount)
{
    if (name.GetKind() != kind)
        return -1;
    // The index is the low 30 bits and so never negative, which leaves the upper bound to test. ID
    // 0x80000003 gives 3 for the matrix kind and -1 for the others.
    const int32_t slot = name.GetBuiltinIndex();
    return slot < tableCount ? slot : -1;
}

const float* const kIdentity = Matrix4x4f::identity.m_Data;

// Answers a lookup's value and where it came from.
template <typename T> T&& Report(PropertySource* source, PropertySource from, T&& value)
{
    *source = from;
    // An lvalue comes back as a reference to the same object, so the vector and texture lookups
    // can return references without copying.
    return std::forward<T>(value);
}
} // namespace

// Maps of plain values are copied whole, but texture entries hold pointers, so each is rebuilt
// with an environment of its own. The vectors are copied before that, so companions kept among
// them are found rather than created.
PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(other), m_Floats(other.m_Floats), m_Vectors(other.m_Vectors),
      m_ValueArrays(other.m_ValueArrays), m_FloatStorage(other.m_FloatStorage),
      m_ColorProperties(other.m_ColorProperties), m_Buffers(other.m_Buffers)
{
    for (const auto& [name, source] : other.m_TexEnvs)
    {
        TextureProperty& entry = m_TexEnvs[name];
        entry.texEnv = VEXEL_NEW(TexEnv, kMemShader);
        entry.texEnv->CopyConstruct(*source.texEnv);
        CloneTexEnvEntry(name, entry, &source);
        // Points the copied environment at this sheet's vector, not at one that belongs to the
        // source sheet.
        if (source.texEnv->GetScaleOffsetVector() != nullptr)
            entry.texEnv->SetScaleOffsetVector(entry.scaleOffsetValue);
    }
}

PropertySheet::~PropertySheet()
{
    // Entries own only their environments; the companion vectors belong to the vector map or the
    // built-in values.
    for (auto& [name, entry] : m_TexEnvs)
        VEXEL_DELETE(entry.texEnv, kMemShader);
}

void PropertySheet::SetVectorComponent(FastPropertyName name, int component, float value)
{
    // A new vector starts at zero, so components not yet set read 0. The component must be 0 to 3.
    Vector4f& vector = *m_Vectors.TryEmplace(name, kDefaultVector).first;
    (&vector.x)[component] = value;
}

void PropertySheet::SetValueArray(FastPropertyName name, int32_t count, const float* values)
{
    const auto [entry, inserted] = m_ValueArrays.TryEmplace(name, ValueArray{0, 0});
    // A run is reused while the new values fit its present count; a longer one is appended and the
    // old floats stay behind unused. With one run of 16 stored, setting 32 moves it to offset 16
    // and grows the storage to 48. Entries keep offsets, not pointers, because growth may move the
    // storage.
    if (inserted || entry->count < count)
    {
        entry->offset = static_cast<int32_t>(m_FloatStorage.size());
        m_FloatStorage.resize_initialized(m_FloatStorage.size() + count);
    }
    entry->count = count;
    std::copy(values, values + count, m_FloatStorage.begin() + entry->offset);
}

// Builds the companion's name from the texture's, such as _MainTex_ST from _MainTex. A name in the
// built-in vector table leads to the shared value, which is left as it is; any other is interned
// and, when absent, added here with the initial value. The vector map never moves its values, so
// the pointer can be kept.
Vector4f* PropertySheet::CompanionVector(FastPropertyName name, const char* suffix, const Vector4f& initial)
{
    core::string text = name.GetName();
    text += suffix;
    int32_t slot = -1;
    if (LookupBuiltinPropertyNameKind1(text.c_str(), &slot))
        return &GetBuiltinParamValues().vectors[slot];
    FastPropertyName companion;
    companion.Init(text.c_str());
    return m_Vectors.TryEmplace(companion, initial).first;
}

void PropertySheet::EnsureTextureCompanions(FastPropertyName name, TextureProperty& entry)
{
    if (entry.scaleOffsetValue == nullptr)
        entry.scaleOffsetValue = CompanionVector(name, "_ST", kDefaultScaleOffset);
    if (entry.texelSizeValue == nullptr)
        entry.texelSizeValue = CompanionVector(name, "_TexelSize", kNoTextureTexelSize);
}

PropertySheet::TextureProperty& PropertySheet::GetOrCreateTexEnv(FastPropertyName name)
{
    // A new entry has no environment yet; on return the environment and both companions are there,
    // which the setters rely on.
    TextureProperty& entry = m_TexEnvs[name];
    if (entry.texEnv == nullptr)
        entry.texEnv = VEXEL_NEW(TexEnv, kMemShader);
    EnsureTextureCompanions(name, entry);
    return entry;
}

// With a source, its companion values are copied too; both its pointers must be set, as
// GetOrCreateTexEnv leaves them.
void PropertySheet::CloneTexEnvEntry(FastPropertyName name, TextureProperty& entry,
                                     const TextureProperty* source)
{
    EnsureTextureCompanions(name, entry);
    if (source == nullptr)
        return;
    *entry.scaleOffsetValue = *source->scaleOffsetValue;
    *entry.texelSizeValue = *source->texelSizeValue;
}

PropertySheet::TextureProperty* PropertySheet::FindTextureProperty(FastPropertyName name)
{
    return m_TexEnvs.Find(name);
}

TexEnv* PropertySheet::GetTexEnv(FastPropertyName name) const
{
    const TextureProperty* entry = m_TexEnvs.Find(name);
    return entry != nullptr ? entry->texEnv : nullptr;
}

// A null texture keeps the entry but gives it texture ID 0 and a texel size of ones. A dimension
// mismatch is only reported: the texel size is still written and the scale and offset still
// refreshed.
void PropertySheet::SetTextureWithScale(FastPropertyName name, TexEnvTexture* texture)
{
    TextureProperty& entry = GetOrCreateTexEnv(name);
    TexEnv& environment = *entry.texEnv;
    if (texture == nullptr)
    {
        environment.SetTexture(0, kTexDimNone, nullptr, entry.scaleOffsetValue);
        *entry.texelSizeValue = kNoTextureTexelSize;
    }
    else
    {
        const bool matches = environment.SetTexture(texture->GetTextureID(), texture->GetDimension(), texture,
                                                    entry.scaleOffsetValue);
        *entry.texelSizeValue = texture->GetTexelSizeVector();
        if (!matches)
            ErrorString(
                Format("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                       GetTextureDimensionName(texture->GetDimension()),
                       GetTextureDimensionName(environment.GetRequiredDimension()), name.GetName()));
    }
    environment.UpdateScaleOffsetVector();
}

void PropertySheet::SetTextureWithPlacement(FastPropertyName name, TexEnvTexture* texture, float scaleX,
                                            float scaleY, float offsetX, float offsetY)
{
    SetTextureWithScale(name, texture);
    // The call above has made the entry, so its environment exists. Offset and scale change after
    // that call's own refresh, hence the second one below.
    TexEnv& environment = *m_TexEnvs[name].texEnv;
    environment.SetTextureOffset(offsetX, offsetY);
    environment.SetTextureScale(scaleX, scaleY);
    environment.UpdateScaleOffsetVector();
}

// Binds a bare device ID as a 2D texture. There is no texture object to ask, so the caller
// supplies the sizes and UV scale; with ID 0 they are ignored.
void PropertySheet::SetTextureByID(FastPropertyName name, TextureID id, int32_t width, int32_t height,
                                   float texelSizeX, float texelSizeY, float uvScaleX, float uvScaleY)
{
    TextureProperty& entry = GetOrCreateTexEnv(name);
    TexEnv& environment = *entry.texEnv;
    if (id == 0)
    {
        environment.SetTexture(0, kTexDimNone, nullptr, entry.scaleOffsetValue);
        *entry.texelSizeValue = kNoTextureTexelSize;
    }
    else
    {
        environment.SetTexture(id, kTexDim2D, nullptr, entry.scaleOffsetValue);
        environment.SetUVScale(uvScaleX, uvScaleY);
        *entry.texelSizeValue =
            Vector4f(texelSizeX, texelSizeY, static_cast<float>(width), static_cast<float>(height));
    }
    environment.UpdateScaleOffsetVector();
}

void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
{
    TextureProperty& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetTextureOffset(x, y);
    entry.scaleOffsetValue->z = x;
    entry.scaleOffsetValue->w = y;
}

void PropertySheet::SetTextureScale(FastPropertyName name, float x, float y)
{
    TextureProperty& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetTextureScale(x, y);
    // The environment is given the plain scale, the vector the scale times the UV scale: 2 with a
    // UV scale of 0.5 passes 2 to the environment and writes 1 to the vector.
    const Vector2f& uvScale = entry.texEnv->GetUVScale();
    entry.scaleOffsetValue->x = x * uvScale.x;
    entry.scaleOffsetValue->y = y * uvScale.y;
}

void PropertySheet::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    TextureProperty& entry = GetOrCreateTexEnv(name);
    // Components 0 and 1 are the scale, multiplied by the UV scale in the vector; 2 and 3 are the
    // offset, written unchanged.
    entry.texEnv->SetScaleOffsetComponent(component, value);
    (&entry.scaleOffsetValue->x)[component] =
        component < 2 ? value * entry.texEnv->GetUVScale()[component] : value;
}

const float* PropertySheet::GetValueArray(FastPropertyName name, int32_t* count) const
{
    // The returned pointer holds until the storage next grows. When the name is absent, the count
    // is left untouched.
    const ValueArray* run = m_ValueArrays.Find(name);
    if (run == nullptr)
        return nullptr;
    *count = run->count;
    return m_FloatStorage.data() + run->offset;
}

int32_t PropertySheet::GetBuffer(FastPropertyName name) const
{
    const int32_t* handle = m_Buffers.Find(name);
    return handle != nullptr ? *handle : 0;
}

bool PropertySheet::HasProperty(FastPropertyName name) const
{
    // Asks this sheet alone; a property set globally does not count.
    return m_Floats.Contains(name) || m_Vectors.Contains(name) || m_ValueArrays.Contains(name) ||
           m_TexEnvs.Contains(name) || m_Buffers.Contains(name);
}

int32_t PropertySheet::GetMemorySize() const
{
    return static_cast<int32_t>(172 + 8 * (m_Floats.size() + m_ColorProperties.size() + m_Buffers.size()) +
                                20 * m_Vectors.size() + 12 * m_ValueArrays.size() + 16 * m_TexEnvs.size() +
                                m_FloatStorage.size());
}

// Searches this sheet, then the global one, and answers 0 when neither has the name. The source
// tells a stored 0 from a missing value.
float PropertySheet::LookupFloatInSheets(FastPropertyName name, PropertySource* source) const
{
    if (name.index == -1)
        return Report(source, kPropertySourceInvalidName, 0.0f);
    // Another kind's tag, or a vector index beyond the table.
    if (name.IsBuiltin())
        return Report(source, kPropertySourceDefault, 0.0f);
    if (const float* value = m_Floats.Find(name))
        return Report(source, kPropertySourceSheet, *value);
    if (const PropertySheet* global = GetGlobalPropertySheet())
        if (const float* value = global->m_Floats.Find(name))
            return Report(source, kPropertySourceGlobal, *value);
    return Report(source, kPropertySourceDefault, 0.0f);
}

// Searches in the same order as for floats, but returns a reference into the sheet that had the
// value, or to the shared default.
const Vector4f& PropertySheet::LookupVectorInSheets(FastPropertyName name, PropertySource* source) const
{
    if (name.index == -1)
        return Report(source, kPropertySourceInvalidName, kDefaultVector);
    // Another kind's tag, or a vector index beyond the table.
    if (name.IsBuiltin())
        return Report(source, kPropertySourceDefault, kDefaultVector);
    if (const Vector4f* value = m_Vectors.Find(name))
        return Report(source, kPropertySourceSheet, *value);
    if (const PropertySheet* global = GetGlobalPropertySheet())
        if (const Vector4f* value = global->m_Vectors.Find(name))
            return Report(source, kPropertySourceGlobal, *value);
    return Report(source, kPropertySourceDefault, kDefaultVector);
}

const float* PropertySheet::LookupValueArray(FastPropertyName name, int32_t wanted, int32_t* count,
                                             PropertySource* source) const
{
    // The fallback is a single identity matrix, so its count stops at 16: 64 wanted gives 16, 4
    // wanted gives 4.
    const int32_t matrixCount = std::min(wanted, kMatrixFloats);
    if (name.index == -1)
    {
        *count = matrixCount;
        return Report(source, kPropertySourceInvalidName, kIdentity);
    }
    if (name.IsBuiltin())
    {
        // A built-in name ends here: a slot outside the table or another kind gets the identity,
        // and no sheet is searched.
        const int32_t slot = BuiltinSlot(name, kPropertyNameBuiltinMatrix, kBuiltinMatrixCount);
        *count = matrixCount;
        if (slot < 0)
            return Report(source, kPropertySourceDefault, kIdentity);
        return Report(source, kPropertySourceBuiltin, GetBuiltinParamValues().matrices[slot].m_Data);
    }
    const auto serves = [wanted, count](const PropertySheet& sheet, FastPropertyName key) -> const float*
    {
        // Up to 16 floats, a run must hold all that are wanted: 12 stored do not serve 16, and the
        // search moves on. Beyond 16 a shorter run serves, so 32 stored for 64 wanted gives a
        // count of 32. A longer run is cut to the number wanted.
        const ValueArray* run = sheet.m_ValueArrays.Find(key);
        if (run == nullptr || (wanted <= kMatrixFloats && run->count < wanted))
            return nullptr;
        *count = std::min(run->count, wanted);
        return sheet.m_FloatStorage.data() + run->offset;
    };
    if (const float* values = serves(*this, name))
        return Report(source, kPropertySourceSheet, values);
    if (const PropertySheet* global = GetGlobalPropertySheet())
        if (const float* values = serves(*global, name))
            return Report(source, kPropertySourceGlobal, values);
    *count = matrixCount;
    return Report(source, kPropertySourceDefault, kIdentity);
}

int32_t PropertySheet::LookupBuffer(FastPropertyName name, PropertySource* source) const
{
    if (name.index == -1)
        return Report(source, kPropertySourceInvalidName, 0);
    // Handle 0 means no buffer, so an entry holding 0 lets the global sheet answer.
    if (const int32_t handle = GetBuffer(name); handle != 0)
        return Report(source, kPropertySourceSheet, handle);
    if (const PropertySheet* global = GetGlobalPropertySheet())
        if (const int32_t handle = global->GetBuffer(name); handle != 0)
            return Report(source, kPropertySourceGlobal, handle);
    return Report(source, kPropertySourceDefault, 0);
}

// Tries the built-in texture for a built-in name, this sheet's entry, the default texture that
// entry names, the global entry of the same name, and last the default environment. An entry
// without a texture thus hides nothing further down.
TexEnv& PropertySheet::LookupTexEnv(FastPropertyName name, int32_t requiredDimension,
                                    PropertySource* source) const
{
    const auto serves = [requiredDimension](const TexEnv* environment)
    {
        // Null is accepted, so the result of a lookup can be passed in unchecked.
        return environment != nullptr && environment->GetTextureID() != 0 &&
               (requiredDimension == kTexDimAny || requiredDimension == environment->GetDimension());
    };
    // A built-in texture of that index, else null.
    const auto builtin = [](FastPropertyName key) -> TexEnv*
    {
        const int32_t slot = BuiltinSlot(key, kPropertyNameBuiltinTexture, kBuiltinTextureCount);
        return slot >= 0 ? &GetBuiltinParamValues().textures[slot] : nullptr;
    };
    if (name.index == -1)
        return Report(source, kPropertySourceInvalidName, GetDefaultTexEnv(requiredDimension));
    if (name.IsBuiltin())
    {
        TexEnv* environment = builtin(name);
        if (environment == nullptr)
            return Report(source, kPropertySourceDefault, GetDefaultTexEnv(requiredDimension));
        // A slot with no fitting texture does not end the search; the sheets are asked next under
        // the same ID.
        if (serves(environment))
            return Report(source, kPropertySourceBuiltin, *environment);
    }
    const PropertySheet* global = GetGlobalPropertySheet();
    if (TexEnv* own = GetTexEnv(name))
    {
        if (serves(own))
            return Report(source, kPropertySourceSheet, *own);
        const FastPropertyName defaultName = own->GetDefaultTextureName();
        if (defaultName.IsBuiltin())
        {
            if (TexEnv* environment = builtin(defaultName); serves(environment))
                return Report(source, kPropertySourceBuiltin, *environment);
        }
        else if (defaultName.index != -1 && global != nullptr)
        {
            if (TexEnv* environment = global->GetTexEnv(defaultName); serves(environment))
                return Report(source, kPropertySourceGlobal, *environment);
        }
    }
    if (global != nullptr)
        if (TexEnv* environment = global->GetTexEnv(name); serves(environment))
            return Report(source, kPropertySourceGlobal, *environment);
    return Report(source, kPropertySourceDefault, GetDefaultTexEnv(requiredDimension));
}

void PropertySheet::LookupTexEnvDimensionAndTexGen(FastPropertyName name, int32_t* dimension,
                                                   int32_t* texGenMode) const
{
    // Unlike LookupTexEnv, this takes the first entry found even if it has no texture, and a
    // built-in name is sought only in the built-in table. Without an entry both results are -1.
    const TexEnv* environment = nullptr;
    if (name.IsBuiltin())
    {
        const int32_t slot = BuiltinSlot(name, kPropertyNameBuiltinTexture, kBuiltinTextureCount);
        environment = slot >= 0 ? &GetBuiltinParamValues().textures[slot] : nullptr;
    }
    else if (name.index != -1)
    {
        environment = GetTexEnv(name);
        if (environment == nullptr)
            if (const PropertySheet* global = GetGlobalPropertySheet())
                environment = global->GetTexEnv(name);
    }
    *dimension = environment != nullptr ? environment->GetDimension() : -1;
    *texGenMode = environment != nullptr ? environment->GetTexGenMode() : -1;
}

// Walks the names of a, so a name only b has is not written, nor are textures, arrays or buffers.
// A name missing from b blends towards zero: 2 in a with t at 0.25 gives 1.5. The factor is not
// clamped.
void PropertySheet::Lerp(PropertySheet& destination, const PropertySheet& a, const PropertySheet& b, float t)
{
    for (const auto& [name, value] : a.m_Floats)
    {
        const float* other = b.m_Floats.Find(name);
        destination.SetFloat(name, (1.0f - t) * value + t * (other != nullptr ? *other : 0.0f));
    }
    for (const auto& [name, value] : a.m_Vectors)
    {
        const Vector4f* other = b.m_Vectors.Find(name);
        destination.SetVector(name, value * (1.0f - t) + (other != nullptr ? *other : kDefaultVector) * t);
    }
}
} // namespace ShaderKit
