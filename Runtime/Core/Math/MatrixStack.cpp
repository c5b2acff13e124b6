/*
 * Range-checked push and pop over a fixed array; the first push overwrites the identity in slot 0,
 * so the matching pop exposes that matrix, not the identity.
 */
#include "Runtime/Core/Math/MatrixStack.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"

MatrixStack::MatrixStack()
{
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kMaxDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    CopyMatrix4x4(matrix, m_Matrices[m_Depth - 1]);
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}
