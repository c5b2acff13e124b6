/*
 * Keeps a height field's samples twice, as packed words for queries and as 16-bit heights in
 * Bullet's order, and builds a collision shape over the heights. Loading and modifying write both
 * arrays together, so they must stay in step. The shape reads the height array in place, so the
 * field has to outlive the shapes made from it.
 */
#include "Runtime/Physics/Bullet/Internal/BulletHeightField.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstring>

#include "Runtime/Physics/Bullet/Internal/BulletAllocation.h"

namespace PhysKit
{
namespace
{
constexpr float kFullHeight = 32766.0f;

// Bullet's grid centred on its origin, inside a compound that owns it and moves it back so
// that the first sample lies at the compound's origin.
class HeightFieldCompound final : public btCompoundShape
{
public:
    explicit HeightFieldCompound(btHeightfieldTerrainShape* grid) : btCompoundShape(true, 1), m_Grid(grid) {}
    // btCompoundShape does not delete its children, so the grid is freed here.
    ~HeightFieldCompound() override { KitDelete(m_Grid); }

private:
    btHeightfieldTerrainShape* m_Grid;
};
} // namespace

bool BulletHeightField::loadFromDesc(const HeightFieldDesc& desc)
{
    // Each sample is read as 4 bytes, hence the smallest stride. The cap of 2^28 samples keeps the
    // indices within int.
    if (desc.format != 1 || desc.samples == nullptr || desc.nbRows < 2 || desc.nbColumns < 2 ||
        desc.sampleStride < 4 || uint64_t(desc.nbRows) * desc.nbColumns > (uint64_t(1) << 28))
        return false;
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    const int count = int(m_Rows * m_Columns);
    m_Samples.resize(count);
    m_Heights.resize(count);
    const auto* bytes = static_cast<const uint8_t*>(desc.samples);
    for (uint32_t row = 0; row < m_Rows; ++row)
        for (uint32_t column = 0; column < m_Columns; ++column)
        {
            uint32_t word = 0;
            std::memcpy(&word, bytes + (size_t(row) * m_Columns + column) * desc.sampleStride, 4);
            m_Samples[int(row * m_Columns + column)] = word;
            // Bullet's width runs along the rows, so its index is transposed. With 3 rows and 4
            // columns, row 2, column 1 is sample 2 * 4 + 1 = 9 but height 1 * 3 + 2 = 5. The low
            // 16 bits are the signed height.
            m_Heights[int(column * m_Rows + row)] = static_cast<short>(word & 0xFFFFu);
        }
    return true;
}

bool BulletHeightField::modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t nbRows,
                                      uint32_t nbColumns, uint32_t rowStride, const uint32_t* samples)
{
    // The 64-bit sums keep a large start from wrapping past the bounds test. Here rowStride counts
    // bytes.
    if (samples == nullptr || uint64_t(startRow) + nbRows > m_Rows ||
        uint64_t(startColumn) + nbColumns > m_Columns || rowStride < uint64_t(nbColumns) * 4)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
    for (uint32_t r = 0; r < nbRows; ++r)
        for (uint32_t c = 0; c < nbColumns; ++c)
        {
            uint32_t word = 0;
            std::memcpy(&word, bytes + size_t(r) * rowStride + size_t(c) * 4, 4);
            const uint32_t row = startRow + r, column = startColumn + c;
            m_Samples[int(row * m_Columns + column)] = word;
            // Changed in place without resizing, so existing shapes keep a valid pointer to the
            // heights.
            m_Heights[int(column * m_Rows + row)] = static_cast<short>(word & 0xFFFFu);
        }
    return true;
}

uint32_t BulletHeightField::getSample(uint32_t row, uint32_t column) const
{
    return row < m_Rows && column < m_Columns ? m_Samples[int(row * m_Columns + column)] : 0u;
}

btCollisionShape* CreateHeightFieldShape(const ShapeDesc& desc)
{
    const auto& field = *static_cast<const BulletHeightField*>(desc.heightField);
    const int width = int(field.getNbRows()), length = int(field.getNbColumns());
    const float top = kFullHeight * desc.heightScale;
    auto* grid = KitNew<btHeightfieldTerrainShape>(width, length, field.GetBulletHeights(), desc.heightScale,
                                                   btScalar(0), btScalar(top), 1, true);
    grid->setLocalScaling(btVector3(desc.rowScale, 1.0f, desc.columnScale));
    auto* compound = KitNew<HeightFieldCompound>(grid);
    // Bullet centres the grid on the middle of its extents and height range, so half of each is
    // added back. With 5 rows at scale 2 the grid spans -4 to 4, and an offset of 4 makes that 0
    // to 8.
    const btVector3 centre(0.5f * float(width - 1) * desc.rowScale, 0.5f * top,
                           0.5f * float(length - 1) * desc.columnScale);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), centre), grid);
    return compound;
}
} // namespace PhysKit
