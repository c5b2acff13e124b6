/*
 * Numbers the declared messages and records which class handles which of them. Per-class handler
 * tables are completed through InheritFrom and handed to BuildSupportMatrix, which turns each pair
 * of class and message into one bit that answers support queries. NumberMessages has to run first,
 * because message IDs index the handler arrays, the message copies and the matrix rows.
 * TableSupports decides each bit, both when the matrix is built and when SetMessageSupported
 * switches one back on.
 */
#include "Runtime/Core/Objects/Messages/MessageHandler.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
struct MessageNameLess
{
    // Byte-wise: upper case sorts before lower case, a proper prefix first.
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Null is a valid value here: two nulls match and null differs from any text, so strcmp is not
// reached with a null pointer.
bool SameText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

void ReportConflicts(const MessageIdentifier& first, const MessageIdentifier& later)
{
    if (first.parameterType != later.parameterType ||
        !SameText(first.scriptParameterName, later.scriptParameterName))
    {
        ErrorString(
            core::string("There are conflicting definitions of the message: ") + first.name +
            ". The parameter of one message has to be the same across all definitions of that message.");
    }
    if (first.options != later.options)
        ErrorString(core::string("There are conflicting options of the message: ") + first.name);
}
} // namespace

bool MessageHandlerTable::Supports(const MessageIdentifier& message) const
{
    if (GetHandler(message.messageID) != nullptr)
        return true;
    return m_DefaultHandler != nullptr && (message.options & MessageIdentifier::kSendToScripts) != 0;
}

bool MessageHandlerTable::CanHandle(Object* receiver, const MessageIdentifier& message) const
{
    if (GetHandler(message.messageID) != nullptr)
        return true;
    if (m_DefaultHandler == nullptr || (message.options & MessageIdentifier::kSendToScripts) == 0)
        return false;
    // The query gets data of type 0, as no message is being sent. Without a query the answer is
    // false, even where Supports is true.
    MessageData empty;
    return m_CanHandle != nullptr && m_CanHandle(receiver, message.messageID, empty);
}

void MessageHandlerTable::SetHandler(int32_t messageID, MessageCallback handler, int32_t parameterType)
{
    VexelAssert(messageID >= 0);
    if (messageID < 0)
        return;
    const uint32_t index = static_cast<uint32_t>(messageID);
    if (m_Handlers.size() <= index)
    {
        // Both arrays grow together, so an index valid in one is valid in the other. ID 5 on an
        // empty table makes six slots; 0 to 4 hold null handlers that InheritFrom can still fill.
        m_Handlers.resize_initialized(index + 1, nullptr);
        m_ParameterTypes.resize_initialized(index + 1, 0);
    }
    m_Handlers[index] = handler;
    m_ParameterTypes[index] = parameterType;
}

void MessageHandlerTable::SetDefaultHandler(MessageCallback handler, CanHandleMessageCallback canHandle)
{
    m_DefaultHandler = handler;
    m_CanHandle = canHandle;
}

void MessageHandlerTable::InheritFrom(const MessageHandlerTable& base)
{
    if (m_Handlers.size() < base.m_Handlers.size())
    {
        m_Handlers.resize_initialized(base.m_Handlers.size(), nullptr);
        m_ParameterTypes.resize_initialized(base.m_Handlers.size(), 0);
    }
    for (uint32_t i = 0; i < base.m_Handlers.size(); ++i)
    {
        // A slot the class filled itself stays, so calling this for the nearest base first lets
        // the nearest override win.
        if (m_Handlers[i] == nullptr && base.m_Handlers[i] != nullptr)
        {
            m_Handlers[i] = base.m_Handlers[i];
            m_ParameterTypes[i] = base.m_ParameterTypes[i];
        }
    }
    if (m_DefaultHandler == nullptr)
    {
        m_DefaultHandler = base.m_DefaultHandler;
        m_CanHandle = base.m_CanHandle;
    }
}

// The result 0 covers three cases: an ID out of range, a slot without a handler, and a handler
// registered without a parameter. TableSupports therefore checks GetHandler as well.
int32_t MessageHandlerTable::GetParameterType(int32_t messageID) const
{
    if (messageID < 0 || static_cast<uint32_t>(messageID) >= m_ParameterTypes.size())
        return 0;
    return m_ParameterTypes[messageID];
}

void MessageHandler::NumberMessages()
{
    core::map<const char*, MessageIdentifier*, kMemTempAlloc, MessageNameLess> byName;
    for (const MessageIdentifierNode* node = GetMessageIdentifierList(); node != nullptr; node = node->next)
    {
        MessageIdentifier& identifier = *node->identifier;
        if ((identifier.options & MessageIdentifier::kDontNumber) != 0)
            continue;
        // insert leaves an existing entry alone, so the first declaration keeps the name and a
        // repeated one is only compared with it.
        const auto inserted = byName.insert(std::make_pair(identifier.name, &identifier));
        if (!inserted.second)
            ReportConflicts(*inserted.first->second, identifier);
    }

    m_Messages.clear();
    m_Messages.reserve(static_cast<uint32_t>(byName.size()));
    for (const auto& entry : byName)
    {
        // The ID is written before the copy is made, so the entry in m_Messages carries its own
        // index as messageID.
        entry.second->messageID = static_cast<int32_t>(m_Messages.size());
        m_Messages.push_back(*entry.second);
    }

    // Later declarations of a name take the ID of its first declaration.
    for (const MessageIdentifierNode* node = GetMessageIdentifierList(); node != nullptr; node = node->next)
    {
        MessageIdentifier& identifier = *node->identifier;
        if ((identifier.options & MessageIdentifier::kDontNumber) == 0)
            identifier.messageID = byName.find(identifier.name)->second->messageID;
    }
}

void MessageHandler::BuildSupportMatrix(dynamic_array<MessageHandlerTable> tables)
{
    m_Tables = std::move(tables);
    const uint32_t classCount = m_Tables.size();
    const uint32_t messageCount = m_Messages.size();
    m_SupportMatrix.clear();
    // Rounds up to whole words: 10 classes and 7 messages need 70 bits, so (70 + 31) / 32 = 3
    // words.
    m_SupportMatrix.resize_initialized((classCount * messageCount + 31) / 32, 0);

    for (uint32_t classID = 0; classID < classCount; ++classID)
    {
        for (uint32_t messageID = 0; messageID < messageCount; ++messageID)
        {
            if (!TableSupports(classID, messageID, true))
                continue;
            // With 10 classes, class 3 and message 5 give bit 53, which is bit 21 of word 1.
            const uint32_t bit = classID + messageID * classCount;
            m_SupportMatrix[bit >> 5] |= 1u << (bit & 31);
        }
    }
}

bool MessageHandler::TableSupports(int32_t classID, int32_t messageID, bool logMismatch) const
{
    const MessageHandlerTable& table = m_Tables[classID];
    const MessageIdentifier& message = m_Messages[messageID];
    if (!table.Supports(message))
        return false;
    const int32_t handlerType = table.GetParameterType(message.messageID);
    // A handler type of 0 fits any message. A handler registered as float (100002) for an int
    // message (100000) is rejected, and the default handler does not step in, since Invoke would
    // still pick the mismatched handler.
    if (table.GetHandler(message.messageID) != nullptr && handlerType != 0 &&
        handlerType != message.parameterType)
    {
        if (logMismatch)
            ErrorString(Format("The message: %s in the class with classID: %d uses a parameter type that is "
                               "different from the message's parameter type: %d != %d.",
                               message.name, classID, handlerType, message.parameterType));
        return false;
    }
    return true;
}

void MessageHandler::SetMessageSupported(int32_t classID, int32_t messageID, bool supported)
{
    if (classID < 0 || classID >= GetClassCount() || !IsNumbered(messageID))
        return;
    const uint32_t bit = static_cast<uint32_t>(classID) + static_cast<uint32_t>(messageID) * m_Tables.size();
    // Enabling asks the table again, so no bit is set for a class whose handler is absent or of
    // the wrong type; the else branch then keeps it clear. Logging is off because
    // BuildSupportMatrix has already reported the mismatch.
    if (supported && TableSupports(classID, messageID, false))
        m_SupportMatrix[bit >> 5] |= 1u << (bit & 31);
    else
        m_SupportMatrix[bit >> 5] &= ~(1u << (bit & 31));
}

bool MessageHandler::CanHandleMessage(Object* receiver, int32_t classID, int32_t messageID) const
{
    if (classID < 0 || classID >= GetClassCount() || !IsNumbered(messageID))
        return false;
    // Asks the table, not the matrix, so a bit switched off by SetMessageSupported does not change
    // this answer.
    return m_Tables[classID].CanHandle(receiver, m_Messages[messageID]);
}

const char* MessageHandler::GetMessageName(int32_t messageID) const
{
    return IsNumbered(messageID) ? m_Messages[messageID].name : "";
}

int32_t MessageHandler::GetMessageParameterType(int32_t messageID) const
{
    return IsNumbered(messageID) ? m_Messages[messageID].parameterType : 0;
}

const MessageIdentifier* MessageHandler::GetMessageIdentifier(int32_t messageID) const
{
    return IsNumbered(messageID) ? &m_Messages[messageID] : nullptr;
}
