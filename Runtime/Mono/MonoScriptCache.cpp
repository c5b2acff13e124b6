/*
 * Turns a script class into a table of methods that the engine can reach by index instead of by
 * name. Build asks the scripting manager for an existing cache; on a miss it creates one, decides
 * its script kind and, for a usable kind, fills the name map, then the event slots, the message
 * slots and the RPC list. The map comes first because the other steps read it. A method refused by
 * its signature check stays in the map while its slot is null. Build leaves a new cache
 * unregistered; Retain registers it, and Release destroys it when the count reaches zero.
 */
#include "Runtime/Mono/MonoScriptCache.h"

#include <cstring>
#include <iterator>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptTransferCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
RPCMethodCallback g_RPCMethodCallback = nullptr;

constexpr uint32_t kTypeAttributeAbstract = 0x80;

struct EventMethodName
{
    const char* name;
    // Whether an IEnumerator result is refused with a message; checked only for methods
    // that take no parameters.
    enum Coroutine
    {
        kRefused,
        // The slot stays null without a message, because the same name has a second row that takes
        // coroutines.
        kLeftOut,
        kAllowed,
        // Such a row goes through CheckMessageSignature, which looks at the parameters and not at
        // the result.
        kNotChecked
    } coroutine;
};

// The row order must match ScriptMethodIndex, since FillEventMethods uses one index for both the
// row and the slot. Start and Main each have two rows: a plain Start fills slots 4 and 10, while
// one that returns IEnumerator fills only slot 10.
constexpr EventMethodName kEventMethods[kScriptMessageMethodBase] = {
    {"Update", EventMethodName::kRefused},
    {"LateUpdate", EventMethodName::kRefused},
    {"FixedUpdate", EventMethodName::kRefused},
    {"Awake", EventMethodName::kRefused},
    {"Start", EventMethodName::kLeftOut},
    {"Main", EventMethodName::kLeftOut},
    {"OnRenderObject", EventMethodName::kRefused},
    {"OnEnable", EventMethodName::kRefused},
    {"OnDisable", EventMethodName::kRefused},
    {"OnDisableINTERNAL", EventMethodName::kRefused},
    {"Start", EventMethodName::kAllowed},
    {"Main", EventMethodName::kAllowed},
    {"OnRenderImage", EventMethodName::kNotChecked},
    {"OnDrawGizmos", EventMethodName::kRefused},
    {"OnGUI", EventMethodName::kRefused},
    {"OnValidate", EventMethodName::kRefused},
    {"OnSerializeNetworkView", EventMethodName::kNotChecked},
    {"OnNetworkInstantiate", EventMethodName::kNotChecked},
    {"OnDestroy", EventMethodName::kRefused},
    {"OnAudioFilterRead", EventMethodName::kNotChecked},
    {"OnDidApplyAnimationProperties", EventMethodName::kRefused},
};

int32_t ContextID(Object* context)
{
    return context != nullptr ? context->GetInstanceID() : 0;
}

void LogCacheError(const core::string& text, Object* context)
{
    MonoManager* manager = FindMonoManager();
    DebugStringToFile(text, 0, __FILE__, __LINE__, kLogError, ContextID(context),
                      manager != nullptr ? manager->GetInstanceID() : 0);
}

const char* NameOrEmpty(ScriptingClassPtr klass)
{
    return klass != nullptr ? ScriptingClassGetName(klass) : "";
}

bool IsGenericClass(ScriptingClassPtr klass)
{
    // Constructed generic classes have the generic-instance type code; generic definitions
    // carry their arity after a backtick in the name.
    if (mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST)
        return true;
    return strchr(mono_class_get_name(klass), '`') != nullptr;
}

// The order of the tests decides which error text a class gets: an abstract generic class counts
// as abstract, not as generic. The null test has to come first because the later ones hand the
// class to Mono.
int32_t DecideScriptKind(ScriptingClassPtr klass, const CommonScriptingClasses& common)
{
    if (klass == nullptr)
        return kScriptKindMissing;
    // Interfaces carry the abstract flag in their metadata too, so they end here as well.
    if ((mono_class_get_flags(klass) & kTypeAttributeAbstract) != 0)
        return kScriptKindAbstract;
    if (IsGenericClass(klass))
        return kScriptKindGeneric;
    if (common.monoBehaviour == nullptr || !ScriptingClassIsSubclassOf(klass, common.monoBehaviour))
    {
        if (common.scriptableObject != nullptr && ScriptingClassIsSubclassOf(klass, common.scriptableObject))
            return kScriptKindScriptableObject;
        return kScriptKindWrongBase;
    }
    return kScriptKindBehaviour;
}

MonoMethodSignature* Signature(ScriptingMethodPtr method)
{
    return mono_method_signature(method->monoMethod);
}

// The declared class of each parameter, in order.
template <class Function> void ForEachParameterClass(ScriptingMethodPtr method, Function function)
{
    // Mono keeps its position in the iterator: null starts at the first parameter, and a null type
    // ends the walk.
    void* iterator = nullptr;
    while (MonoType* type = mono_signature_get_params(Signature(method), &iterator))
        function(mono_class_from_mono_type(type), mono_type_get_type(type));
}

// The rules by which a one-parameter message handler is accepted.
bool MessageParameterFits(ScriptingClassPtr parameter, int typeCode, const MessageIdentifier& message,
                          const CommonScriptingClasses& common)
{
    const int32_t kind = message.parameterType;
    // A mismatch with the named class is not final; the tests below can still accept the
    // parameter.
    if (message.scriptParameterName != nullptr &&
        parameter == GetMonoManager().GetEngineScriptingClass(message.scriptParameterName, true))
        return true;
    if (parameter == common.systemObject)
        return true;
    // Without the null test, an engine class that was not found would equal a parameter class that
    // is null as well.
    if (kind == kMessageParameterCollision2D && parameter == common.collision2D && parameter != nullptr)
        return true;
    if (kind == kMessageParameterCollision && parameter == common.collision && parameter != nullptr)
        return true;
    // Kinds in this range are engine class IDs. The class that is sent is tested against the
    // declared one, so a handler may declare a base class of what it receives.
    if (kind >= 0 && kind < kClassIDCount)
    {
        const int32_t parameterClassID = ScriptingClassToClassID(parameter);
        if (parameterClassID >= 0 && IsDerivedFromClassID(kind, parameterClassID))
            return true;
    }
    if (kind == kMessageParameterScriptObject)
        return true;
    // The simple types are told apart by Mono's type code and are not widened: a float message
    // accepts a float or System.Object parameter, but not a double.
    if (kind == kMessageParameterBool && typeCode == MONO_TYPE_BOOLEAN)
        return true;
    if (typeCode == MONO_TYPE_R4 && kind == kMessageParameterFloat)
        return true;
    return typeCode == MONO_TYPE_I4 && kind == kMessageParameterInt;
}

const char* MessageParameterTypeName(const MessageIdentifier& message)
{
    const int32_t kind = message.parameterType;
    if (kind == kMessageParameterCollision2D)
        return "Collision2D";
    if (kind == kMessageParameterCollision)
        return "Collision";
    if (kind >= 0 && kind < kClassIDCount)
        return ClassIDToString(kind);
    return message.scriptParameterName != nullptr ? message.scriptParameterName : "";
}

ScriptingMethodPtr CheckMessageMethod(ScriptingMethodPtr method, const MessageIdentifier& message,
                                      const CommonScriptingClasses& common, Object* context)
{
    const int parameterCount = ScriptingMethodGetArgumentCount(method);
    const core::string prefix = Format("Script error: %s\n", message.name);
    const char* kEnd = "The message will be ignored.";
    // A handler may leave the argument out, so no parameters are accepted even for a message that
    // carries a value.
    if (parameterCount == 0)
        return method;
    if (parameterCount >= 2)
    {
        LogCacheError(prefix + "The message must have 0 or 1 parameters.\n" + kEnd, context);
        return nullptr;
    }
    if (message.parameterType == kMessageParameterNone)
    {
        LogCacheError(prefix + "The message may not have any parameters.\n" + kEnd, context);
        return nullptr;
    }
    bool fits = false;
    // Exactly one parameter is left at this point, so the lambda sets the result once.
    ForEachParameterClass(method, [&](ScriptingClassPtr parameter, int typeCode)
                          { fits = MessageParameterFits(parameter, typeCode, message, common); });
    if (fits)
        return method;
    LogCacheError(prefix + "This message parameter has to be of type: " + MessageParameterTypeName(message) +
                      "\n" + kEnd,
                  context);
    return nullptr;
}

void FillMethodMap(MonoScriptCache& cache)
{
    dynamic_array<ScriptingMethodPtr> methods(kMemTempAlloc);
    GetScriptingManager().GetMethodRegistry().CollectMethods(cache.klass, methods,
                                                             kScriptingMethodInstanceOnly);
    for (ScriptingMethodPtr method : methods)
    {
        core::string name(ScriptingMethodGetName(method));
        // The first entry for a name stays and later ones are dropped, whether they are overloads
        // or hidden base methods. A derived method therefore hides its base only if CollectMethods
        // delivers it first. The checks that follow see just the entry that was kept, and never
        // fall back to another method of the same name.
        cache.methodsByName.emplace(std::move(name), method);
    }
}

void FillEventMethods(MonoScriptCache& cache, const CommonScriptingClasses& common, Object* context)
{
    const char* className = ScriptingClassGetName(cache.klass);
    for (int32_t index = 0; index < kScriptMessageMethodBase; ++index)
    {
        const EventMethodName& event = kEventMethods[index];
        ScriptingMethodPtr method = cache.FindMethodByName(event.name);
        if (method == nullptr)
            continue;
        // Four events take parameters and are checked against fixed classes. Their branches end in
        // continue, so that the rule against parameters further down does not refuse them.
        if (index == kScriptOnRenderImage)
        {
            const ScriptingClassPtr expected[] = {common.renderTexture, common.renderTexture};
            if (MonoScriptCache::CheckMessageSignature(method, cache.klass, expected, 2, context))
                cache.methods[index] = method;
            continue;
        }
        if (index == kScriptOnNetworkInstantiate)
        {
            const ScriptingClassPtr expected[] = {common.networkMessageInfo};
            if (MonoScriptCache::CheckMessageSignature(method, cache.klass, expected, 1, context))
                cache.methods[index] = method;
            continue;
        }
        if (index == kScriptOnAudioFilterRead)
        {
            const ScriptingClassPtr expected[] = {common.floatSingleArray, common.int32};
            if (MonoScriptCache::CheckMessageSignature(method, cache.klass, expected, 2, context))
                cache.methods[index] = method;
            continue;
        }
        if (index == kScriptOnSerializeNetworkView)
        {
            const ScriptingClassPtr expected[] = {common.bitStream, common.networkMessageInfo};
            // A handler may take the stream alone. Any other count is checked against two, so a
            // method with three parameters is refused with a text that asks for exactly 2.
            const int count = ScriptingMethodGetArgumentCount(method) == 1 ? 1 : 2;
            if (MonoScriptCache::CheckMessageSignature(method, cache.klass, expected, count, context))
                cache.methods[index] = method;
            continue;
        }
        if (ScriptingMethodGetArgumentCount(method) != 0)
        {
            LogCacheError(Format("Script error (%s): %s() can not take parameters.", className, event.name),
                          context);
            continue;
        }
        // Only a result declared as IEnumerator itself counts as a coroutine. When that class was
        // not found, every method is treated as plain.
        const bool isCoroutine =
            common.iEnumerator != nullptr && ScriptingMethodGetReturnClass(method) == common.iEnumerator;
        if (isCoroutine && event.coroutine == EventMethodName::kLeftOut)
            continue;
        if (isCoroutine && event.coroutine == EventMethodName::kRefused)
        {
            LogCacheError(Format("Script error (%s): %s() can not be a coroutine.", className, event.name),
                          context);
            continue;
        }
        cache.methods[index] = method;
    }
}

void FillMessageMethods(MonoScriptCache& cache, const CommonScriptingClasses& common, Object* context)
{
    const MessageHandler& handler = GetMessageHandler();
    for (int32_t messageID = 0; messageID < handler.GetMessageCount(); ++messageID)
    {
        // IDs that are skipped keep the null from the resize in Build, so the position never
        // shifts: message 3 belongs to slot 21 + 3 = 24, whatever messages 0 to 2 are.
        const MessageIdentifier* message = handler.GetMessageIdentifier(messageID);
        if (message == nullptr || (message->options & MessageIdentifier::kSendToScripts) == 0)
            continue;
        ScriptingMethodPtr method = cache.FindMethodByName(message->name);
        if (method != nullptr)
            cache.methods[kScriptMessageMethodBase + messageID] =
                CheckMessageMethod(method, *message, common, context);
    }
}

void ReportRPCMethods(MonoScriptCache& cache, const CommonScriptingClasses& common)
{
    if (common.rpc == nullptr)
        return;
    // Walking the map instead of the class leaves out methods that lost their name to another one.
    for (const auto& entry : cache.methodsByName)
    {
        if (!ScriptingMethodHasAttribute(entry.second, common.rpc))
            continue;
        cache.rpcMethods.push_back(entry.second);
        // The name belongs to the cache's map, so a callback that needs it for longer than the
        // cache lives must copy it.
        if (g_RPCMethodCallback != nullptr)
            g_RPCMethodCallback(entry.first.c_str());
    }
}
} // namespace

core::string MakeScriptClassKey(ScriptingClassPtr klass)
{
    // The fixed text gives every null class the same key, so Build can hash it without asking Mono
    // for names.
    if (klass == nullptr)
        return "ClassNotFound";
    return Format("%s:%s:%s", ScriptingClassGetAssemblyName(klass), ScriptingClassGetNamespace(klass),
                  ScriptingClassGetName(klass));
}

bool IsValidScriptType(int32_t scriptKind)
{
    return scriptKind == 0 || scriptKind == 1 || scriptKind == 2;
}

void SetRPCMethodCallback(RPCMethodCallback callback)
{
    // The new callback replaces the old one, and null turns reporting off. Caches that are already
    // built are not reported again.
    g_RPCMethodCallback = callback;
}

ScriptingMethodPtr MonoScriptCache::FindMethodByName(const char* name) const
{
    // Each call builds a temporary key and searches the map, so frequent calls are better served
    // by a slot through GetMethod.
    auto it = methodsByName.find(core::string(name));
    return it != methodsByName.end() ? it->second : nullptr;
}

bool MonoScriptCache::IsSubclassOf(ScriptingClassPtr baseClass) const
{
    // Nulls end here, so a null base class in an answer slot can only mean that the slot is
    // unused.
    if (klass == nullptr || baseClass == nullptr)
        return false;
    if (klass == baseClass)
        return true;
    for (const SubclassAnswer& answer : m_SubclassAnswers)
    {
        if (answer.baseClass == baseClass)
            return answer.isSubclass;
    }
    // The slots are overwritten in turn, no matter which was read last: after A and B fill slots 0
    // and 1, C replaces A and B stays. These writes take no lock although the method is const, so
    // calls from several threads would race.
    SubclassAnswer& answer = m_SubclassAnswers[m_NextSubclassAnswer];
    m_NextSubclassAnswer = static_cast<uint8_t>((m_NextSubclassAnswer + 1) % std::size(m_SubclassAnswers));
    answer.baseClass = baseClass;
    answer.isSubclass = ScriptingClassIsSubclassOf(klass, baseClass);
    return answer.isSubclass;
}

MonoScriptCache* MonoScriptCache::Build(ScriptingClassPtr klass, bool isEditorScript, Object* context)
{
    (void)isEditorScript;
    const core::string key = MakeScriptClassKey(klass);
    const uint32_t hash = MurmurHash2A(key.data(), key.size(), kScriptClassKeySeed);
    ScriptingManager& manager = GetScriptingManager();
    // A hit comes back with its count unchanged, and nothing is logged or reported to the RPC
    // callback again.
    if (MonoScriptCache* registered = manager.FindScriptCache(hash, klass))
        return registered;

    MonoScriptCache* cache = VEXEL_NEW(MonoScriptCache, kMemMono);
    cache->klass = klass;
    cache->keyHash = hash;
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    cache->scriptKind = DecideScriptKind(klass, common);
    // An unusable class gets a cache that has its kind but no methods, so GetMethod returns null
    // for every index. Returning here also keeps a null class away from the steps below, which use
    // it unchecked.
    if (cache->scriptKind < 0)
        return cache;

    FillMethodMap(*cache);
    const size_t count =
        kScriptMessageMethodBase + static_cast<size_t>(GetMessageHandler().GetMessageCount());
    // The slots must exist before the fill steps, which write by index. With 50 messages there are
    // 21 + 50 = 71 slots, and GetMethod answers null from index 71 on.
    cache->methods.resize_initialized(static_cast<uint32_t>(count), nullptr);
    FillEventMethods(*cache, common, context);
    FillMessageMethods(*cache, common, context);
    ReportRPCMethods(*cache, common);
    return cache;
}

void MonoScriptCache::Retain(MonoScriptCache* cache)
{
    cache->referenceCount.fetch_add(1, std::memory_order_seq_cst);
    // If the manager already holds a cache for this class, this one stays unregistered.
    if (MonoManager* manager = FindMonoManager();
        manager != nullptr && manager->FindScriptCache(cache->keyHash, cache->klass) == nullptr)
        manager->RegisterScriptCache(cache);
}

void MonoScriptCache::Release(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    // fetch_sub returns the count from before the subtraction: a count of 2 gives 2 - 1 = 1 and
    // the cache lives on, a count of 1 gives 0 and destroys it. The return after Destroy keeps the
    // deleted cache from reaching the manager.
    if (cache->referenceCount.fetch_sub(1, std::memory_order_seq_cst) - 1 == 0)
    {
        Destroy(cache);
        return;
    }
    if (MonoManager* manager = FindMonoManager())
        manager->ReleaseScriptCache(cache);
}

void MonoScriptCache::Destroy(MonoScriptCache* cache)
{
    // The transfer cache is owned by this object, so it has to go while the pointer to it can
    // still be read.
    DestroyScriptTransferCache(cache->transferCache.load(std::memory_order_acquire));
    VEXEL_DELETE(cache, kMemMono);
}

void MonoScriptCache::CheckScriptClass(core::string& text, int32_t scriptKind, const char* className)
{
    const char* name = className != nullptr && className[0] != '\0' ? className : "Unknown";
    switch (scriptKind)
    {
    case kScriptKindNotInitialized:
        text = Format("The class named '%s' is not yet initialized!", name);
        break;
    case kScriptKindWrongBase:
        text = Format("The class named '%s' is not derived from MonoBehaviour or ScriptableObject!", name);
        break;
    case kScriptKindDoesNotExist:
        text = Format("The class named '%s' does not exist!", name);
        break;
    case kScriptKindAbstract:
        text = Format("The class named '%s' is abstract. The script class can't be abstract!", name);
        break;
    case kScriptKindInterface:
        text = Format("The class named '%s' is an interface. The script can't be an interface!", name);
        break;
    case kScriptKindGeneric:
        text = Format("The class named '%s' is generic. Generic MonoBehaviours are not supported!", name);
        break;
    case kScriptKindMissing:
        text = "The referenced script on this Behaviour is missing!";
        break;
    // Usable kinds end here. Clearing the string keeps a text from an earlier call from being
    // taken for an error.
    default:
        text.clear();
        break;
    }
}

bool MonoScriptCache::CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr klass,
                                            const ScriptingClassPtr* expected, int expectedCount,
                                            Object* context)
{
    const char* className = NameOrEmpty(klass);
    const char* methodName = ScriptingMethodGetName(method);
    // The counts must agree before the walk below, which takes one entry of expected for each
    // parameter and would otherwise read past its end.
    if (ScriptingMethodGetArgumentCount(method) != expectedCount)
    {
        const core::string head = Format("Script error (%s): %s.\n", className, methodName);
        LogCacheError(Format("%sThe function must have exactly %i parameters.\n%s", head.c_str(),
                             expectedCount, "The function will be ignored."),
                      context);
        return false;
    }
    const ScriptingClassPtr systemObject = GetScriptingManager().GetCommonClasses().systemObject;
    int index = 0;
    bool fits = true;
    ForEachParameterClass(method,
                          [&](ScriptingClassPtr declared, int)
                          {
                              // The index moves on before the early return, so that a
                              // System.Object parameter still uses up its entry.
                              const ScriptingClassPtr wanted = expected[index++];
                              if (!fits || declared == systemObject)
                                  return;
                              // The passed class must be assignable to the declared one, and the
                              // last argument makes interfaces count. Where RenderTexture is
                              // expected, a handler may declare its base class Texture, but not an
                              // unrelated class. An expected class that was not found is null and
                              // fits only a System.Object parameter.
                              fits = wanted != nullptr &&
                                     (wanted == declared || mono_class_is_subclass_of(wanted, declared, 1));
                          });
    if (fits)
        return true;
    core::string text = Format("Script error(%s): %s.\n", className, methodName);
    text += "The function parameters have to be of type: ";
    for (int i = 0; i < expectedCount; ++i)
    {
        if (i > 0)
            text += " and ";
        text += NameOrEmpty(expected[i]);
    }
    text += ".\nThe function will be ignored.";
    LogCacheError(text, context);
    return false;
}
