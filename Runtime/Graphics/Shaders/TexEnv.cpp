/*
 * Keeps two texture IDs, the one assigned and the one to bind, which differ while a default stands
 * in for a missing texture. An assignment resolves the declared default, moves the registration
 * between texture objects and rewrites the scale-offset vector. PrepareBinding later asks the
 * device for a default if the bound ID is still 0, then picks the matrix and packs the flags. The
 * identity flag is a promise about the matrix: setters can drop it, but none turns it back on.
 */
#include "Runtime/Graphics/Shaders/TexEnv.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/DefaultTextureHooks.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnvTexture.h"

namespace
{
constexpr float kScaleOffsetEpsilon = 1e-6f;

bool Near(float value, float target)
{
    return std::fabs(value - target) <= kScaleOffsetEpsilon;
}
} // namespace

const char* GetTextureDimensionName(int32_t dimension)
{
    static const char* const kNames[kTexDimCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension < kTexDimCount ? kNames[dimension] : kNames[kTexDimNone];
}

TexEnv::~TexEnv()
{
    DetachTexture();
}

// Meant for a new environment: the texture registration, scale, offset and matrix entries are left
// alone, and the identity flag follows from the matrix name without a look at the entries.
void TexEnv::InitFromDeclaration(const TexEnvDeclaration& declaration)
{
    if (declaration.defaultTextureName[0] != '\0')
        m_DefaultTextureName.Init(declaration.defaultTextureName);
    else
        m_DefaultTextureName = FastPropertyName();
    m_MatrixName = FastPropertyName();
    if (declaration.matrixName[0] != '\0')
        m_MatrixName.Init(declaration.matrixName);
    m_Identity = m_MatrixName.index == -1;
    m_Dimension = m_RequiredDimension = declaration.dimension;
    m_TexGenMode = declaration.texGenMode;
    m_TextureID = m_BoundTextureID = 0;
}

void TexEnv::CopyConstruct(const TexEnv& source)
{
    m_Dimension = source.m_Dimension;
    m_RequiredDimension = source.m_RequiredDimension;
    m_TextureID = source.m_TextureID;
    m_BoundTextureID = source.m_BoundTextureID;
    m_UVScale = source.m_UVScale;
    m_MipBias = source.m_MipBias;
    m_Matrix = source.m_Matrix;
    m_MatrixName = source.m_MatrixName;
    m_Scale = source.m_Scale;
    m_Offset = source.m_Offset;
    m_Identity = source.m_Identity;
    m_TexGenMode = source.m_TexGenMode;
    m_DefaultTextureName = source.m_DefaultTextureName;
    // The list index is not copied, because each environment has its own place in the texture's
    // list.
    if (source.m_Texture != m_Texture)
    {
        // AddTexEnvUser overwrites the stored texture and index, so without this the old texture
        // would keep this environment in its list.
        DetachTexture();
        if (source.m_Texture != nullptr)
            source.m_Texture->AddTexEnvUser(*this);
    }
}

TextureID TexEnv::DefaultTextureBoundID() const
{
    const FastPropertyName name = m_DefaultTextureName;
    if (name.index == -1)
        return 0;
    if (name.GetKind() == kPropertyNameOrdinary)
    {
        const ShaderKit::PropertySheet* global = ShaderKit::GetGlobalPropertySheet();
        const TexEnv* environment = global != nullptr ? global->GetTexEnv(name) : nullptr;
        // The bound ID is read at assignment, so a later change of the global texture is not
        // followed until SetTexture runs again.
        return environment != nullptr ? environment->m_BoundTextureID : 0;
    }
    if (name.GetKind() == kPropertyNameBuiltinTexture && name.GetBuiltinIndex() < kBuiltinTextureCount)
        return GetBuiltinParamValues().textures[name.GetBuiltinIndex()].m_BoundTextureID;
    return 0;
}

bool TexEnv::SetTexture(TextureID id, int32_t dimension, TexEnvTexture* texture, Vector4f* scaleOffsetVector)
{
    // The vector is stored first and written last, in UpdateScaleOffsetVector, once the UV scale
    // is that of the new texture.
    m_ScaleOffsetVector = scaleOffsetVector;
    m_TextureID = id;
    m_BoundTextureID = id != 0 ? id : DefaultTextureBoundID();
    m_Dimension = dimension;
    m_UVScale = Vector2f(1.0f, 1.0f);
    m_MipBias = 0.0f;
    if (texture != nullptr)
    {
        m_UVScale = texture->GetUVScale();
        m_MipBias = texture->GetMipBias();
    }
    // Leaving a texture unregisters too, so that it never tells an environment it left.
    if (texture != m_Texture)
    {
        DetachTexture();
        if (texture != nullptr)
            texture->AddTexEnvUser(*this);
    }
    UpdateScaleOffsetVector();
    // Clearing the texture (dimension 0) is no mismatch.
    if (m_RequiredDimension == kTexDimAny || dimension == kTexDimNone || dimension == m_RequiredDimension)
        return true;
    ErrorString(Format("Error assigning %s texture to %s texture property: Dimensions must match",
                       GetTextureDimensionName(dimension), GetTextureDimensionName(m_RequiredDimension)));
    return false;
}

// No default is looked up by name here: ID 0 leaves the bound ID at 0, and PrepareBinding then
// asks the device for one.
void TexEnv::SetRawTextureID(TextureID id, float uvScaleX, float uvScaleY)
{
    DetachTexture();
    m_TextureID = m_BoundTextureID = id;
    m_UVScale = Vector2f(uvScaleX, uvScaleY);
    m_MipBias = 0.0f;
    m_ScaleOffsetVector = nullptr;
}

void TexEnv::SetTextureAndBuiltinTexelSize(TexEnvTexture* texture, Vector4f* texelSize, int32_t builtinSlot)
{
    if (texture == nullptr)
    {
        // The kept scale-offset vector is passed back in, because SetTexture stores whatever it is
        // given.
        SetTexture(0, kTexDimNone, nullptr, m_ScaleOffsetVector);
        return;
    }
    SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, m_ScaleOffsetVector);
    const Vector4f size = texture->GetTexelSizeVector();
    if (texelSize != nullptr)
        *texelSize = size;
    if (builtinSlot >= 0 && builtinSlot < kBuiltinVectorCount)
        GetBuiltinParamValues().vectors[builtinSlot] = size;
}

void TexEnv::DetachTexture()
{
    if (m_Texture != nullptr)
        m_Texture->RemoveTexEnvUser(*this, m_TextureUserIndex);
}

// Both components must be near neutral to be snapped: a scale of (1.0000005, 1) becomes (1, 1) and
// leaves the flag as it is, while (1, 2) clears it.
void TexEnv::SetPlacementPair(Vector2f& pair, int entryX, int entryY, float x, float y, float neutral)
{
    const bool isNeutral = Near(x, neutral) && Near(y, neutral);
    pair = isNeutral ? Vector2f(neutral, neutral) : Vector2f(x, y);
    m_Matrix.m_Data[entryX] = pair.x;
    m_Matrix.m_Data[entryY] = pair.y;
    if (!isNeutral)
        m_Identity = false;
}

void TexEnv::SetTextureScale(float x, float y)
{
    // Entries 0 and 5 are the diagonal's x and y in column-major order.
    SetPlacementPair(m_Scale, 0, 5, x, y, 1.0f);
}

void TexEnv::SetTextureOffset(float x, float y)
{
    SetPlacementPair(m_Offset, 12, 13, x, y, 0.0f);
}

// `component` must be 0 to 3. Unlike SetTextureScale, this snaps no value and drops the identity
// flag even for a scale of 1.
void TexEnv::SetScaleOffsetComponent(int component, float value)
{
    if (component < 2)
        m_Scale[component] = value;
    else
        m_Offset[component - 2] = value;
    // All four entries are rewritten, so after SetMatrix the stored scale and offset replace those
    // of the given matrix while its other entries stay.
    m_Matrix.m_Data[0] = m_Scale.x;
    m_Matrix.m_Data[5] = m_Scale.y;
    m_Matrix.m_Data[12] = m_Offset.x;
    m_Matrix.m_Data[13] = m_Offset.y;
    m_Identity = false;
}

void TexEnv::SetMatrix(const float* matrix)
{
    std::memcpy(m_Matrix.m_Data, matrix, sizeof(m_Matrix.m_Data));
    // PrepareBinding prefers a named sheet matrix to m_Matrix, so a name left here would hide the
    // new values.
    m_MatrixName = FastPropertyName();
    m_Identity = false;
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScale = Vector2f(x, y);
    UpdateScaleOffsetVector();
}

void TexEnv::UpdateScaleOffsetVector()
{
    if (m_ScaleOffsetVector != nullptr)
        *m_ScaleOffsetVector =
            Vector4f(m_UVScale.x * m_Scale.x, m_UVScale.y * m_Scale.y, m_Offset.x, m_Offset.y);
}

void TexEnv::PrepareBinding(FastPropertyName name, FastPropertyName matrixProperty,
                            const ShaderKit::PropertySheet& sheet, TexEnvData& binding)
{
    if (m_BoundTextureID == 0)
    {
        // The result is kept in the environment, so later bindings reuse it until the next
        // assignment; without a hook the ID stays 0.
        if (const auto get = HookSlot<DefaultTextureHooks>::Get().getDefaultTextureIDForDimension)
            m_BoundTextureID = get(m_RequiredDimension);
        if (m_Dimension == kTexDimNone || m_Dimension == kTexDimAny)
            m_Dimension = kTexDim2D;
    }
    binding.textureID = m_BoundTextureID;
    binding.propertyName = name.index;
    binding.mipBias = m_MipBias;

    bool identity = m_Identity;
    const FastPropertyName matrixSource = matrixProperty.index != -1 ? matrixProperty : m_MatrixName;
    if (matrixSource.index != -1)
    {
        int32_t count = 0;
        PropertySource source;
        const float* values = sheet.LookupValueArray(matrixSource, 16, &count, &source);
        // Only `count` floats are written; with fewer than 16, the other entries keep what the
        // caller's binding held.
        std::memcpy(binding.matrix.m_Data, values, sizeof(float) * count);
        identity = false;
    }
    else
        std::memcpy(binding.matrix.m_Data, m_Matrix.m_Data, sizeof(binding.matrix.m_Data));
    if (m_UVScale.x != 1.0f || m_UVScale.y != 1.0f)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Rows 0 and 1 of each column are scaled, translation included: an offset x of 0.5
            // with UV scale x 0.5 ends as 0.25.
            binding.matrix.m_Data[column * 4] *= m_UVScale.x;
            binding.matrix.m_Data[column * 4 + 1] *= m_UVScale.y;
        }
        identity = false;
    }
    const uint16_t ownBits = kTexEnvDimensionMask | kTexEnvTexGenMask | kTexEnvIdentityMatrix;
    // Bits outside `ownBits` are kept from the caller. Dimension 2 with tex-gen mode 1 and an
    // identity matrix packs to 0x0002 | 0x0010 | 0x0100 = 0x0112.
    binding.flags = static_cast<uint16_t>((binding.flags & ~ownBits) | (m_Dimension & kTexEnvDimensionMask) |
                                          ((m_TexGenMode & 0xF) << kTexEnvTexGenShift) |
                                          (identity ? kTexEnvIdentityMatrix : 0));
}
