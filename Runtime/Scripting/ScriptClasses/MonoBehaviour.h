#pragma once

// The component that hosts one instance of a script class, and the native side of every
// scriptable object (then without a game object). It binds to its script's class through
// the class's method cache, creates the managed instance (which is its wrapper), drives the
// script's life cycle (Awake, OnEnable, Start, the frame methods, OnDisable, OnDestroy),
// joins only the update lists whose method the script declares, and delivers engine
// messages and named calls with their argument. Main thread.
//
// A script method may destroy the behaviour it runs on. Every path that calls into the
// script therefore keeps the managed instance and, after each call, tests whether the
// instance still points at its native object before it touches the behaviour again.

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptTransferCache.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Serialize/PPtr.h"

struct Coroutine;
class AudioCustomFilter;
class AudioDSP;
class ObjectGUIState;
class RenderTexture;

class MonoBehaviour : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::MonoBehaviour;

    explicit MonoBehaviour(MemoryLabel label);
    // Releases the script instance under the instance-ID map lock, then unlinks.
    ~MonoBehaviour() override;
    DECLARE_OBJECT_SERIALIZE(MonoBehaviour)

    int32_t GetClassID() const override { return kClassID; }
    bool IsScriptBacked() const override { return true; }
    // Script behaviours start enabled.
    void Reset() override;
    void ResetWithScripts() override {}
    void PostLoad(int32_t mode) override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    uint32_t QueryMessageInterest() override;
    void WillDestroyComponent() override;
    void Deactivate(int32_t operation) override;
    // The frame methods; only the update managers call them, while the behaviour is
    // enabled and its game object active.
    void Update() override { RunFrameMessage(kScriptUpdate); }
    void FixedUpdate() override { RunFrameMessage(kScriptFixedUpdate); }
    void LateUpdate() override { RunFrameMessage(kScriptLateUpdate); }
    void AddToManager() override;
    void RemoveFromManager() override;
    // "OnRenderObject", sent by the cameras to a behaviour whose game object is active; a
    // behaviour that has not started yet starts first.
    void RenderObject();
    // "OnGUI" for the GUI's current event: the GUI's managed begin and end calls around the
    // script's, with this behaviour's GUI state current. True when a control used the event.
    bool DoGUI(int32_t layoutType, int32_t guiMode);
    // The behaviour's GUI state, made on first use; null without the GUI.
    ObjectGUIState* GetOrCreateGUIState();
    // An image filter's render function: "OnRenderImage" with the two textures' wrappers.
    static void ImageFilterCallback(Component* behaviour, RenderTexture* source, RenderTexture* destination);
    // The DSP of the audio filter that runs "OnAudioFilterRead", the filter made on first
    // request while the game object is active; null without an audio module or the method.
    AudioDSP* GetAudioFilterDSP();
    // The DSP of an audio filter made before, else null.
    AudioDSP* GetExistingAudioFilterDSP() const;
    void SetAudioFilterBypass(bool bypass);

    // Binding. The instance, when given, becomes the behaviour's script instance instead of
    // a new one.
    void SetScript(int32_t scriptInstanceID, ScriptingObjectPtr instance = nullptr);
    void SetClassForScriptableObject(ScriptingClassPtr klass, ScriptingObjectPtr instance = nullptr);
    void CopyScriptFrom(const MonoBehaviour& other);
    ScriptingClassPtr GetScriptClass() const;
    // The cache's script kind; -1 when unbound.
    int32_t GetScriptType() const;
    core::string GetScriptClassName() const;
    core::string GetScriptFullName() const;
    int32_t GetScriptInstanceID() const { return m_Script.GetInstanceID(); }
    // The managed instance (the behaviour's wrapper), or null.
    ScriptingObjectPtr GetInstance() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    bool IsAwakeCalled() const { return m_AwakeCalled; }
    bool IsStartCalled() const { return m_StartCalled; }
    bool IsDestroying() const { return m_Destroying; }
    // The script property useGUILayout; on by default.
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }

    // Before an unused scriptable object is unloaded: OnDisable and its internal twin run on
    // a scriptable kind. True when the managed instance still has its native object (or
    // there is no script or instance).
    bool DisableScriptableObjectBeforeUnload();

    // Calls into the script.
    // Without arguments; false when it threw.
    bool CallMessage(ScriptingMethodPtr method);
    // A parameterless method of the script class found by name; false when not found.
    bool CallMethodByName(const char* name);
    ScriptingMethodPtr FindMethodByName(const char* name) const;
    // Runs a method with zero or one argument, converting the argument to the parameter's
    // type; the result, or null.
    ScriptingObjectPtr InvokeMethodChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                           ScriptingExceptionPtr* exception);
    // InvokeMethodChecked, the exception logged; a returned enumerator of a method declared
    // to return IEnumerator is started as a coroutine, which is returned.
    Coroutine* CallMethodOrCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument);

    // Coroutines of this behaviour (MonoBehaviourCoroutines.cpp). A start runs the first
    // step at once and gives the record, or null when the coroutine ended within it.
    Coroutine* StartCoroutineForEnumerator(ScriptingObjectPtr enumerator, ScriptingMethodPtr method);
    // Starts the result when the method is declared to return exactly IEnumerator.
    Coroutine* TryStartCoroutineForResult(ScriptingMethodPtr method, ScriptingObjectPtr result);
    // Script starts: a managed Coroutine object, or null (logged when refused).
    ScriptingObjectPtr StartCoroutineByName(const char* name, ScriptingObjectPtr argument);
    ScriptingObjectPtr StartCoroutineManaged(ScriptingObjectPtr enumerator);
    // Stop every coroutine of this behaviour waiting on a delayed call and the first one in
    // the list that matches.
    void StopCoroutineByName(const char* name);
    void StopCoroutineByEnumerator(ScriptingObjectPtr enumerator);
    void StopAllCoroutines();

    // Delayed invokes of a script method by name (MonoBehaviourInvokes.cpp): delayed calls on
    // this behaviour, kept while it is disabled. A repeat rate that is neither 0 nor above
    // 1e-5 raises into the calling script.
    void InvokeDelayed(ScriptingStringPtr name, float delay, float repeatRate);
    void CancelInvokeByName(ScriptingStringPtr name);
    void CancelAllInvokes();
    bool IsInvokingByName(ScriptingStringPtr name) const;
    bool IsInvokingAny() const;

    // Runs Main and then Start once; the per-frame entry points run it first when needed.
    void RunStart();
    // The instance forgets the behaviour (its instance ID 0), the pinned handle is freed and
    // the method cache released; before an assembly reload and at destruction.
    void ReleaseScriptInstance();

    // The engine message handlers of class 114.
    static void HandleMessage(Object* receiver, int32_t messageID, MessageData& data);
    static bool CanHandleMessage(Object* receiver, int32_t messageID, MessageData& data);

private:
    bool HasInstance() const { return GetCachedScriptingObject() != nullptr; }
    ScriptingMethodPtr Method(int32_t index) const
    {
        return m_Methods != nullptr ? m_Methods[index] : nullptr;
    }
    ScriptingClassPtr ReportMissingScript();
    void SetScriptClass(ScriptingClassPtr klass, ScriptingObjectPtr instance);
    void BuildMethodCache(ScriptingClassPtr klass);
    void CreateScriptInstance(ScriptingClassPtr klass);
    void RunAwake();
    void RunFrameMessage(int32_t index);
    void AddBehaviourToManagers();
    void AttachImageAndAudioFilters();
    // The camera of the game object when the script has "OnRenderImage", else null.
    Component* GetImageFilterCamera() const;
    int32_t GetExecutionOrder() const;
    // The call with the instance (the instance ID stored in it) as log context.
    bool CallMessageOn(ScriptingObjectPtr instance, ScriptingMethodPtr method);
    bool CallMessageOn(ScriptingObjectPtr instance, ScriptingMethodPtr method, int32_t logContextInstanceID);
    void LogInvokeMismatch(ScriptingMethodPtr method, bool argumentGiven, int parameterCount);
    // OnDisable, then OnDisableINTERNAL while the instance lives, for a scriptable kind.
    void DisableScriptableInstance(ScriptingObjectPtr instance);

    // What the update pass reads of each behaviour comes first, next to the object's own
    // header (its table of virtual operations and the managed instance), so that a pass
    // over many behaviours touches as few cache lines of each as it can.
    bool m_StartCalled = false;
    bool m_AwakeCalled = false;
    bool m_Destroying = false;
    uint8_t m_UseGUILayout = 1;
    // Into the cache's method table; null when unbound.
    const ScriptingMethodPtr* m_Methods = nullptr;
    BehaviourListNode m_UpdateNode;
    PPtr<MonoScript> m_Script;
    core::string m_Name;
    MonoScriptCache* m_ScriptCache = nullptr;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    // In the render manager's "OnRenderObject" list while added to the managers.
    ListNode<MonoBehaviour> m_RenderObjectNode{this};
    // In the GUI's behaviour list while added to the managers.
    ListNode<MonoBehaviour> m_GUINode{this};
    ObjectGUIState* m_GUIState = nullptr;
    // The audio module's filter for "OnAudioFilterRead"; owned.
    AudioCustomFilter* m_AudioFilter = nullptr;
    // The running coroutines, oldest first; the list holds no reference.
    IntrusiveList<Coroutine> m_Coroutines;
};

// The internal calls of VexelEngine.MonoBehaviour built so far (useGUILayout, coroutines and
// invokes).
void AddMonoBehaviourInternalCalls();

template <class TransferFunction> void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kNameMetaFlags = 1;
    Behaviour::Transfer(transfer);
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kNameMetaFlags);
    // The script is assigned after the name, so that a new instance exists before the
    // script's own fields would be transferred.
    if constexpr (TransferFunction::IsReading())
        SetScript(script.GetInstanceID());
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        if (transfer.IsWritingBack())
            SetScript(script.GetInstanceID());
    }
    // Then the script's own fields, into the instance the script made (after a remapped
    // script, into the new instance).
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer> ||
                  std::is_same_v<TransferFunction, BinaryWriteTransfer> ||
                  std::is_same_v<TransferFunction, TypeTreeBuilder> ||
                  std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        TransferScriptInstanceFields(transfer, GetInstance(), m_ScriptCache);
}

// Sends the named call to every script behaviour of an active game object that has a
// method of that name, with the optional argument; stops as soon as a receiver destroyed
// the game object. True when some behaviour received it.
bool SendScriptMessage(GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
// The same over the game object and then its descendants, each child's subtree in child
// order. True when some behaviour received it.
bool BroadcastScriptMessage(GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
// The same over the game object and then each of its ancestors in turn. True when some
// behaviour received it.
bool SendScriptMessageUpwards(GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
