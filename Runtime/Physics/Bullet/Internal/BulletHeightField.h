#pragma once

#include <LinearMath/btAlignedObjectArray.h>

#include "Runtime/Physics/PhysKit.h"

class btCollisionShape;

namespace PhysKit
{
// The kit's height field: the sample words as given (row by row) and the raw heights
// transposed for Bullet (x along a row of Bullet's grid). Shapes made on it read the heights
// in place, so a reload that changes the grid's size wants its shapes made again.
class BulletHeightField final : public HeightField
{
public:
    bool loadFromDesc(const HeightFieldDesc& desc) override;
    bool modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t nbRows, uint32_t nbColumns,
                       uint32_t rowStride, const uint32_t* samples) override;
    uint32_t getNbRows() const override { return m_Rows; }
    uint32_t getNbColumns() const override { return m_Columns; }
    uint32_t getSample(uint32_t row, uint32_t column) const override;

    const short* GetBulletHeights() const { return &m_Heights[0]; }

private:
    uint32_t m_Rows = 0;
    uint32_t m_Columns = 0;
    btAlignedObjectArray<uint32_t> m_Samples;
    btAlignedObjectArray<short> m_Heights;
};

// A static shape over the height field: Bullet's grid centred as Bullet places it, moved so
// that the shape's origin is the first sample at height 0.
btCollisionShape* CreateHeightFieldShape(const ShapeDesc& desc);
} // namespace PhysKit
