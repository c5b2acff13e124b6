#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Serialize/AABBTransfer.h"
#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/BitFieldTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/GUIStyleTransfer.h"
#include "Runtime/Serialize/GradientTransfer.h"
#include "Runtime/Serialize/Matrix4x4Transfer.h"
#include "Runtime/Serialize/QuaternionTransfer.h"
#include "Runtime/Serialize/RectTransfer.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// A lone script field of type bool: the value byte, then the alignment point.
struct LoneBool
{
    DECLARE_SERIALIZE(LoneBool)
    bool value = true;
};

template <class TransferFunction> void LoneBool::Transfer(TransferFunction& transfer)
{
    TRANSFER(value);
    transfer.Align();
}

// The type tree of one value, kept alive by the caller's holder.
struct Tree
{
    template <class T> explicit Tree(T& value)
    {
        TypeTreeBuilder builder(0, root, &value, static_cast<int32_t>(sizeof(T)));
        builder.Transfer(value, "Base");
    }
    TypeTreeNode root;
};

const TypeTreeNode& Child(const TypeTreeNode& node, size_t index)
{
    return *std::next(node.children.begin(), static_cast<std::ptrdiff_t>(index));
}

std::vector<std::string> ChildNames(const TypeTreeNode& node)
{
    std::vector<std::string> names;
    for (const TypeTreeNode& child : node.children)
        names.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    return names;
}

GUIStyleState State(int32_t background, float shade)
{
    GUIStyleState state;
    state.background = background;
    state.textColor = ColorRGBAf{shade, shade + 1, shade + 2, shade + 3};
    return state;
}

GUIStyle NumberedStyle()
{
    GUIStyle style;
    style.name = "box";
    GUIStyleState* states[] = {&style.normal,   &style.hover,   &style.active,   &style.focused,
                               &style.onNormal, &style.onHover, &style.onActive, &style.onFocused};
    for (int i = 0; i < 8; ++i)
        *states[i] = State(100 + 2 * i, 10.0f * i);
    style.border = RectOffset{1, 2, 3, 4};
    style.margin = RectOffset{5, 6, 7, 8};
    style.padding = RectOffset{9, 10, 11, 12};
    style.overflow = RectOffset{13, 14, 15, 16};
    style.font = 200;
    style.fontSize = 17;
    style.fontStyle = 18;
    style.alignment = 19;
    style.wordWrap = true;
    style.richText = false;
    style.textClipping = 20;
    style.imagePosition = 21;
    style.contentOffset = Vector2f(22.0f, 23.0f);
    style.fixedWidth = 24.0f;
    style.fixedHeight = 25.0f;
    style.stretchWidth = false;
    style.stretchHeight = true;
    return style;
}
} // namespace

TEST(ValueTypeTransfer, ByteLayouts)
{
    LoneBool lone;
    EXPECT_EQ(ExpectedBytes().Byte(1).Align().bytes, WriteToBytes(lone));

    core::vector<uint8_t> threeBytes = {1, 2, 3};
    EXPECT_EQ(ExpectedBytes().Int(3).Byte(1).Byte(2).Byte(3).Align().bytes, WriteToBytes(threeBytes));

    core::vector<core::string> strings = {"ab", "c"};
    EXPECT_EQ(ExpectedBytes().Int(2).Int(2).Text("ab").Align().Int(1).Text("c").Align().bytes,
              WriteToBytes(strings));

    // Stored by columns, written by rows: the second value is row 0, column 1.
    Matrix4x4f matrix;
    ExpectedBytes rows;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            matrix.Get(row, column) = 10.0f * row + column;
            rows.Float(10.0f * row + column);
        }
    }
    const std::vector<uint8_t> matrixBytes = WriteToBytes(matrix);
    EXPECT_EQ(rows.bytes, matrixBytes);
    float second = 0.0f;
    memcpy(&second, matrixBytes.data() + 4, 4);
    EXPECT_EQ(1.0f, second);

    Rectf rect{1, 2, 3, 4};
    EXPECT_EQ(ExpectedBytes().Float(1).Float(2).Float(3).Float(4).bytes, WriteToBytes(rect));
    AABB bounds(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    EXPECT_EQ(ExpectedBytes().Float(1).Float(2).Float(3).Float(4).Float(5).Float(6).bytes,
              WriteToBytes(bounds));
    ColorRGBAf color{0.5f, 0.25f, 1, 0};
    EXPECT_EQ(ExpectedBytes().Float(0.5f).Float(0.25f).Float(1).Float(0).bytes, WriteToBytes(color));
    BitField layers{0x80000001u};
    EXPECT_EQ(ExpectedBytes().Int(int32_t(0x80000001u)).bytes, WriteToBytes(layers));

    Gradient gradient;
    ExpectedBytes expected;
    for (int i = 0; i < 8; ++i)
    {
        gradient.keys[i].rgba = 0x11111111u * i;
        expected.Int(int32_t(0x11111111u * i));
    }
    for (int i = 0; i < 8; ++i)
    {
        gradient.colorTimes[i] = uint16_t(1000 + i);
        expected.Short(uint16_t(1000 + i));
    }
    for (int i = 0; i < 8; ++i)
    {
        gradient.alphaTimes[i] = uint16_t(2000 + i);
        expected.Short(uint16_t(2000 + i));
    }
    gradient.numColorKeys = 3;
    gradient.numAlphaKeys = 2;
    expected.Byte(3).Byte(2).Align();
    EXPECT_EQ(expected.bytes, WriteToBytes(gradient));
    EXPECT_EQ(68u, expected.bytes.size());

    // A stored alpha count of 0 reads back as two alpha keys, the a byte of key0 at both ends.
    std::vector<uint8_t> noAlpha = expected.bytes;
    noAlpha[65] = 0;
    Gradient read;
    EXPECT_EQ(68u, ReadFromBytes(read, noAlpha));
    EXPECT_EQ(2, read.numAlphaKeys);
    EXPECT_EQ(3, read.numColorKeys);
    EXPECT_EQ(0u, read.alphaTimes[0]);
    EXPECT_EQ(65535u, read.alphaTimes[1]);
    EXPECT_EQ((gradient.keys[1].rgba & 0x00FFFFFFu) | (gradient.keys[0].rgba & 0xFF000000u),
              read.keys[1].rgba);
}

TEST(ValueTypeTransfer, GUIStyleIsWrittenInTableOrder)
{
    GUIStyle style = NumberedStyle();
    ExpectedBytes expected;
    expected.Int(3).Text("box").Align();
    for (int i = 0; i < 8; ++i)
    {
        // Without file references the instance ID and 0 are written.
        expected.Int(100 + 2 * i).Int(0);
        expected.Float(10.0f * i).Float(10.0f * i + 1).Float(10.0f * i + 2).Float(10.0f * i + 3);
    }
    for (int i = 1; i <= 16; ++i)
        expected.Int(i);
    expected.Int(200).Int(0).Int(17).Int(18).Int(19).Byte(1).Byte(0).Align();
    expected.Int(20).Int(21).Float(22).Float(23).Float(24).Float(25).Byte(0).Byte(1).Align();
    EXPECT_EQ(expected.bytes, WriteToBytes(style));

    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    GUIStyleTransferWrite(style, transfer);
    transfer.GetCachedWriter().CompleteWriting();
    EXPECT_EQ(expected.bytes, std::vector<uint8_t>(written.begin(), written.end()));

    GUIStyle read;
    EXPECT_EQ(expected.bytes.size(), ReadFromBytes(read, expected.bytes));
    EXPECT_EQ("box", read.name);
    EXPECT_EQ(114, read.onFocused.background);
    EXPECT_EQ(73.0f, read.onFocused.textColor.a);
    EXPECT_EQ(16, read.overflow.bottom);
    EXPECT_EQ(200, read.font);
    EXPECT_TRUE(read.wordWrap);
    EXPECT_FALSE(read.richText);
    EXPECT_EQ(23.0f, read.contentOffset.y);
    EXPECT_TRUE(read.stretchHeight);
}

TEST(ValueTypeTransfer, GUIStyleDefaultsCopyAndTreeFlags)
{
    const GUIStyle fresh;
    for (const GUIStyleState* state : {&fresh.normal, &fresh.hover, &fresh.active, &fresh.focused,
                                       &fresh.onNormal, &fresh.onHover, &fresh.onActive, &fresh.onFocused})
    {
        EXPECT_EQ(0, state->background);
        EXPECT_EQ(0.0f, state->textColor.r);
        EXPECT_EQ(1.0f, state->textColor.a);
    }
    EXPECT_EQ(0, fresh.font);
    EXPECT_TRUE(fresh.richText);
    EXPECT_TRUE(fresh.stretchWidth);
    EXPECT_FALSE(fresh.stretchHeight);

    // A copy equals its source field by field, the never-stored clip offset included.
    GUIStyle source = NumberedStyle();
    source.clipOffset = Vector2f(7.0f, -3.0f);
    GUIStyle copy;
    copy.CopyConstruct(source);
    EXPECT_TRUE(copy == source);
    copy.clipOffset.x = 8.0f;
    EXPECT_FALSE(copy == source);

    // The clip offset is not stored: a round trip keeps the default.
    GUIStyle read;
    ReadFromBytes(read, WriteToBytes(source));
    EXPECT_EQ(Vector2f(0.0f, 0.0f), read.clipOffset);

    const Tree holder(source);
    for (const TypeTreeNode& child : holder.root.children)
    {
        const bool compact = (child.metaFlags & kMetaCompactStyle) != 0;
        EXPECT_EQ(std::string("m_ContentOffset") == child.fieldName.c_str(), compact)
            << child.fieldName.c_str();
    }
}

TEST(ValueTypeTransfer, TypeTreesNameVersionAndMarkTheirFields)
{
    Rectf rect;
    const Tree rectTree(rect);
    EXPECT_EQ(2, rectTree.root.version);
    EXPECT_STREQ("Rectf", rectTree.root.typeName.c_str());
    Vector3f vector;
    EXPECT_EQ(1, Tree(vector).root.version);
    AnimationCurve curve;
    const Tree curveHolder(curve);
    const TypeTreeNode& curveTree = curveHolder.root;
    EXPECT_EQ(2, curveTree.version);
    EXPECT_EQ((std::vector<std::string>{"vector m_Curve", "int m_PreInfinity", "int m_PostInfinity"}),
              ChildNames(curveTree));
    EXPECT_EQ((std::vector<std::string>{"float time", "float value", "float inSlope", "float outSlope"}),
              ChildNames(Child(Child(Child(curveTree, 0), 0), 1)));

    BitField bits;
    const Tree bitsHolder(bits);
    const TypeTreeNode& bitsTree = bitsHolder.root;
    EXPECT_EQ(2, bitsTree.version);
    ASSERT_EQ(1u, bitsTree.children.size());
    EXPECT_STREQ("unsigned int", Child(bitsTree, 0).typeName.c_str());
    EXPECT_EQ(0x400001u, Child(bitsTree, 0).metaFlags);

    ColorRGBAf color;
    EXPECT_EQ(kMetaCompactStyle, Tree(color).root.metaFlags & kMetaCompactStyle);
    EXPECT_STREQ("ColorRGBA", Tree(color).root.typeName.c_str());

    Matrix4x4f matrix;
    const std::vector<std::string> matrixNames = ChildNames(Tree(matrix).root);
    ASSERT_EQ(16u, matrixNames.size());
    EXPECT_EQ("float e01", matrixNames[1]);
    EXPECT_EQ("float e10", matrixNames[4]);

    Gradient gradient;
    const std::vector<std::string> gradientNames = ChildNames(Tree(gradient).root);
    ASSERT_EQ(26u, gradientNames.size());
    EXPECT_STREQ("GradientNEW", Tree(gradient).root.typeName.c_str());
    EXPECT_EQ("ColorRGBA key7", gradientNames[7]);
    EXPECT_EQ("UInt16 ctime0", gradientNames[8]);
    EXPECT_EQ("UInt16 atime7", gradientNames[23]);
    EXPECT_EQ("UInt8 m_NumColorKeys", gradientNames[24]);
    EXPECT_EQ("UInt8 m_NumAlphaKeys", gradientNames[25]);

    GUIStyle style;
    EXPECT_EQ((std::vector<std::string>{"string m_Name",
                                        "GUIStyleState m_Normal",
                                        "GUIStyleState m_Hover",
                                        "GUIStyleState m_Active",
                                        "GUIStyleState m_Focused",
                                        "GUIStyleState m_OnNormal",
                                        "GUIStyleState m_OnHover",
                                        "GUIStyleState m_OnActive",
                                        "GUIStyleState m_OnFocused",
                                        "RectOffset m_Border",
                                        "RectOffset m_Margin",
                                        "RectOffset m_Padding",
                                        "RectOffset m_Overflow",
                                        "PPtr<Font> m_Font",
                                        "int m_FontSize",
                                        "int m_FontStyle",
                                        "int m_Alignment",
                                        "bool m_WordWrap",
                                        "bool m_RichText",
                                        "int m_TextClipping",
                                        "int m_ImagePosition",
                                        "Vector2f m_ContentOffset",
                                        "float m_FixedWidth",
                                        "float m_FixedHeight",
                                        "bool m_StretchWidth",
                                        "bool m_StretchHeight"}),
              ChildNames(Tree(style).root));
    EXPECT_EQ((std::vector<std::string>{"PPtr<Texture2D> m_Background", "ColorRGBA m_TextColor"}),
              ChildNames(Child(Tree(style).root, 1)));
}

TEST(ValueTypeTransfer, AnimationCurveRoundTrips)
{
    AnimationCurve curve;
    curve.GetKeys().push_back(Keyframe(0.0f, 1.0f));
    curve.GetKeys().push_back(Keyframe(2.0f, 3.0f));
    curve.SetPreInfinity(kCurveWrapRepeat);
    curve.SetPostInfinity(kCurveWrapPingPong);
    const std::vector<uint8_t> bytes = WriteToBytes(curve);
    EXPECT_EQ(ExpectedBytes()
                  .Int(2)
                  .Float(0)
                  .Float(1)
                  .Float(0)
                  .Float(0)
                  .Float(2)
                  .Float(3)
                  .Float(0)
                  .Float(0)
                  .Int(kCurveWrapRepeat)
                  .Int(kCurveWrapPingPong)
                  .bytes,
              bytes);
    AnimationCurve read;
    EXPECT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    ASSERT_EQ(2, read.GetKeyCount());
    EXPECT_EQ(3.0f, read.GetKey(1).value);
    EXPECT_EQ(kCurveWrapRepeat, read.GetPreInfinity());
    EXPECT_EQ(kCurveWrapPingPong, read.GetPostInfinity());
}
