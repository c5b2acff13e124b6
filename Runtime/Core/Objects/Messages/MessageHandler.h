#pragma once

// Who handles which message. Each class has a MessageHandlerTable of handlers indexed by
// message ID (plus an optional default handler that receives any message with option
// kSendToScripts); the process-wide MessageHandler keeps the numbered messages and a
// class x message bit matrix, so whether a class supports a message is one bit test.
// Built on the main thread at start-up; afterwards only SetMessageSupported changes it.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"

class Object;
class ScriptingObject;

// The data a message carries.
struct MessageData
{
    // The parameter type code of the value carried, 0 for none.
    int32_t type = 0;
    // Pointer-sized: it holds the address of the object or record a message carries.
    union
    {
        int32_t intValue;
        bool boolValue;
        float floatValue;
        void* pointer = nullptr;
    } value;
    // Only with type kMessageParameterScriptObject.
    ScriptingObject* scriptObject = nullptr;
};

using MessageCallback = void (*)(Object* receiver, int32_t messageID, MessageData& data);
using CanHandleMessageCallback = bool (*)(Object* receiver, int32_t messageID, MessageData& data);

class MessageHandlerTable
{
public:
    // The class's handler for the ID, else its default handler. Callers invoke only
    // supported messages.
    void Invoke(Object* receiver, int32_t messageID, MessageData& data) const
    {
        if (MessageCallback handler = GetHandler(messageID))
            handler(receiver, messageID, data);
        else if (m_DefaultHandler != nullptr)
            m_DefaultHandler(receiver, messageID, data);
    }
    // A handler at the message's ID; else a default handler and option kSendToScripts.
    bool Supports(const MessageIdentifier& message) const;
    // As Supports, but a default handler answers through its can-handle query.
    bool CanHandle(Object* receiver, const MessageIdentifier& message) const;
    void SetHandler(int32_t messageID, MessageCallback handler, int32_t parameterType);
    void SetDefaultHandler(MessageCallback handler, CanHandleMessageCallback canHandle);
    // Takes the base's handler (and its parameter type) wherever this table has none, and
    // the base's default handler with its can-handle query when this table has none.
    void InheritFrom(const MessageHandlerTable& base);

    MessageCallback GetHandler(int32_t messageID) const
    {
        if (messageID < 0 || static_cast<uint32_t>(messageID) >= m_Handlers.size())
            return nullptr;
        return m_Handlers[messageID];
    }
    int32_t GetParameterType(int32_t messageID) const;
    MessageCallback GetDefaultHandler() const { return m_DefaultHandler; }

private:
    dynamic_array<MessageCallback> m_Handlers{kMemDynamicArray};
    dynamic_array<int32_t> m_ParameterTypes{kMemDynamicArray};
    MessageCallback m_DefaultHandler = nullptr;
    CanHandleMessageCallback m_CanHandle = nullptr;
};

class MessageHandler
{
public:
    // Numbers the declared messages in byte-wise name order (unnumbered ones keep -1) and
    // writes each ID into its identifier. Conflicting declarations are logged; the first
    // declaration of a name wins.
    void NumberMessages();
    // Keeps the tables and fills the support matrix from them. A handler registered with
    // a parameter type other than the message's is logged and not entered.
    void BuildSupportMatrix(dynamic_array<MessageHandlerTable> tables);

    // Switches a class's bit of a message off, or back on when its handler table handles the
    // message; IDs outside the matrix are ignored. Main thread, between sends: the 3D and 2D
    // physics keep their colliders deaf to the transform changes they make themselves.
    void SetMessageSupported(int32_t classID, int32_t messageID, bool supported);

    // The matrix bit; false for class or message IDs outside the matrix.
    bool SupportsMessage(int32_t classID, int32_t messageID) const
    {
        return IsNumbered(messageID) && SupportsNumberedMessage(classID, messageID);
    }
    bool CanHandleMessage(Object* receiver, int32_t classID, int32_t messageID) const;
    void InvokeMessage(Object* receiver, int32_t classID, int32_t messageID, MessageData& data) const
    {
        if (classID < 0 || classID >= GetClassCount() || !IsNumbered(messageID))
            return;
        InvokeSupportedMessage(receiver, classID, messageID, data);
    }

    // For loops that send one message to many classes: the message is tested once, each
    // class then costs one compare and the bit of the message's row.
    bool IsMessageNumbered(int32_t messageID) const { return IsNumbered(messageID); }
    class SupportRow
    {
    public:
        // SupportsMessage of the row's message.
        bool Supports(int32_t classID) const
        {
            if (static_cast<uint32_t>(classID) >= m_ClassCount)
                return false;
            const uint32_t bit = m_FirstBit + static_cast<uint32_t>(classID);
            return (m_Words[bit >> 5] >> (bit & 31)) & 1u;
        }

    private:
        friend class MessageHandler;
        const uint32_t* m_Words = nullptr;
        uint32_t m_ClassCount = 0;
        uint32_t m_FirstBit = 0;
    };
    // The row of a numbered message. The matrix is read-only once built, so the row holds
    // across the handlers a loop invokes.
    SupportRow GetSupportRow(int32_t messageID) const
    {
        SupportRow row;
        row.m_Words = m_SupportMatrix.data();
        row.m_ClassCount = static_cast<uint32_t>(m_Tables.size());
        row.m_FirstBit = static_cast<uint32_t>(messageID) * row.m_ClassCount;
        return row;
    }
    // SupportsMessage for a numbered message.
    bool SupportsNumberedMessage(int32_t classID, int32_t messageID) const
    {
        return GetSupportRow(messageID).Supports(classID);
    }
    // InvokeMessage for a class that supports the message.
    void InvokeSupportedMessage(Object* receiver, int32_t classID, int32_t messageID, MessageData& data) const
    {
        m_Tables[classID].Invoke(receiver, messageID, data);
    }

    int32_t GetMessageCount() const { return static_cast<int32_t>(m_Messages.size()); }
    int32_t GetClassCount() const { return static_cast<int32_t>(m_Tables.size()); }
    // "" and 0 for IDs that are not numbered.
    const char* GetMessageName(int32_t messageID) const;
    int32_t GetMessageParameterType(int32_t messageID) const;
    // The handler's copy of the numbered message; null for IDs that are not numbered.
    const MessageIdentifier* GetMessageIdentifier(int32_t messageID) const;

private:
    bool IsNumbered(int32_t messageID) const { return messageID >= 0 && messageID < GetMessageCount(); }
    // Whether the class's table handles the message with a matching parameter type.
    bool TableSupports(int32_t classID, int32_t messageID, bool logMismatch) const;

    // Bit (class ID + message ID x class count) is set when the class supports the message.
    dynamic_array<uint32_t> m_SupportMatrix{kMemDynamicArray};
    dynamic_array<MessageHandlerTable> m_Tables{kMemDynamicArray};
    dynamic_array<MessageIdentifier> m_Messages{kMemDynamicArray};
};
