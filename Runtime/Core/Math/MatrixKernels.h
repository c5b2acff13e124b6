#pragma once

#include "Runtime/Core/Math/Matrix4x4.h"

// Bulk 4 x 4 matrix kernels: the products of hierarchies, renderers and skinning go through
// them. Single precision, every product rounded before it is added; column j of A × B is
// ((A0·B(0,j) + A1·B(1,j)) + A2·B(2,j)) + A3·B(3,j).

void CopyMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination);
// destination may be source.
void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination);
// c = a × b; c may be a or b.
void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& c);
// c[i] = a[i] × b[i] for i < count.
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* c, int count);
// c[i] = base × (a[i] × b[i]) for i < count.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* c, int count);
