/*
 * Streams the shared fields in two pieces so that a concrete class can put its own between them,
 * as SpringJoint does. The order of the calls is the order in the stream.
 */
#pragma once

// The joints' common serialized head and tail, for the concrete classes' transfer routines.

#include "Runtime/Physics/Joints/Joint.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/VectorTransfer.h"

template <class TransferFunction> void Joint::TransferHead(TransferFunction& transfer, HeadFields fields)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaSimpleEditor);
    if (fields == kHeadConnectedBodyOnly)
        return;
    constexpr TransferMetaFlags kVectorFlags = kMetaSimpleEditor | kMetaCompactStyle;
    transfer.Transfer(m_Anchor, "m_Anchor", kVectorFlags);
    // With kHeadWithoutAxis the axis is not streamed, so reading leaves m_Axis at its present
    // value.
    if (fields == kHeadAll)
        transfer.Transfer(m_Axis, "m_Axis", kVectorFlags);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", kMetaSimpleEditor);
    // Pads the stream after the single bool, so the vector that follows starts aligned.
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kVectorFlags);
}

template <class TransferFunction> void Joint::TransferTail(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce", 0);
    transfer.Transfer(m_BreakTorque, "m_BreakTorque", 0);
    transfer.Transfer(m_EnableCollision, "m_EnableCollision", 0);
}
