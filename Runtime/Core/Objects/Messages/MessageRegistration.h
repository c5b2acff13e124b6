#pragma once

// Registering message handlers per class and building the handler tables and support
// matrix from them. Start-up order: CreateMessageHandler (after the class tables, before
// the classes' init callbacks, in which classes register their handlers), then, once every
// handler is registered, BuildMessageHandlerTables (graphics start-up). Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Messages/MessageHandler.h"

// Allocates the message handler and the registration table and numbers the messages.
void CreateMessageHandler();
// Frees both; run by the game-object class's cleanup callback.
void DestroyMessageHandler();
// The started handler; null before CreateMessageHandler and after DestroyMessageHandler, which
// alone write it (main thread, start-up and shutdown).
extern MessageHandler* g_MessageHandler;
// The handler that supports nothing.
const MessageHandler& GetEmptyMessageHandler();
// The message handler; before CreateMessageHandler an empty one that supports nothing. Inline:
// every message send asks.
inline const MessageHandler& GetMessageHandler()
{
    return g_MessageHandler != nullptr ? *g_MessageHandler : GetEmptyMessageHandler();
}

// Stores the class's handler for the message and the parameter type it expects (0: not
// checked). The message must be numbered.
void RegisterMessageCallback(int32_t classID, const MessageIdentifier& message, MessageCallback handler,
                             int32_t parameterType);
// Stores the class's default handler, which receives any message with option
// kSendToScripts, with its can-handle query.
void RegisterAllMessagesCallback(int32_t classID, MessageCallback handler,
                                 CanHandleMessageCallback canHandle);
// Lets every registered class inherit its ancestors' handlers (nearest first, Object
// excluded), builds the support matrix and empties the registration table.
void BuildMessageHandlerTables();
// The highest class ID among the classes derived from Component, abstract ones included;
// computed once the class tables exist and then cached.
int32_t GetHighestComponentClassID();
