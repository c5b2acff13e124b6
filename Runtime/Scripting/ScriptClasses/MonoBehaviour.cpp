/*
 * Binds a native behaviour to one managed script instance and turns engine events into calls on
 * it. SetScript and SetClassForScriptableObject both end in SetScriptClass, which builds the
 * method cache and then adopts or creates the instance; from then on m_Methods decides which
 * messages are sent. AddToManager queues the start call, joins the lists, then runs Awake and
 * OnEnable, and RemoveFromManager takes the behaviour out again. Frame and render calls go through
 * RunStart, so Main and Start precede the first of them. The table at the end opens coroutines and
 * invokes to managed code.
 */
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/RuntimeScripts.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/Internal/ScriptStartCalls.h"
#include "Runtime/Scripting/ScriptClasses/ScriptGUIHooks.h"
#include "Runtime/Scripting/ScriptClasses/ScriptRenderHooks.h"

IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

namespace
{
// A bit of PostLoad's mode, tested with a mask, so it can arrive together with others: mode 17 (16
// + 1) still takes the animation branch.
constexpr int32_t kPostLoadAnimationApplied = 16;
// Compared for equality, not as a bit: operation 1 leaves the coroutines running, while 0, 2 or 3
// stop them all.
constexpr int32_t kDeactivateKeepsCoroutines = 1;

// Whether the managed instance still points at its native object: false once the object
// was destroyed (or its instance released) by the call that just returned.
bool IsInstanceAlive(ScriptingObjectPtr instance)
{
    // Reads the managed side alone, so the test still works when the behaviour's own memory is
    // gone. ReleaseScriptInstance, which the destructor also runs, writes the null looked for
    // here.
    return ScriptingObjectGetCachedPtr(instance) != nullptr;
}
} // namespace

MonoBehaviour::MonoBehaviour(MemoryLabel label)
    : Behaviour(label), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

MonoBehaviour::~MonoBehaviour()
{
    {
        // The inner braces end the lock early: the instance is detached and the coroutines are
        // stopped under it, while the GUI state, the audio filter and the list nodes are handled
        // after it is released.
        InstanceIDMapLock lock;
        ReleaseScriptInstance();
        StopAllCoroutines();
    }
    if (m_GUIState != nullptr)
    {
        if (auto destroy = HookSlot<ScriptGUIHooks>::Get().destroyObjectGUIState)
            destroy(m_GUIState);
    }
    if (m_AudioFilter != nullptr)
    {
        if (IAudio* audio = GetIAudio())
            audio->DestroyCustomFilter(m_AudioFilter);
    }
    // The nodes are members of this object, so a list that still held one would point into freed
    // memory after the destructor. They are removed whether linked or not, because a script
    // without OnGUI, for instance, never linked its GUI node.
    m_RenderObjectNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_UpdateNode.RemoveFromList();
}

void MonoBehaviour::Reset()
{
    Behaviour::Reset();
    // Comes after the base reset, so the enabled state set here is the one that remains.
    SetEnabled(true);
}

// The game object's name wins; m_Name is used only by a behaviour without one, such as a
// scriptable object. In that case the pointer leads into m_Name and must not be kept across a
// later SetName.
const char* MonoBehaviour::GetName() const
{
    if (GameObject* gameObject = GetGameObjectOrNull())
        return gameObject->GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    // Renaming an attached behaviour renames the game object, and so changes what GetName returns
    // for its other script behaviours too. m_Name is not touched then.
    if (GameObject* gameObject = GetGameObjectOrNull())
        gameObject->SetName(name);
    else
        m_Name = name;
}

ScriptingObjectPtr MonoBehaviour::GetInstance() const
{
    return reinterpret_cast<ScriptingObjectPtr>(GetCachedScriptingObject());
}

// Binding

ScriptingClassPtr MonoBehaviour::ReportMissingScript()
{
    // SetScript also comes here when the same script is assigned again, so a bound class is the
    // ordinary case and ends without a warning.
    if (ScriptingClassPtr klass = GetScriptClass())
        return klass;
    // Data read without a scripting host (the data builder's read-back) binds nothing, so
    // a missing class is no news there.
    if (FindMonoManager() == nullptr)
        return nullptr;
    WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
    return nullptr;
}

void MonoBehaviour::SetScript(int32_t scriptInstanceID, ScriptingObjectPtr instance)
{
    if (scriptInstanceID == m_Script.GetInstanceID())
    {
        ReportMissingScript();
        return;
    }
    // Stored before the class is bound, because the binding already reads it: GetScriptFullName
    // for its warnings and GetExecutionOrder when the behaviour rejoins the managers. An ID that
    // finds no script goes on with a null class, which still releases the old instance.
    m_Script.SetInstanceID(scriptInstanceID);
    MonoScript* script = GetMonoScript(scriptInstanceID);
    SetScriptClass(script != nullptr ? script->GetScriptClass() : nullptr, instance);
}

void MonoBehaviour::SetClassForScriptableObject(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    if (klass == nullptr)
    {
        ReportMissingScript();
        return;
    }
    // A class that has a script asset is bound through SetScript, so that m_Script refers to the
    // asset. A class without one is bound directly at the end and m_Script keeps its value, which
    // is why the name getters can fall back to the class itself.
    Object* found = FindMonoScriptForClass(klass);
    MonoScript* script = found != nullptr ? static_cast<MonoScript*>(found) : nullptr;
    if (script != nullptr)
    {
        const char* className = ScriptingClassGetName(klass);
        if (script->GetScriptType() < 0)
            ErrorString(
                Format("Instance of %s couldn't be created. The the script class needs to derive from "
                       "ScriptableObject.",
                       className));
        else if (script->GetScriptClass() != nullptr)
        {
            SetScript(script->GetInstanceID(), instance);
            return;
        }
        else
            ErrorString(
                Format("Instance of %s couldn't be created. All script needs to successfully compile first!",
                       className));
    }
    SetScriptClass(klass, instance);
}

void MonoBehaviour::CopyScriptFrom(const MonoBehaviour& other)
{
    // Copies the binding, not the field values. When the other's script ID finds no asset, the
    // class from its method cache is used instead; if the other is unbound too, that class is null
    // and nothing changes here except a possible warning.
    if (GetMonoScript(other.m_Script.GetInstanceID()) != nullptr)
        SetScript(other.m_Script.GetInstanceID());
    else
        SetClassForScriptableObject(other.GetScriptClass());
}

void MonoBehaviour::SetScriptClass(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    // The behaviour leaves the managers while the old instance and method table still exist:
    // RemoveFromManager needs both to send OnDisable and to cancel the start call, and the release
    // below drops them.
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    // Also clears m_ScriptCache. BuildMethodCache keeps a cache it finds, so without this step the
    // old class would stay bound.
    ReleaseScriptInstance();
    // Without the scripting host (data read before scripting starts) nothing can be bound.
    if (FindMonoManager() == nullptr)
        return;
    BuildMethodCache(klass);

    const int32_t kind = m_ScriptCache->scriptKind;
    // A rejected class keeps its cache, so GetScriptType can still report the kind. m_Methods
    // stays null from the release above, so Method answers null for every index and no message is
    // sent.
    if (!IsValidScriptType(kind))
    {
        core::string text;
        MonoScriptCache::CheckScriptClass(text, kind, GetScriptFullName().c_str());
        WarningStringObject(text, GetInstanceID());
        return;
    }
    m_Methods = m_ScriptCache->methods.data();
    // A given instance is only bound: nothing is allocated and its constructor is not run here.
    if (instance != nullptr)
    {
        Scripting::BindManagedWrapper(instance, *this);
        return;
    }
    CreateScriptInstance(klass);
    // Rejoining looks at the new method table, so a behaviour whose old script had Update and
    // whose new one has only LateUpdate changes lists. If no instance could be made, AddToManager
    // returns at once.
    if (wasAdded)
        AddToManager();
}

void MonoBehaviour::CreateScriptInstance(ScriptingClassPtr klass)
{
    ScriptingObjectPtr instance = NewScriptingObject(klass);
    if (instance == nullptr)
    {
        WarningStringObject(
            Format("The script behaviour '%s' could not be instantiated!", GetScriptFullName().c_str()),
            GetInstanceID());
        return;
    }
    // Bound first, so the constructor already sees a live engine object.
    Scripting::BindManagedWrapper(instance, *this);
    ScriptingExceptionPtr exception = nullptr;
    // A constructor that throws does not undo the binding: the exception is logged and the
    // instance stays in use with whatever it had set up by then.
    InvokeDefaultConstructor(instance, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, ScriptingObjectGetInstanceID(instance), "");
}

void MonoBehaviour::ReleaseScriptInstance()
{
    // The managed object is cut off first, while the behaviour can still reach it, and the
    // behaviour's own reference is dropped last. A caller further up the stack that kept the
    // instance then sees it as no longer alive.
    if (ScriptingObjectPtr instance = GetInstance())
    {
        ScriptingObjectSetInstanceID(instance, 0);
        ScriptingObjectSetCachedPointer(instance, nullptr);
        SetCachedScriptingObject(nullptr);
    }
    // Points into the cache's table, so it is cleared before the cache is released. On a first
    // binding m_ScriptCache is still null here, so Release has to accept null.
    m_Methods = nullptr;
    MonoScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
}

void MonoBehaviour::BuildMethodCache(ScriptingClassPtr klass)
{
    if (m_ScriptCache != nullptr)
        return;
    MonoScriptCache* cache = MonoScriptCache::Build(klass, false, this);
    // This behaviour's own reference to the cache, given back in ReleaseScriptInstance.
    MonoScriptCache::Retain(cache);
    m_ScriptCache = cache;
}

ScriptingClassPtr MonoBehaviour::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int32_t MonoBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptKind : kScriptKindNotInitialized;
}

core::string MonoBehaviour::GetScriptClassName() const
{
    if (MonoScript* script = GetMonoScript(m_Script.GetInstanceID()))
        return script->GetScriptClassName();
    if (ScriptingClassPtr klass = GetScriptClass())
        return ScriptingClassGetName(klass);
    return core::string();
}

// The script asset is asked first, so a warning can name a script even when no class is bound.
// From a class, namespace Game and name Door give "Game.Door", an empty namespace gives "Door";
// with neither asset nor class the result is empty.
core::string MonoBehaviour::GetScriptFullName() const
{
    if (MonoScript* script = GetMonoScript(m_Script.GetInstanceID()))
        return script->GetScriptFullClassName();
    ScriptingClassPtr klass = GetScriptClass();
    if (klass == nullptr)
        return core::string();
    const core::string nameSpace = ScriptingClassGetNamespace(klass);
    const core::string name = ScriptingClassGetName(klass);
    return nameSpace.empty() ? name : nameSpace + "." + name;
}

// Life cycle

void MonoBehaviour::PostLoad(int32_t mode)
{
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject != nullptr)
        gameObject->UpdateMessageInterest();
    ScriptingObjectPtr instance = GetInstance();
    if (instance != nullptr)
    {
        const bool active = IsGameObjectActive();
        if ((mode & kPostLoadAnimationApplied) != 0 && active)
        {
            if (ScriptingMethodPtr method = Method(kScriptOnDidApplyAnimationProperties))
                CallMessageOn(instance, method);
            // Returning here skips the base PostLoad as well, since it would run on a destroyed
            // object. The same holds for the two returns below.
            if (!IsInstanceAlive(instance))
                return;
        }
        // An enabled behaviour on an active game object is left to AddToManager. This branch
        // serves the rest: a disabled one on an active object still gets Awake, a scriptable kind
        // gets it even when not active, and a component on an inactive object waits. m_AwakeCalled
        // keeps a later PostLoad from repeating it.
        if (!(GetEnabled() && active) && !m_AwakeCalled)
        {
            const bool scriptable = IsScriptableKind(GetScriptType());
            if (active || scriptable)
            {
                RunAwake();
                if (!IsInstanceAlive(instance))
                    return;
            }
            if (scriptable)
            {
                if (ScriptingMethodPtr method = Method(kScriptOnEnable))
                    CallMessageOn(instance, method);
                if (!IsInstanceAlive(instance))
                    return;
            }
        }
    }
    Behaviour::PostLoad(mode);
}

void MonoBehaviour::RunAwake()
{
    // Set before the call, so a path that leads back here from inside Awake does not run it twice.
    // It is set even when the script has no Awake, because OnDisable and OnDestroy are sent only
    // to a behaviour with this flag.
    m_AwakeCalled = true;
    ScriptingMethodPtr awake = Method(kScriptAwake);
    if (awake == nullptr)
        return;
    ScriptingObjectPtr instance = GetInstance();
    const bool succeeded = CallMessageOn(instance, awake);
    // An Awake that throws disables the behaviour; AddToManager then finds GetEnabled false and
    // sends no OnEnable.
    if (!succeeded && IsInstanceAlive(instance))
        SetEnabled(false);
}

void MonoBehaviour::AddToManager()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    // The start call and the lists come before any script call. If Awake or OnEnable disables the
    // behaviour, leaving the managers then finds everything in place to undo; joining afterwards
    // would put back a behaviour that had just left.
    if (Method(kScriptStart) != nullptr || Method(kScriptMain) != nullptr)
        QueueScriptStartCall(*this);
    AddBehaviourToManagers();
    if (!m_AwakeCalled)
    {
        RunAwake();
        // The liveness test must come first: when Awake destroyed the behaviour, GetEnabled would
        // read freed memory.
        if (!IsInstanceAlive(instance) || !GetEnabled())
            return;
    }
    if (ScriptingMethodPtr onEnable = Method(kScriptOnEnable); onEnable != nullptr && IsGameObjectActive())
    {
        CallMessageOn(instance, onEnable);
        if (!IsInstanceAlive(instance) || !GetEnabled())
            return;
    }
    AttachImageAndAudioFilters();
}

void MonoBehaviour::AddBehaviourToManagers()
{
    // Passed to all three update managers, so one script has the same place in each; a behaviour
    // without a script asset gets 0.
    const int32_t queueIndex = GetExecutionOrder();
    if (Method(kScriptUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, queueIndex);
    if (Method(kScriptFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, queueIndex);
    if (Method(kScriptLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, queueIndex);
    const ScriptRenderHooks& renderHooks = HookSlot<ScriptRenderHooks>::Get();
    if (Method(kScriptOnRenderObject) != nullptr && renderHooks.addOnRenderObject != nullptr)
    {
        // Unlinked first, so a node left in the list by an earlier add is not linked a second
        // time. The GUI node below is treated the same way.
        m_RenderObjectNode.RemoveFromList();
        renderHooks.addOnRenderObject(m_RenderObjectNode);
    }
    const ScriptGUIHooks& guiHooks = HookSlot<ScriptGUIHooks>::Get();
    if (Method(kScriptOnGUI) != nullptr && guiHooks.addGUIBehaviour != nullptr)
    {
        m_GUINode.RemoveFromList();
        guiHooks.addGUIBehaviour(m_GUINode);
    }
}

int32_t MonoBehaviour::GetExecutionOrder() const
{
    MonoScript* script = GetMonoScript(m_Script.GetInstanceID());
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

void MonoBehaviour::RemoveFromManager()
{
    // Unlinking precedes the null test, so a behaviour without an instance leaves the lists too.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    if (Component* camera = GetImageFilterCamera())
    {
        if (auto remove = HookSlot<ScriptRenderHooks>::Get().removeImageFilter)
            remove(*camera, *this, &MonoBehaviour::ImageFilterCallback);
    }
    for (int32_t index : {kScriptOnDisable, kScriptOnDisableInternal})
    {
        ScriptingMethodPtr method = Method(index);
        if (IsInstanceAlive(instance) && method != nullptr && m_AwakeCalled)
            CallMessageOn(instance, method);
    }
    // The same condition as for queuing in AddToManager. A behaviour disabled before its start
    // call ran therefore does not start while disabled; enabling it queues the call again.
    if (IsInstanceAlive(instance) && (Method(kScriptStart) != nullptr || Method(kScriptMain) != nullptr))
        CancelScriptStartCall(*this);
    // The filter is only bypassed, not destroyed, and stays with the behaviour until the
    // destructor hands it back to the audio module.
    if (IsInstanceAlive(instance))
        SetAudioFilterBypass(true);
}

void MonoBehaviour::RenderObject()
{
    ScriptingMethodPtr method = Method(kScriptOnRenderObject);
    if (method == nullptr || !IsGameObjectActive())
        return;
    // The instance and the method are both held in locals before RunStart, because Start may
    // destroy the behaviour and its members could not be read afterwards. Activity is tested
    // twice: first so that an inactive behaviour is not started, then because Start may deactivate
    // the game object.
    ScriptingObjectPtr instance = GetInstance();
    RunStart();
    if (IsInstanceAlive(instance) && IsGameObjectActive())
        CallMessageOn(instance, method);
}

void MonoBehaviour::RunStart()
{
    if (m_StartCalled)
        return;
    // Set before the calls, so whichever entry point comes first does the start and later or
    // nested ones return at once. A Main or Start that throws is logged and not tried again.
    m_StartCalled = true;
    ScriptingObjectPtr instance = GetInstance();
    if (ScriptingMethodPtr main = Method(kScriptMain))
    {
        CallMethodOrCoroutine(main, nullptr);
        if (!IsInstanceAlive(instance))
            return;
    }
    if (ScriptingMethodPtr start = Method(kScriptStart))
        CallMethodOrCoroutine(start, nullptr);
}

void MonoBehaviour::RunFrameMessage(int32_t index)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    // A behaviour started here still receives its frame message in the same pass, provided it
    // survives and stays active.
    if (!m_StartCalled)
    {
        RunStart();
        // Start may have destroyed the behaviour or deactivated its game object.
        if (!IsInstanceAlive(instance) || !IsGameObjectActive())
            return;
    }
    // Otherwise the game object is active: the update managers hold a behaviour only while
    // it is, and they are the only callers of the frame methods. The behaviour's own
    // instance ID is the log context (the one stored in its bound instance), read here
    // from the object the pass already holds.
    if (ScriptingMethodPtr method = Method(index))
        CallMessageOn(instance, method, GetInstanceID());
}

void MonoBehaviour::Deactivate(int32_t operation)
{
    // Coroutines end with the deactivation of the game object, not with disabling the behaviour:
    // RemoveFromManager leaves them alone.
    if (operation != kDeactivateKeepsCoroutines)
        StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

void MonoBehaviour::WillDestroyComponent()
{
    // Reached a second time when a script's OnDisable or OnDestroy asks for the same destruction
    // again. The nested request is refused, so OnDestroy is not sent twice.
    if (m_Destroying)
    {
        ErrorString(
            "DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_Destroying = true;
    ScriptingObjectPtr instance = GetInstance();
    // A behaviour that never had Awake gets no OnDestroy either.
    if (instance == nullptr || !m_AwakeCalled)
        return;
    DisableScriptableInstance(instance);
    if (ScriptingMethodPtr method = Method(kScriptOnDestroy); method != nullptr && IsInstanceAlive(instance))
        CallMessageOn(instance, method);
}

void MonoBehaviour::DisableScriptableInstance(ScriptingObjectPtr instance)
{
    // Components get OnDisable from RemoveFromManager; without this test they would get it a
    // second time on destruction.
    if (!IsScriptableKind(GetScriptType()))
        return;
    if (ScriptingMethodPtr method = Method(kScriptOnDisable))
        CallMessageOn(instance, method);
    if (ScriptingMethodPtr method = Method(kScriptOnDisableInternal);
        method != nullptr && IsInstanceAlive(instance))
        CallMessageOn(instance, method);
}

bool MonoBehaviour::DisableScriptableObjectBeforeUnload()
{
    ScriptingObjectPtr instance = GetInstance();
    if (GetMonoScript(m_Script.GetInstanceID()) == nullptr || instance == nullptr)
        return true;
    DisableScriptableInstance(instance);
    // False means that OnDisable destroyed the object, so the caller must not touch it again.
    return IsInstanceAlive(instance);
}

// Calls

bool MonoBehaviour::CallMessageOn(ScriptingObjectPtr instance, ScriptingMethodPtr method)
{
    return CallMessageOn(instance, method, ScriptingObjectGetInstanceID(instance));
}

bool MonoBehaviour::CallMessageOn(ScriptingObjectPtr instance, ScriptingMethodPtr method,
                                  int32_t logContextInstanceID)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = instance;
    invocation.logContextInstanceID = logContextInstanceID;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    // Tells only whether the method threw. A method can destroy the behaviour and return normally,
    // so callers also need IsInstanceAlive before using members.
    return exception == nullptr;
}

bool MonoBehaviour::CallMessage(ScriptingMethodPtr method)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || method == nullptr)
        return false;
    return CallMessageOn(instance, method);
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    ScriptingClassPtr klass = GetScriptClass();
    if (klass == nullptr || GetInstance() == nullptr)
        return false;
    // Asks the scripting manager's registry for a method without arguments, where FindMethodByName
    // looks in the class's own cache. A false result can mean no instance, no such method or an
    // exception in the method.
    ScriptingMethodPtr method =
        GetScriptingManager().GetMethodRegistry().GetMethod(klass, name, kScriptingMethodNoArguments);
    if (method == nullptr)
        return false;
    return CallMessage(method);
}

ScriptingMethodPtr MonoBehaviour::FindMethodByName(const char* name) const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->FindMethodByName(name) : nullptr;
}

Coroutine* MonoBehaviour::CallMethodOrCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeMethodChecked(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, ScriptingObjectGetInstanceID(instance), "");
        return nullptr;
    }
    // A method without a return value ends here with a null result. If the method destroyed the
    // behaviour, its enumerator is dropped before the first step, because no behaviour is left to
    // host the coroutine.
    if (result == nullptr || !IsInstanceAlive(instance))
        return nullptr;
    return TryStartCoroutineForResult(method, result);
}

namespace
{
// Constant, because it is passed as a template argument to the getter, setter and member-call
// adapters below.
constexpr auto kBehaviourOf = &ScriptingObjectToNativeOrRaise<MonoBehaviour>;

const ScriptingClassCalls kMonoBehaviour("VexelEngine.MonoBehaviour");

// The behaviour a coroutine call is made on; a wrapper of anything else raises the message.
MonoBehaviour* CoroutineHostOrRaise(ScriptingObjectPtr self, const char* message)
{
    // Converted as a plain Object so that the class can be checked before the downcast. The cast
    // relies on the raise not returning.
    Object* object = ScriptingObjectToNativeOrRaise<Object>(self);
    if (object->GetInstanceID() == 0 ||
        !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::MonoBehaviour))
        RaiseArgumentException("%s", message);
    return static_cast<MonoBehaviour*>(object);
}

constexpr const char* kStartOnBehaviourOnly = "Coroutines can only be started from a MonoBehaviour";

// Binds managed method names to native calls. The coroutine rows that need a routine or name check
// it before the host, so a null argument is reported first even on a wrong object. Invoke and
// InvokeRepeating share InvokeDelayed; Invoke passes rate 0, which stands for no repeat.
const ScriptingInternalCall kMonoBehaviourCalls[] = {
    kMonoBehaviour.Call("get_useGUILayout", ScriptingGetter<kBehaviourOf, &MonoBehaviour::GetUseGUILayout>),
    kMonoBehaviour.Call("set_useGUILayout", ScriptingSetter<kBehaviourOf, &MonoBehaviour::SetUseGUILayout>),
    kMonoBehaviour.Call(
        "StartCoroutine_Auto",
        [](ScriptingObjectPtr self, ScriptingObjectPtr routine)
        {
            RequireNonNull(routine);
            return CoroutineHostOrRaise(self, kStartOnBehaviourOnly)->StartCoroutineManaged(routine);
        }),
    kMonoBehaviour.Call("StartCoroutine",
                        [](ScriptingObjectPtr self, ScriptingStringPtr name, ScriptingObjectPtr value)
                        {
                            RequireNonNull(name);
                            MonoBehaviour* behaviour = CoroutineHostOrRaise(self, kStartOnBehaviourOnly);
                            return behaviour->StartCoroutineByName(ScriptingStringToStd(name).c_str(), value);
                        }),
    kMonoBehaviour.Call("StopCoroutine", [](ScriptingObjectPtr self, ScriptingStringPtr name)
                        { kBehaviourOf(self)->StopCoroutineByName(ScriptingStringToStd(name).c_str()); }),
    kMonoBehaviour.Call("StopCoroutine_Auto",
                        [](ScriptingObjectPtr self, ScriptingObjectPtr routine)
                        {
                            RequireNonNull(routine);
                            CoroutineHostOrRaise(self, "Coroutines can only be stopped on a MonoBehaviour")
                                ->StopCoroutineByEnumerator(routine);
                        }),
    kMonoBehaviour.Call("StopAllCoroutines",
                        [](ScriptingObjectPtr self) { kBehaviourOf(self)->StopAllCoroutines(); }),
    kMonoBehaviour.Call("Invoke", [](ScriptingObjectPtr self, ScriptingStringPtr name, float delay)
                        { kBehaviourOf(self)->InvokeDelayed(name, delay, 0.0f); }),
    kMonoBehaviour.Call("InvokeRepeating",
                        [](ScriptingObjectPtr self, ScriptingStringPtr name, float delay, float rate)
                        { kBehaviourOf(self)->InvokeDelayed(name, delay, rate); }),
    kMonoBehaviour.Call("CancelInvoke",
                        ScriptingMemberCall<kBehaviourOf, &MonoBehaviour::CancelInvokeByName>),
    kMonoBehaviour.Call("Internal_CancelInvokeAll",
                        ScriptingMemberCall<kBehaviourOf, &MonoBehaviour::CancelAllInvokes>),
    kMonoBehaviour.Call("IsInvoking", ScriptingMemberCall<kBehaviourOf, &MonoBehaviour::IsInvokingByName>),
    kMonoBehaviour.Call("Internal_IsInvokingAll",
                        ScriptingMemberCall<kBehaviourOf, &MonoBehaviour::IsInvokingAny>),
};
} // namespace

void AddMonoBehaviourInternalCalls()
{
    AddScriptingInternalCalls(kMonoBehaviourCalls);
}
