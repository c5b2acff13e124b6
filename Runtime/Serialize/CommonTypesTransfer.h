#pragma once

// How the common engine value types are named in type trees and laid out in streams. Every
// float is 4 bytes; byte-sized fields are followed by the 4-byte alignment point where the
// layout says "align".
//
//   Vector2f, Vector3f        x, y (, z)
//   Vector4f, Quaternionf     x, y, z, w
//   ColorRGBA (float)         r, g, b, a; the node itself is marked kMetaCompactStyle
//   ColorRGBA (32-bit)        rgba ("unsigned int")
//   Rectf (version 2)         x, y, width, height
//   AABB                      m_Center, m_Extent ("Vector3f")
//   Matrix4x4f                e00 e01 e02 e03 e10 ... e33: row by row, eRC = row R, column C
//   Keyframe                  time, value, inSlope, outSlope
//   AnimationCurve (v2)       m_Curve ("vector" of "Keyframe"), m_PreInfinity, m_PostInfinity
//   Gradient                  key0..key7 (32-bit "ColorRGBA"), ctime0..7, atime0..7 ("UInt16"),
//                             m_NumColorKeys, m_NumAlphaKeys ("UInt8"), align
//   BitField (version 2)      m_Bits ("unsigned int", metaflags 0x400001)
//   RectOffset                m_Left, m_Right, m_Top, m_Bottom ("int")
//   GUIStyleState             m_Background ("PPtr<Texture2D>"), m_TextColor ("ColorRGBA")
//   GUIStyle                  see its Transfer below: the name, the eight states, the four
//                             offsets, the font and the text settings, in table order

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Serialize/CommonTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

class BinaryWriteTransfer;

// The traits of a value type with a fixed set of fields; Fields names them in order.
#define VEXEL_VALUE_SERIALIZE_TRAITS(Type, typeName, byteSize)                                               \
    template <> struct SerializeTraits<Type>                                                                 \
    {                                                                                                        \
        static const char* GetTypeString() { return typeName; }                                              \
        static constexpr size_t kMinimumByteSize = byteSize;                                                 \
        template <class TransferFunction> static void Transfer(Type& data, TransferFunction& transfer);      \
    };                                                                                                       \
    template <class TransferFunction>                                                                        \
    void SerializeTraits<Type>::Transfer(Type& data, TransferFunction& transfer)

VEXEL_VALUE_SERIALIZE_TRAITS(Vector2f, "Vector2f", 8)
{
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
}

VEXEL_VALUE_SERIALIZE_TRAITS(Vector3f, "Vector3f", 12)
{
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.z, "z");
}

VEXEL_VALUE_SERIALIZE_TRAITS(Vector4f, "Vector4f", 16)
{
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.z, "z");
    transfer.Transfer(data.w, "w");
}

VEXEL_VALUE_SERIALIZE_TRAITS(Quaternionf, "Quaternionf", 16)
{
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.z, "z");
    transfer.Transfer(data.w, "w");
}

VEXEL_VALUE_SERIALIZE_TRAITS(ColorRGBAf, "ColorRGBA", 16)
{
    transfer.AddMetaFlag(kMetaCompactStyle);
    transfer.Transfer(data.r, "r");
    transfer.Transfer(data.g, "g");
    transfer.Transfer(data.b, "b");
    transfer.Transfer(data.a, "a");
}

VEXEL_VALUE_SERIALIZE_TRAITS(ColorRGBA32, "ColorRGBA", 4)
{
    transfer.Transfer(data.rgba, "rgba");
}

VEXEL_VALUE_SERIALIZE_TRAITS(Rectf, "Rectf", 16)
{
    transfer.SetVersion(2);
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.width, "width");
    transfer.Transfer(data.height, "height");
}

VEXEL_VALUE_SERIALIZE_TRAITS(AABB, "AABB", 24)
{
    transfer.Transfer(data.m_Center, "m_Center");
    transfer.Transfer(data.m_Extent, "m_Extent");
}

VEXEL_VALUE_SERIALIZE_TRAITS(Matrix4x4f, "Matrix4x4f", 64)
{
    static constexpr const char* kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
    }
}

VEXEL_VALUE_SERIALIZE_TRAITS(Keyframe, "Keyframe", 16)
{
    transfer.Transfer(data.time, "time");
    transfer.Transfer(data.value, "value");
    transfer.Transfer(data.inSlope, "inSlope");
    transfer.Transfer(data.outSlope, "outSlope");
}

VEXEL_VALUE_SERIALIZE_TRAITS(AnimationCurve, "AnimationCurve", 12)
{
    transfer.SetVersion(2);
    transfer.Transfer(data.GetKeys(), "m_Curve");
    int32_t preInfinity = data.GetPreInfinity();
    int32_t postInfinity = data.GetPostInfinity();
    transfer.Transfer(preInfinity, "m_PreInfinity");
    transfer.Transfer(postInfinity, "m_PostInfinity");
    if constexpr (TransferFunction::IsReading())
    {
        data.SetPreInfinity(preInfinity);
        data.SetPostInfinity(postInfinity);
        data.ResetCaches();
    }
}

VEXEL_VALUE_SERIALIZE_TRAITS(Gradient, "Gradient", 4 * 8 + 2 * 8 + 2 * 8 + 4)
{
    static constexpr const char* kKeyNames[8] = {"key0", "key1", "key2", "key3",
                                                 "key4", "key5", "key6", "key7"};
    static constexpr const char* kColorTimeNames[8] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                       "ctime4", "ctime5", "ctime6", "ctime7"};
    static constexpr const char* kAlphaTimeNames[8] = {"atime0", "atime1", "atime2", "atime3",
                                                       "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < Gradient::kKeyCount; ++i)
        transfer.Transfer(data.keys[i], kKeyNames[i]);
    for (int i = 0; i < Gradient::kKeyCount; ++i)
        transfer.Transfer(data.colorTimes[i], kColorTimeNames[i]);
    for (int i = 0; i < Gradient::kKeyCount; ++i)
        transfer.Transfer(data.alphaTimes[i], kAlphaTimeNames[i]);
    transfer.Transfer(data.numColorKeys, "m_NumColorKeys");
    transfer.Transfer(data.numAlphaKeys, "m_NumAlphaKeys");
    transfer.Align();
}

VEXEL_VALUE_SERIALIZE_TRAITS(BitField, "BitField", 4)
{
    transfer.SetVersion(2);
    transfer.Transfer(data.bits, "m_Bits", 0x400001);
}

VEXEL_VALUE_SERIALIZE_TRAITS(RectOffset, "RectOffset", 16)
{
    transfer.Transfer(data.left, "m_Left");
    transfer.Transfer(data.right, "m_Right");
    transfer.Transfer(data.top, "m_Top");
    transfer.Transfer(data.bottom, "m_Bottom");
}

// A reference held as an instance ID, under the type name the layout gives it.
template <class TransferFunction>
void TransferInstanceIDReference(int32_t& instanceID, const char* name, const char* typeName,
                                 TransferFunction& transfer)
{
    PPtr<Object> reference(instanceID);
    transfer.TransferWithTypeString(reference, name, typeName, kNoMetaFlags);
    instanceID = reference.GetInstanceID();
}

VEXEL_VALUE_SERIALIZE_TRAITS(GUIStyleState, "GUIStyleState", 24)
{
    TransferInstanceIDReference(data.background, "m_Background", "PPtr<Texture2D>", transfer);
    transfer.Transfer(data.textColor, "m_TextColor");
}

VEXEL_VALUE_SERIALIZE_TRAITS(GUIStyle, "GUIStyle", 4 + 8 * 24 + 4 * 16 + 8 + 12 + 4 + 8 + 8 + 8 + 4)
{
    transfer.Transfer(data.name, "m_Name");
    transfer.Transfer(data.normal, "m_Normal");
    transfer.Transfer(data.hover, "m_Hover");
    transfer.Transfer(data.active, "m_Active");
    transfer.Transfer(data.focused, "m_Focused");
    transfer.Transfer(data.onNormal, "m_OnNormal");
    transfer.Transfer(data.onHover, "m_OnHover");
    transfer.Transfer(data.onActive, "m_OnActive");
    transfer.Transfer(data.onFocused, "m_OnFocused");
    transfer.Transfer(data.border, "m_Border");
    transfer.Transfer(data.margin, "m_Margin");
    transfer.Transfer(data.padding, "m_Padding");
    transfer.Transfer(data.overflow, "m_Overflow");
    TransferInstanceIDReference(data.font, "m_Font", "PPtr<Font>", transfer);
    transfer.Transfer(data.fontSize, "m_FontSize");
    transfer.Transfer(data.fontStyle, "m_FontStyle");
    transfer.Transfer(data.alignment, "m_Alignment");
    transfer.Transfer(data.wordWrap, "m_WordWrap");
    transfer.Transfer(data.richText, "m_RichText");
    transfer.Align();
    transfer.Transfer(data.textClipping, "m_TextClipping");
    transfer.Transfer(data.imagePosition, "m_ImagePosition");
    transfer.Transfer(data.contentOffset, "m_ContentOffset");
    transfer.Transfer(data.fixedWidth, "m_FixedWidth");
    transfer.Transfer(data.fixedHeight, "m_FixedHeight");
    transfer.Transfer(data.stretchWidth, "m_StretchWidth");
    transfer.Transfer(data.stretchHeight, "m_StretchHeight");
    transfer.Align();
}

#undef VEXEL_VALUE_SERIALIZE_TRAITS

// The writers the script bridge's write commands call for fields of these types.
void RectOffsetTransferWrite(RectOffset& offset, BinaryWriteTransfer& transfer);
void GUIStyleTransferWrite(GUIStyle& style, BinaryWriteTransfer& transfer);
void Matrix4x4TransferWrite(Matrix4x4f& matrix, BinaryWriteTransfer& transfer);
