// The transform's matrices: the cached local-to-world matrix, which each transform keeps
// with the type of its accumulated scale so that siblings and repeated queries reuse the
// ancestors' work, and the uncached matrices built from the parent chain.

#include <cmath>
#include <cstring>
#include <xmmintrin.h>

#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

namespace
{
// How many levels the cached computation collects on the stack; above them an uncached
// walk computes the base.
constexpr int32_t kMaxCollectedLevels = 31;

// An axis scaled to nearly zero has no usable inverse and gets 0 instead of a huge factor: (2, 0,
// 1) becomes (0.5, 0, 1).
Matrix4x4f InverseScaleMatrix(const Vector3f& scale)
{
    auto inverse = [](float value) { return std::fabs(value) > 1e-5f ? 1.0f / value : 0.0f; };
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(inverse(scale.x), inverse(scale.y), inverse(scale.z)));
    return matrix;
}

void ClearTranslation(Matrix4x4f& matrix)
{
    matrix.SetPosition(Vector3f::zero);
}

// Compares bytes rather than values, so 0.0 and -0.0 count as different, which costs no more than
// a full rebuild, while an unchanged NaN counts as equal.
template <class T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

// The choice rests on m_LocalScaleKind, not on the scale itself, so the kind must be recalculated
// whenever m_LocalScale changes. A scale close enough to 1 to be classed as no scale is left out
// of the matrix.
uint8_t Transform::GetLocalMatrix(Matrix4x4f& matrix) const
{
    if (m_LocalScaleKind != kNoScaleTransform)
        matrix.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        matrix.SetTR(m_LocalPosition, m_LocalRotation);
    return m_LocalScaleKind;
}

// Or-ing the levels shows that some level mirrors, but not how many do, so the parity is counted
// again along the chain. Two levels of type 6 are or-ed to 6, but their mirrors cancel and the
// result is 2. Without the bit no level needs counting and the walk is skipped.
uint8_t Transform::FinalizeTransformType(uint8_t accumulated) const
{
    if ((accumulated & kOddNegativeScaleTransform) != 0)
    {
        bool odd = false;
        for (const Transform* level = this; level != nullptr; level = level->GetParent())
            odd ^= (level->m_LocalScaleKind & kOddNegativeScaleTransform) != 0;
        accumulated =
            odd ? (accumulated | kOddNegativeScaleTransform) : (accumulated & ~kOddNegativeScaleTransform);
    }
    if ((accumulated & kNonUniformScaleTransform) != 0)
        accumulated &= ~kUniformScaleTransform;
    return accumulated;
}

// Multiplies upwards from this transform, each parent on the left, until a valid ancestor supplies
// the rest or the root is passed. Only this transform's cache is filled; the levels passed on the
// way stay invalid. The kernel has to allow its output to be its right operand.
void Transform::ComputeLocalToWorldMatrixDeep() const
{
    Matrix4x4f world;
    uint8_t accumulated = GetLocalMatrix(world);
    for (const Transform* level = GetParent(); level != nullptr; level = level->GetParent())
    {
        if (level->m_CacheValid != 0)
        {
            MultiplyMatrices4x4(level->m_CachedWorldMatrix, world, world);
            accumulated |= level->m_CachedWorldType;
            break;
        }
        Matrix4x4f local;
        accumulated |= level->GetLocalMatrix(local);
        MultiplyMatrices4x4(local, world, world);
    }
    m_CachedWorldMatrix = world;
    m_CachedWorldType = FinalizeTransformType(accumulated);
    m_CacheValid = 1;
    m_RootBasisValid = 0;
}

// While rotation, scale and scale kind match those of the last full build, only the translation,
// elements 12 to 15, can differ. The cached type stays right too, since a root's type depends on
// its own scale alone.
void Transform::BuildRootWorldMatrix() const
{
    if (m_RootBasisValid != 0 && m_BasisScaleKind == m_LocalScaleKind &&
        SameBits(m_BasisRotation, m_LocalRotation) && SameBits(m_BasisScale, m_LocalScale))
    {
        // One store, as the full build writes the column: the copy that follows reads it
        // straight from the store buffer.
        _mm_storeu_ps(m_CachedWorldMatrix.m_Data + 12,
                      _mm_setr_ps(m_LocalPosition.x, m_LocalPosition.y, m_LocalPosition.z, 1.0f));
        return;
    }
    m_CachedWorldType = FinalizeTransformType(GetLocalMatrix(m_CachedWorldMatrix));
    m_BasisRotation = m_LocalRotation;
    m_BasisScale = m_LocalScale;
    m_BasisScaleKind = m_LocalScaleKind;
    m_RootBasisValid = 1;
}

void Transform::UpdateCachedWorldMatrix() const
{
    // A root's world matrix is its local one, built in place. Most roots hold a resolved null
    // link, which answers without resolving.
    if (m_Father.IsNull() || GetParent() == nullptr)
    {
        BuildRootWorldMatrix();
        m_CacheValid = 1;
    }
    else
        BuildChainWorldMatrices();
}

// This transform and the invalid ancestors above it, from the top down, on the nearest valid
// base.
void Transform::BuildChainWorldMatrices() const
{
    const Transform* levels[kMaxCollectedLevels];
    int32_t count = 0;
    const Transform* base = GetParent();
    levels[count++] = this;
    // Ends at the root, at a valid ancestor or at a full array. With 40 invalid ancestors, the
    // array takes this transform and 30 of them; the 31st becomes the base and is computed by the
    // deep walk.
    while (base != nullptr && base->m_CacheValid == 0 && count < kMaxCollectedLevels)
    {
        levels[count++] = base;
        base = base->GetParent();
    }
    if (base != nullptr && base->m_CacheValid == 0)
        base->ComputeLocalToWorldMatrixDeep();

    uint8_t accumulated = base != nullptr ? base->m_CachedWorldType : 0;
    // levels[0] is this transform and the last entry the topmost, so running backwards has each
    // parent's matrix ready before its child needs it.
    for (int32_t i = count - 1; i >= 0; --i)
    {
        const Transform& level = *levels[i];
        Matrix4x4f local;
        accumulated |= level.GetLocalMatrix(local);
        if (base != nullptr)
            MultiplyMatrices4x4(base->m_CachedWorldMatrix, local, level.m_CachedWorldMatrix);
        else
            level.m_CachedWorldMatrix = local;
        level.m_CachedWorldType = level.FinalizeTransformType(accumulated);
        level.m_CacheValid = 1;
        // The matrix was not built by BuildRootWorldMatrix and the stored basis does not describe
        // it, so the translation shortcut must not be taken on it.
        level.m_RootBasisValid = 0;
        base = &level;
    }
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f matrix;
    ComputeLocalToWorldMatrix(matrix);
    return matrix;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}

// Inverts parent * translation * rotation * scale in reverse order: inverse scale, then inverse
// rotation and translation, then the parent's inverse. It recurses up to the root and neither
// reads nor fills the cache.
Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f matrix;
    matrix.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_LocalScaleKind != kNoScaleTransform)
        matrix = InverseScaleMatrix(m_LocalScale) * matrix;
    if (const Transform* parent = GetParent())
        matrix = matrix * parent->GetWorldToLocalMatrix();
    return matrix;
}

Matrix4x4f Transform::GetWorldScaleMatrix() const
{
    Matrix4x4f world;
    const uint8_t type = ComputeLocalToWorldMatrix(world);
    if ((type & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
        return Matrix4x4f::identity;
    // Taking the world rotation and position out of the full matrix leaves the accumulated scale,
    // including any skew from rotated levels under unequal scales.
    Matrix4x4f scale = GetWorldToLocalMatrixNoScale() * world;
    ClearTranslation(scale);
    return scale;
}

// Without non-uniform scale, matrix keeps its scale, scaleMatrix is identity and uniformScale is
// the product of the x factors: 2 under 3 gives 6. With it, matrix holds only rotation and
// position, scaleMatrix carries the whole scale and uniformScale is 1.
uint8_t Transform::ComputeWorldMatrixSplitScale(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix,
                                                float& uniformScale) const
{
    uniformScale = m_LocalScale.x;
    TransformTypeAccumulator type;
    type.Add(GetLocalMatrix(matrix));
    for (const Transform* level = GetParent(); level != nullptr; level = level->GetParent())
    {
        Matrix4x4f local;
        type.Add(level->GetLocalMatrix(local));
        MultiplyMatrices4x4(local, matrix, matrix);
        uniformScale *= level->m_LocalScale.x;
    }
    const uint8_t combined = type.Get();
    if ((combined & kNonUniformScaleTransform) == 0)
    {
        scaleMatrix = Matrix4x4f::identity;
        return combined;
    }
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f inverse;
    inverse.SetTRInverse(position, rotation);
    // Needs the full matrix, so it must come before matrix is overwritten with the unscaled one.
    scaleMatrix = inverse * matrix;
    ClearTranslation(scaleMatrix);
    matrix.SetTR(position, rotation);
    uniformScale = 1.0f;
    return combined;
}
