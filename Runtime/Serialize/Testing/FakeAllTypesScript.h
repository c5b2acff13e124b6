/*
 * Lays out a script object's memory as plain C++ structs and describes it with Class objects that
 * locate each field by its offset. AllTypesClasses holds the heap, the shared classes and the
 * descriptions. Its constructor registers the fields, and Filled then builds an instance whose
 * references point to objects made by that same heap. The fixture therefore has to outlive the
 * instances it fills. A new field needs a member in AllTypes, a line in the constructor and a
 * value in Filled.
 */
#pragma once

// A fake script object with a field of every serialized kind, single and in arrays, lists,
// nested classes and structs, described as the bridge would describe it. Tests, the reader's
// fuzz target and the benchmarks run the command lists over it.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Serialize/Testing/FakeScriptFields.h"

namespace fake_script
{
// A serializable class nested in the script.
struct Node
{
    // The header is part of the struct, so offsetof already counts it and the registration adds
    // nothing.
    ObjectHeader header;
    int32_t value;
    String* label;
};

// A serializable struct: its fields lie after no header.
struct Point
{
    int32_t x;
    float y;
};

// Value types lie in place, while strings, boxed classes, arrays and lists are held by pointer.
// The C++ type of an Array or List member says nothing of its elements; that is given only where
// the field is registered.
struct AllTypes
{
    ObjectHeader header;
    uint8_t flag;
    uint8_t small;
    int32_t count;
    float ratio;
    double precise;
    String* name;
    Vector2f vector2;
    Vector3f vector3;
    Vector4f vector4;
    Rectf rect;
    Quaternionf rotation;
    Matrix4x4f matrix;
    AABB bounds;
    ColorRGBAf color;
    ColorRGBA32 color32;
    BitField mask;
    // Enums are stored as their underlying integer, so the widths of mode and byteMode must agree
    // with intEnum and byteEnum.
    int32_t mode;
    uint8_t byteMode;
    Boxed<AnimationCurve>* curve;
    Boxed<Gradient>* gradient;
    Boxed<RectOffset>* offset;
    Boxed<GUIStyle>* style;
    EngineObject* target;
    Node* node;
    Point point;
    Array* bools;
    Array* ints;
    Array* strings;
    Array* vectors;
    Array* matrices;
    Array* targets;
    Array* styles;
    Array* curves;
    Array* points;
    Array* nodes;
    List* list;
};

// The classes of the fixture; their addresses must stay put (the commands keep them).
struct AllTypesClasses
{
    AllTypesClasses()
    {
        node.Field("value", offsetof(Node, value), kScriptingTypeInt32)
            .Field("label", offsetof(Node, label), kScriptingTypeString);
        // The factory captures this and allocates from the fixture's heap, so a copied or moved
        // fixture would still refer to the first one.
        node.SetFactory(
            [this]
            {
                Node* made = heap.New<Node>();
                return static_cast<void*>(made);
            });
        // Offsets of a value type's fields are registered as if a header came before them, though
        // Point has none. y lies 4 bytes into Point and is registered at kHeaderSize + 4.
        point.Field("x", kHeaderSize + offsetof(Point, x), kScriptingTypeInt32)
            .Field("y", kHeaderSize + offsetof(Point, y), kScriptingTypeSingle);
// The ## before __VA_ARGS__ removes the comma when no further arguments are given, so flag becomes
// Field("flag", offsetof(AllTypes, flag), kScriptingTypeBoolean).
#define VEXEL_FIELD(name, type, ...) Field(#name, offsetof(AllTypes, name), type, ##__VA_ARGS__)
        // Array and list fields are registered with the type and class of their element, and the
        // last argument marks the container. Elements of primitive or string type have no class
        // and pass nullptr.
        script.VEXEL_FIELD(flag, kScriptingTypeBoolean)
            .VEXEL_FIELD(small, kScriptingTypeUInt8)
            .VEXEL_FIELD(count, kScriptingTypeInt32)
            .VEXEL_FIELD(ratio, kScriptingTypeSingle)
            .VEXEL_FIELD(precise, kScriptingTypeDouble)
            .VEXEL_FIELD(name, kScriptingTypeString)
            .VEXEL_FIELD(vector2, kScriptingTypeValueType, &common.vector2)
            .VEXEL_FIELD(vector3, kScriptingTypeValueType, &common.vector3)
            .VEXEL_FIELD(vector4, kScriptingTypeValueType, &common.vector4)
            .VEXEL_FIELD(rect, kScriptingTypeValueType, &common.rect)
            .VEXEL_FIELD(rotation, kScriptingTypeValueType, &common.quaternion)
            .VEXEL_FIELD(matrix, kScriptingTypeValueType, &common.matrix4x4)
            .VEXEL_FIELD(bounds, kScriptingTypeValueType, &common.bounds)
            .VEXEL_FIELD(color, kScriptingTypeValueType, &common.color)
            .VEXEL_FIELD(color32, kScriptingTypeValueType, &common.color32)
            .VEXEL_FIELD(mask, kScriptingTypeValueType, &common.layerMask)
            .VEXEL_FIELD(mode, kScriptingTypeValueType, &intEnum)
            .VEXEL_FIELD(byteMode, kScriptingTypeValueType, &byteEnum)
            .VEXEL_FIELD(curve, kScriptingTypeClass, &common.animationCurve)
            .VEXEL_FIELD(gradient, kScriptingTypeClass, &common.gradient)
            .VEXEL_FIELD(offset, kScriptingTypeClass, &common.rectOffset)
            .VEXEL_FIELD(style, kScriptingTypeClass, &common.guiStyle)
            .VEXEL_FIELD(target, kScriptingTypeClass, &common.texture)
            .VEXEL_FIELD(node, kScriptingTypeClass, &node)
            .VEXEL_FIELD(point, kScriptingTypeValueType, &point)
            .VEXEL_FIELD(bools, kScriptingTypeBoolean, nullptr, kScriptFieldArray)
            .VEXEL_FIELD(ints, kScriptingTypeInt32, nullptr, kScriptFieldArray)
            .VEXEL_FIELD(strings, kScriptingTypeString, nullptr, kScriptFieldArray)
            .VEXEL_FIELD(vectors, kScriptingTypeValueType, &common.vector3, kScriptFieldArray)
            .VEXEL_FIELD(matrices, kScriptingTypeValueType, &common.matrix4x4, kScriptFieldArray)
            .VEXEL_FIELD(targets, kScriptingTypeClass, &common.texture, kScriptFieldArray)
            .VEXEL_FIELD(styles, kScriptingTypeClass, &common.guiStyle, kScriptFieldArray)
            .VEXEL_FIELD(curves, kScriptingTypeClass, &common.animationCurve, kScriptFieldArray)
            .VEXEL_FIELD(points, kScriptingTypeValueType, &point, kScriptFieldArray)
            .VEXEL_FIELD(nodes, kScriptingTypeClass, &node, kScriptFieldArray)
            .VEXEL_FIELD(list, kScriptingTypeInt32, nullptr, kScriptFieldList);
#undef VEXEL_FIELD
    }

    // An instance with a distinct value in every field.
    AllTypes Filled()
    {
        // Value initialisation zeroes the instance first, so the header and any field not set
        // below hold zeros.
        AllTypes all{};
        all.flag = 1;
        // 200 does not fit a signed byte; read as one it would come back as -56.
        all.small = 200;
        all.count = -7;
        all.ratio = 0.25f;
        // One third has no exact binary form, so a trip through a float would change the value.
        all.precise = 1.0 / 3.0;
        all.name = heap.NewString("abc");
        all.vector2 = Vector2f(1, 2);
        all.vector3 = Vector3f(3, 4, 5);
        all.vector4 = Vector4f(6, 7, 8, 9);
        all.rect = Rectf{10, 11, 12, 13};
        all.rotation = Quaternionf(0.5f, 0.5f, 0.5f, 0.5f);
        // Filled in memory order with 1 to 16, so a swapped or shifted element shows up whatever
        // the matrix calls its rows and columns.
        float* matrix = reinterpret_cast<float*>(&all.matrix);
        for (int i = 0; i < 16; ++i)
            matrix[i] = float(i + 1);
        all.bounds = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
        all.color = ColorRGBAf{0.1f, 0.2f, 0.3f, 0.4f};
        all.color32.rgba = 0x01020304u;
        // Sets the highest and the lowest of the 32 bits.
        all.mask.bits = 0x80000001u;
        all.mode = 3;
        all.byteMode = 9;
        AnimationCurve curve;
        curve.GetKeys().push_back(Keyframe(0.0f, 1.0f));
        curve.GetKeys().push_back(Keyframe(1.0f, 2.0f));
        curve.SetPreInfinity(kCurveWrapRepeat);
        all.curve = heap.NewBoxed(curve);
        Gradient gradient;
        gradient.keys[0].rgba = 0xFF0000FFu;
        gradient.colorTimes[1] = 40000;
        all.gradient = heap.NewBoxed(gradient);
        all.offset = heap.NewBoxed(RectOffset{1, 2, 3, 4});
        GUIStyle style;
        style.name = "button";
        style.normal.background = 100;
        style.font = 200;
        style.fontSize = 14;
        style.wordWrap = true;
        all.style = heap.NewBoxed(style);
        all.target = heap.NewEngineObject(42);
        all.node = heap.New<Node>();
        all.node->value = 5;
        all.node->label = heap.NewString("inner");
        all.point = Point{8, 0.75f};
        all.bools = heap.NewArray<uint8_t>({1, 0, 1});
        all.ints = heap.NewArray<int32_t>({10, 20, 30});
        // Elements of reference types are stored as pointers, so the array is made of void*. The
        // second string is empty, not null.
        all.strings = heap.NewArray<void*>({heap.NewString("hello"), heap.NewString("")});
        // Six floats form two elements of three floats each: (1, 2, 3) and (4, 5, 6).
        all.vectors = heap.NewArray<float>({1, 2, 3, 4, 5, 6}, 2);
        all.matrices = heap.NewArray<Matrix4x4f>({all.matrix});
        // The second element is a null reference, which puts a missing object inside an array;
        // nodes below does the same for a nested class.
        all.targets = heap.NewArray<void*>({heap.NewEngineObject(44), nullptr});
        all.styles = heap.NewArray<void*>({heap.NewBoxed(style)});
        all.curves = heap.NewArray<void*>({heap.NewBoxed(curve), heap.NewBoxed(AnimationCurve())});
        all.points = heap.NewArray<Point>({{1, 1.5f}, {2, 2.5f}});
        Node* first = heap.New<Node>();
        first->value = 11;
        all.nodes = heap.NewArray<void*>({first, nullptr});
        // Four slots with a size of 3: the trailing 0 is spare capacity and not an element of the
        // list.
        all.list = heap.NewList<int32_t>({4, 5, 6, 0}, 3);
        // The copy is shallow: its pointers still lead into the fixture's heap.
        return all;
    }

    // Declared first and so destroyed last, after the classes whose factory refers to it.
    Heap heap;
    CommonClasses common;
    Class intEnum = Class::Enum("Mode", kScriptingTypeInt32, "System.Int32", 4);
    Class byteEnum = Class::Enum("Flags", kScriptingTypeUInt8, "System.Byte", 1);
    Class node{"Node", kScriptClassOther, false};
    // The size is that of the fields alone, 8 bytes, without a header.
    Class point{"Point", kScriptClassOther, true, sizeof(Point)};
    Class script{"AllTypes", kScriptClassOther, false};
};
} // namespace fake_script
