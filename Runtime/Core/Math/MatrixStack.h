#pragma once

// A fixed-depth stack of 4 x 4 matrices, used in matched push and pop pairs: a push stores
// the given matrix in the slot below the new top, and after the matching pop GetTop returns
// it. The depth starts at 1 (slot 0 holds the identity), so at most 15 pushes can be
// outstanding. Going past either end only logs; the depth and the slots stay as they are.
// Not locked: each stack belongs to the thread that uses it.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"

class MatrixStack
{
public:
    static constexpr int32_t kMaxDepth = 16;

    MatrixStack();

    void Push(const Matrix4x4f& matrix);
    void Pop();
    // Between a push and its pop the top slot holds whatever an earlier push at that depth
    // left there.
    const Matrix4x4f& GetTop() const { return m_Matrices[m_Depth - 1]; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int32_t m_Depth = 1;
};
