#pragma once

// Engine messages: named events the engine sends to objects. Each is declared once as a
// static MessageIdentifier, which appends itself to the process-wide list of declared
// messages; at start-up MessageHandler::NumberMessages numbers them in the byte-wise order
// of their names.

#include <cstdint>

// What a message carries: nothing, an object of a class (its class ID), or a value.
enum MessageParameterType : int32_t
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    // A managed object made for the call.
    kMessageParameterScriptObject = 100003,
    kMessageParameterCollision = 100004,
    // Three floats: a velocity.
    kMessageParameterVector3 = 100005,
    kMessageParameterRootMotion = 100006,
    kMessageParameterCollision2D = 100007,
};

struct MessageIdentifier
{
    enum Options : int32_t
    {
        kNoOptions = 0,
        // A class's default handler (script behaviours) may receive it.
        kSendToScripts = 1,
        // Not numbered: keeps ID -1 and never enters the support matrix.
        kDontNumber = 2,
        // Not delivered to a script behaviour that is disabled.
        kDontSendToDisabledScripts = 4,
    };

    // Declares the message: ID -1 until numbered. Only for static identifiers, which live
    // as long as the list that points at them; copies made with the copy constructor are
    // not declared again.
    MessageIdentifier(const char* name, int32_t options = kNoOptions,
                      int32_t parameterType = kMessageParameterNone,
                      const char* scriptParameterName = nullptr);
    MessageIdentifier(const MessageIdentifier&) = default;
    MessageIdentifier& operator=(const MessageIdentifier&) = default;

    const char* name;
    // The script-side type the parameter is shown as, or null.
    const char* scriptParameterName;
    int32_t messageID = -1;
    int32_t parameterType;
    int32_t options;
};

// The declared messages in declaration order; nodes are allocated under label Permanent.
struct MessageIdentifierNode
{
    MessageIdentifier* identifier;
    MessageIdentifierNode* next;
};

// The first node, or null when no message is declared.
const MessageIdentifierNode* GetMessageIdentifierList();
// Frees the list; run by engine shutdown.
void DestroyMessageIdentifierList();
