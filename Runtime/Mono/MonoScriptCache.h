#pragma once

// The method cache of one script class: its script kind, every instance method by name
// (a derived class's name hides the same name further up), and the event and message
// methods at fixed indexes, each checked once against the signature the engine calls it
// with. One cache per class, shared by reference counting between the class's scripts and
// behaviours and registered with the scripting manager by the hash of the class's key.
// Built on the main thread or on the loading thread; used on the main thread.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Object;
struct ScriptTransferCache;

// Script kinds. Negative kinds cannot be used; their texts come from CheckScriptClass.
enum ScriptKind : int32_t
{
    kScriptKindBehaviour = 0,
    kScriptKindScriptableObject = 1,
    kScriptKindNotInitialized = -1,
    kScriptKindWrongBase = -2,
    kScriptKindDoesNotExist = -3,
    kScriptKindAbstract = -4,
    kScriptKindInterface = -5,
    kScriptKindGeneric = -6,
    kScriptKindMissing = -7,
};

// Indexes of the event methods; engine message handlers follow at
// kScriptMessageMethodBase + message ID.
enum ScriptMethodIndex : int32_t
{
    kScriptUpdate = 0,
    kScriptLateUpdate = 1,
    kScriptFixedUpdate = 2,
    kScriptAwake = 3,
    kScriptStartPlain = 4,
    kScriptMainPlain = 5,
    kScriptOnRenderObject = 6,
    kScriptOnEnable = 7,
    kScriptOnDisable = 8,
    kScriptOnDisableInternal = 9,
    kScriptStart = 10,
    kScriptMain = 11,
    kScriptOnRenderImage = 12,
    kScriptOnDrawGizmos = 13,
    kScriptOnGUI = 14,
    kScriptOnValidate = 15,
    kScriptOnSerializeNetworkView = 16,
    kScriptOnNetworkInstantiate = 17,
    kScriptOnDestroy = 18,
    kScriptOnAudioFilterRead = 19,
    kScriptOnDidApplyAnimationProperties = 20,
    kScriptMessageMethodBase = 21,
};

// The seed of the key hash.
constexpr uint32_t kScriptClassKeySeed = 0xd00dd00d;

struct MonoScriptCache
{
    // Ordered bytewise like strcmp.
    struct NameLess
    {
        bool operator()(const core::string& a, const core::string& b) const { return a.compare(b) < 0; }
    };
    using MethodMap = core::map<core::string, ScriptingMethodPtr, kMemMono, NameLess>;

    std::atomic<int32_t> referenceCount{1};
    ScriptingClassPtr klass = nullptr;
    // Event methods at 0-20, then message handlers; null when absent or refused.
    dynamic_array<ScriptingMethodPtr> methods{kMemDynamicArray};
    MethodMap methodsByName;
    // The methods with the remote-call attribute.
    dynamic_array<ScriptingMethodPtr> rpcMethods{kMemDynamicArray};
    int32_t scriptKind = kScriptKindNotInitialized;
    uint32_t keyHash = 0;
    // The command lists of the class's serialized fields: null until the first transfer of
    // an instance, then installed once (ScriptTransferCache.h) and only read; owned.
    std::atomic<ScriptTransferCache*> transferCache{nullptr};

    // The cache registered for the class, else a new unregistered one with count 1. Never
    // null. context: the object its messages are logged against (may be null).
    static MonoScriptCache* Build(ScriptingClassPtr klass, bool isEditorScript, Object* context);
    // Adds a reference and registers the cache unless the manager holds one for its class.
    static void Retain(MonoScriptCache* cache);
    // Gives a reference back; the last one destroys the cache.
    static void Release(MonoScriptCache* cache);
    static void CheckScriptClass(core::string& text, int32_t scriptKind, const char* className);
    // True when the method's parameters fit the expected classes; otherwise logs and false.
    static bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr klass,
                                      const ScriptingClassPtr* expected, int expectedCount, Object* context);

    ScriptingMethodPtr GetMethod(int32_t index) const
    {
        return index >= 0 && static_cast<size_t>(index) < methods.size() ? methods[index] : nullptr;
    }
    // Null when the class has no instance method of that name.
    ScriptingMethodPtr FindMethodByName(const char* name) const;
    // Whether the method carries the remote-call attribute (answered once, at the build).
    bool IsRPCMethod(ScriptingMethodPtr method) const
    {
        for (ScriptingMethodPtr rpc : rpcMethods)
        {
            if (rpc == method)
                return true;
        }
        return false;
    }
    // Whether the class is the base class or derives from it. The last two answers are
    // kept: component lookups ask it of every behaviour they pass, and each answer from the
    // runtime costs a call into it. Main thread.
    bool IsSubclassOf(ScriptingClassPtr baseClass) const;

private:
    struct SubclassAnswer
    {
        ScriptingClassPtr baseClass = nullptr;
        bool isSubclass = false;
    };
    mutable SubclassAnswer m_SubclassAnswers[2];
    mutable uint8_t m_NextSubclassAnswer = 0;

    static void Destroy(MonoScriptCache* cache);
};

// "<image name>:<namespace>:<class name>", or "ClassNotFound" without a class.
core::string MakeScriptClassKey(ScriptingClassPtr klass);
bool IsValidScriptType(int32_t scriptKind);
inline bool IsScriptableKind(int32_t scriptKind)
{
    return scriptKind == 1 || scriptKind == 2;
}

// The callback that RPC-marked methods are reported to while a cache is built; one slot.
using RPCMethodCallback = void (*)(const char* methodName);
void SetRPCMethodCallback(RPCMethodCallback callback);
