/*
 * Collects the message handlers of each class during start-up and hands them to the message
 * handler. CreateMessageHandler numbers the messages, the register functions then fill one table
 * per class ID, and BuildMessageHandlerTables adds inherited handlers and moves the tables into
 * g_MessageHandler. That order is required: a registration needs a numbered message, and one made
 * after the build does not reach the built matrix.
 */
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"

// Main thread, start-up and shutdown.
MessageHandler* g_MessageHandler = nullptr;

namespace
{
dynamic_array<MessageHandlerTable>* g_RegistrationTables = nullptr;
int32_t g_HighestComponentClassID = -1;

MessageHandlerTable* PrepareTableOfClass(int32_t classID)
{
    VexelAssert(g_RegistrationTables != nullptr && IsValidClassID(classID));
    if (g_RegistrationTables == nullptr || !IsValidClassID(classID))
        return nullptr;
    // Makes room up to the highest component class at once, so later components need no growth:
    // class 4 with a highest ID of 200 gives 201 tables. The returned pointer holds only until the
    // tables grow again.
    const uint32_t size = static_cast<uint32_t>(std::max(classID, GetHighestComponentClassID()) + 1);
    if (g_RegistrationTables->size() < size)
        g_RegistrationTables->resize_initialized(size);
    return &(*g_RegistrationTables)[classID];
}

int32_t HighestRegisteredClassID()
{
    for (int32_t classID = kClassIDCount - 1; classID >= 0; --classID)
    {
        if (FindClassRecord(classID) != nullptr)
            return classID;
    }
    return -1;
}
} // namespace

void CreateMessageHandler()
{
    VexelAssert(g_MessageHandler == nullptr);
    if (g_MessageHandler != nullptr)
        return;
    g_MessageHandler = VEXEL_NEW(MessageHandler, kMemNewDelete);
    g_RegistrationTables = VEXEL_NEW(dynamic_array<MessageHandlerTable>, kMemNewDelete, kMemNewDelete);
    g_MessageHandler->NumberMessages();
}

void DestroyMessageHandler()
{
    VEXEL_DELETE(g_RegistrationTables, kMemNewDelete);
    g_RegistrationTables = nullptr;
    VEXEL_DELETE(g_MessageHandler, kMemNewDelete);
    g_MessageHandler = nullptr;
}

// Has no classes and no messages, so support queries answer false and InvokeMessage does nothing.
const MessageHandler& GetEmptyMessageHandler()
{
    static const MessageHandler s_EmptyHandler;
    return s_EmptyHandler;
}

void RegisterMessageCallback(int32_t classID, const MessageIdentifier& message, MessageCallback handler,
                             int32_t parameterType)
{
    VexelAssert(message.messageID >= 0);
    if (message.messageID < 0)
        return;
    if (MessageHandlerTable* table = PrepareTableOfClass(classID))
        table->SetHandler(message.messageID, handler, parameterType);
}

void RegisterAllMessagesCallback(int32_t classID, MessageCallback handler, CanHandleMessageCallback canHandle)
{
    if (MessageHandlerTable* table = PrepareTableOfClass(classID))
        table->SetDefaultHandler(handler, canHandle);
}

void BuildMessageHandlerTables()
{
    VexelAssert(g_MessageHandler != nullptr);
    if (g_MessageHandler == nullptr)
        return;
    dynamic_array<MessageHandlerTable>& tables = *g_RegistrationTables;
    // Gives registered classes without handlers of their own a table too, so they can inherit.
    // With no class registered, one table remains.
    tables.resize_initialized(static_cast<uint32_t>(std::max(HighestRegisteredClassID() + 1, 1)));
    for (uint32_t classID = 0; classID < tables.size(); ++classID)
    {
        const ClassRecord* record = FindClassRecord(static_cast<int32_t>(classID));
        if (record == nullptr)
            continue;
        // Walks from the nearest base upwards, because InheritFrom fills just the empty slots and
        // the nearest handler has to win. The walk stops at Object, so handlers registered on it
        // are not passed down.
        for (const ClassRecord* base = record->base; base != nullptr && base->classID != ClassID::Object;
             base = base->base)
        {
            tables[classID].InheritFrom(tables[base->classID]);
        }
    }
    g_MessageHandler->BuildSupportMatrix(std::move(tables));
    tables.clear();
}

int32_t GetHighestComponentClassID()
{
    if (g_HighestComponentClassID >= 0)
        return g_HighestComponentClassID;
    // The class tables are not built yet when nothing derives from Component, not even
    // Component itself: answer without caching.
    dynamic_array<int32_t> components(kMemTempAlloc);
    FindAllDerivedClasses(ClassID::Component, components, false);
    if (components.empty())
        return -1;
    // Takes the last entry as the highest, which relies on the IDs being listed in ascending
    // order.
    g_HighestComponentClassID = components.back();
    return g_HighestComponentClassID;
}
