// The managed value types against their native twins: layouts, values handed over by value,
// and the box kernels called from scripts. Each test starts the managed runtime in a process
// of its own.

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// Copies the elements out, so the result no longer depends on the managed array. The elements are
// read in place as `T`, so `T` must have the size and layout of the array's element type; an empty
// array gives an empty vector.
template <class T> std::vector<T> ArrayValues(ScriptingArrayPtr array)
{
    std::vector<T> values;
    for (size_t i = 0; i < GetScriptingArrayLength(array); ++i)
        values.push_back(*ScriptingArrayElementAddress<T>(array, i));
    return values;
}
} // namespace

TEST(ValueTypeLayout, ManagedSizesMatchTheNativeTwins)
{
    StartCoreBindingRuntime();
    // The order is that of the fixture's list, since the two are compared by position. A new type
    // has to be added here, in the literal list below and in the script together.
    const std::vector<int> native = {
        sizeof(Vector2f),   sizeof(Vector3f),    sizeof(Vector4f), sizeof(Quaternionf),
        sizeof(ColorRGBAf), sizeof(ColorRGBA32), sizeof(Rectf),    sizeof(Matrix4x4f),
        sizeof(AABB),       sizeof(Ray),         sizeof(Plane),
    };
    // The literal sizes pin the native side too; otherwise a change made to both twins alike would
    // pass unnoticed.
    EXPECT_EQ((std::vector<int>{8, 12, 16, 16, 16, 4, 16, 64, 24, 24, 16}), native);
    EXPECT_EQ(native, ArrayValues<int>(CallCoreBindingFixture("Layouts", "Sizes")));
    // Equal sizes do not prove equal layouts. Both structs are two 12-byte vectors, 24 bytes in
    // all, so the second member must start at byte 12.
    EXPECT_EQ(12u, offsetof(AABB, m_Extent));
    EXPECT_EQ(12u, offsetof(Ray, direction));
}

TEST(ValueTypeLayout, ValuesHandedOverByValueKeepEveryField)
{
    StartCoreBindingRuntime();
    Matrix4x4f matrix;
    // Sixteen different values, 1 to 16 in storage order, so a lost, swapped or transposed element
    // shows up in the comparison.
    for (int i = 0; i < 16; ++i)
        matrix.m_Data[i] = static_cast<float>(i + 1);
    void* matrixArguments[] = {&matrix};
    std::vector<float> expected(matrix.m_Data, matrix.m_Data + 16);
    EXPECT_EQ(expected,
              ArrayValues<float>(CallCoreBindingFixture("Layouts", "MatrixFields", matrixArguments)));

    // The three values count on from 1 to 14 across their fields, so a field that is shifted or
    // read from the wrong struct gives a number out of sequence.
    Rectf rect{1, 2, 3, 4};
    AABB box(Vector3f(5, 6, 7), Vector3f(8, 9, 10));
    Plane plane;
    plane.normal = Vector3f(11, 12, 13);
    plane.distance = 14;
    // Value types are passed as addresses, in the order of the script method's parameters; the
    // array itself carries no type information.
    void* arguments[] = {&rect, &box, &plane};
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
              ArrayValues<float>(CallCoreBindingFixture("Layouts", "RectBoundsPlane", arguments)));
}

// The results are pairs of containment (1 or 0) and distance, and the distance is squared: 2
// beyond the face gives 4, while 1 below and 2 below give 1 + 4 = 5. A point inside or on the
// corner gives 0.
TEST(BoundsBinding, ContainmentAndDistanceComeFromTheBoxKernels)
{
    StartCoreBindingRuntime();
    // Inside, on a corner (bounds included), 2 beyond +x, then 1 below y and 2 below z.
    EXPECT_EQ((std::vector<float>{1, 0, 1, 0, 0, 4, 0, 5}),
              ArrayValues<float>(CallCoreBindingFixture("Boxes", "ContainsAndDistance")));
}

TEST(ValueTypeText, EachTypeFormatsItsComponentsInFieldOrder)
{
    StartCoreBindingRuntime();
    // Most types appear twice, first in their default form and then with a format given. Halves
    // round away from zero: -2.25 becomes -2.3 and -2.5 becomes -3. The byte colour shows the same
    // values in both forms, 128 being 80 in hexadecimal.
    const std::vector<std::string> expected = {
        "(1.0, -2.3)",
        "(1.00, -2.25)",
        "(1.0, 2.3, -3.0)",
        "(1.00, 2.25, -3.00)",
        "(1.0, 2.0, 3.0, 4.5)",
        "(0, 0, 0, 1)",
        "RGBA(1.000, 0.500, 0.250, 1.000)",
        "RGBA(1.0, 0.5, 0.3, 1.0)",
        "RGBA(255, 128, 0, 7)",
        "RGBA(FF, 80, 00, 07)",
        "1.00000\t0.00000\t0.00000\t-2.50000\n0.00000\t1.00000\t0.00000\t0.00000\n"
        "0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n",
        "1\t0\t0\t-3\n0\t1\t0\t0\n0\t0\t1\t0\n0\t0\t0\t1\n",
        "Center: (1.0, 2.0, 3.0), Extents: (1.0, 1.0, 1.0)",
        "Origin: (0, 1, 0), Dir: (0, 0, 1)",
        "Origin: (0.0, 1.0), Dir: (1.0, 0.0)",
        "(x:1.00, y:2.00, width:3.00, height:4.00)",
    };
    ScriptingArrayPtr texts = CallCoreBindingFixture("TextForms", "Texts");
    std::vector<std::string> actual;
    // The elements are string objects, not plain values, so each is fetched as a reference and
    // converted, where `ArrayValues` would read raw memory.
    for (size_t i = 0; i < GetScriptingArrayLength(texts); ++i)
        actual.push_back(ScriptingStringToStd(
                             reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObjectElement(texts, i)))
                             .c_str());
    EXPECT_EQ(expected, actual);
}
