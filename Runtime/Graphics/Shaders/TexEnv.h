#pragma once

// A texture environment: the value of a texture property. It holds the assigned texture (a
// device texture ID and, when known, the texture object, in whose list of users it is
// registered), the dimension the property accepts, the texture's scale and offset with the
// texture matrix they make, a tex-gen mode and a mip bias. A property sheet owns the
// environments of its texture properties and keeps, beside each, the property's two
// companion vectors: the scale-offset vector (named by the property's name followed by "_ST")
// and the texel-size vector ("_TexelSize"); the environment writes the scale-offset vector
// whenever texture, UV scale, scale or offset change. When a pass binds it, the environment
// fills a TexEnvData for the device. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/GraphicsIdentifiers.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

class TexEnvTexture;
namespace ShaderKit
{
class PropertySheet;
}

enum TextureDimension
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
    kTexDimCount = 6
};

// The word messages use for a dimension: "NONE", "1D", "2D", "3D", "cubemap", "any"; "NONE"
// for a value outside 0 to 5.
const char* GetTextureDimensionName(int32_t dimension);

// A texture property as a shader declares it.
struct TexEnvDeclaration
{
    // Empty when the texture matrix is the environment's own.
    const char* matrixName = "";
    // Empty when none; else a global texture property or a built-in texture ("white", ...).
    const char* defaultTextureName = "";
    int32_t dimension = kTexDim2D;
    int32_t texGenMode = 0;
};

class TexEnv
{
public:
    // A texture property's new environment: no texture, any dimension accepted.
    TexEnv() = default;
    // The default environment of a dimension: dimension and accepted dimension `dimension`.
    explicit TexEnv(int32_t dimension) : m_Dimension(dimension), m_RequiredDimension(dimension) {}
    // Detaches from its texture.
    ~TexEnv();
    TexEnv(const TexEnv&) = delete;
    TexEnv& operator=(const TexEnv&) = delete;

    void InitFromDeclaration(const TexEnvDeclaration& declaration);
    // Takes every field of `source` but the scale-offset vector, and registers with the same
    // texture.
    void CopyConstruct(const TexEnv& source);

    // Assigns a texture by its ID (0 none) and dimension, with its object when there is one,
    // and the scale-offset vector to keep. A missing texture binds the default texture named
    // by the declaration. UV scale and mip bias come from the object, else (1, 1) and 0.
    // False, with the error logged, when the property accepts another dimension; the texture
    // stays assigned.
    bool SetTexture(TextureID id, int32_t dimension, TexEnvTexture* texture, Vector4f* scaleOffsetVector);
    // Binds a device texture with no object (a render target): detaches any object, mip bias
    // 0, no scale-offset vector.
    void SetRawTextureID(TextureID id, float uvScaleX, float uvScaleY);
    // Assigns `texture` (null clears) and writes its texel-size vector into `texelSize` when
    // given and into the device's built-in vector `builtinSlot` when not -1.
    void SetTextureAndBuiltinTexelSize(TexEnvTexture* texture, Vector4f* texelSize, int32_t builtinSlot);
    void DetachTexture();

    // Within 1e-6 of (1, 1), resp. (0, 0), the value is stored exactly, keeping the matrix's
    // identity flag.
    void SetTextureScale(float x, float y);
    void SetTextureOffset(float x, float y);
    // `component`: 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetScaleOffsetComponent(int component, float value);
    void SetTexGenMode(int32_t mode) { m_TexGenMode = mode; }
    void SetMipBias(float bias) { m_MipBias = bias; }
    // 16 floats, column-major; the matrix is no longer known to be the identity.
    void SetMatrix(const float* matrix);
    void SetUVScale(float x, float y);
    // The sheet property that supplies the texture matrix from now on; the matrix is no
    // longer known to be the identity.
    void SetMatrixName(FastPropertyName name)
    {
        m_MatrixName = name;
        m_Identity = false;
    }

    // Fills `binding` for property `name`. A missing texture binds the device's default of
    // the accepted dimension. The matrix is `matrixProperty`'s value from `sheet` when it is
    // not -1, else the declared matrix property's, else the environment's own; a UV scale
    // other than (1, 1) scales it.
    void PrepareBinding(FastPropertyName name, FastPropertyName matrixProperty,
                        const ShaderKit::PropertySheet& sheet, TexEnvData& binding);

    // Writes (UV scale * scale, offset) into the scale-offset vector, when there is one.
    void UpdateScaleOffsetVector();

    int32_t GetDimension() const { return m_Dimension; }
    int32_t GetRequiredDimension() const { return m_RequiredDimension; }
    TextureID GetTextureID() const { return m_TextureID; }
    TextureID GetBoundTextureID() const { return m_BoundTextureID; }
    TexEnvTexture* GetTexture() const { return m_Texture; }
    Vector4f* GetScaleOffsetVector() const { return m_ScaleOffsetVector; }
    void SetScaleOffsetVector(Vector4f* vector) { m_ScaleOffsetVector = vector; }
    const Vector2f& GetUVScale() const { return m_UVScale; }
    float GetMipBias() const { return m_MipBias; }
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    FastPropertyName GetMatrixName() const { return m_MatrixName; }
    const Vector2f& GetScale() const { return m_Scale; }
    const Vector2f& GetOffset() const { return m_Offset; }
    bool IsIdentity() const { return m_Identity; }
    int32_t GetTexGenMode() const { return m_TexGenMode; }
    FastPropertyName GetDefaultTextureName() const { return m_DefaultTextureName; }

private:
    friend class TexEnvTexture;

    // The ID bound for no texture: that of the declared default texture's environment.
    TextureID DefaultTextureBoundID() const;
    // Stores the scale or offset `pair` and its two matrix entries; a value within 1e-6 of
    // (neutral, neutral) is stored exactly and keeps the identity flag.
    void SetPlacementPair(Vector2f& pair, int entryX, int entryY, float x, float y, float neutral);

    int32_t m_Dimension = kTexDimNone;
    int32_t m_RequiredDimension = kTexDimAny;
    TextureID m_TextureID = 0;
    TextureID m_BoundTextureID = 0;
    TexEnvTexture* m_Texture = nullptr;
    // Where this environment sits in m_Texture's list of users; -1 without a texture.
    int32_t m_TextureUserIndex = -1;
    Vector4f* m_ScaleOffsetVector = nullptr;
    Vector2f m_UVScale{1.0f, 1.0f};
    float m_MipBias = 0.0f;
    Matrix4x4f m_Matrix = Matrix4x4f::identity;
    FastPropertyName m_MatrixName;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
    bool m_Identity = true;
    int32_t m_TexGenMode = 0;
    FastPropertyName m_DefaultTextureName;
};
