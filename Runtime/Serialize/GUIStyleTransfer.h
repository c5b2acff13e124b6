#pragma once

// How the GUI style records are named in type trees and laid out in streams:
//
//   RectOffset     m_Left, m_Right, m_Top, m_Bottom ("int")
//   GUIStyleState  m_Background ("PPtr<Texture2D>"), m_TextColor ("ColorRGBA")
//   GUIStyle       see its Transfer below: the name, the eight states, the four offsets,
//                  the font and the text settings, in table order
//
// The references are held as instance IDs and moved as the object references of their
// type names.

#include <cstdint>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/VectorTransfer.h"

class BinaryWriteTransfer;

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
    transfer.Transfer(data.contentOffset, "m_ContentOffset", kMetaCompactStyle);
    transfer.Transfer(data.fixedWidth, "m_FixedWidth");
    transfer.Transfer(data.fixedHeight, "m_FixedHeight");
    transfer.Transfer(data.stretchWidth, "m_StretchWidth");
    transfer.Transfer(data.stretchHeight, "m_StretchHeight");
    transfer.Align();
}

// The writers the script bridge's write commands call for fields of these types.
void RectOffsetTransferWrite(RectOffset& offset, BinaryWriteTransfer& transfer);
void GUIStyleTransferWrite(GUIStyle& style, BinaryWriteTransfer& transfer);
