// Starting and stopping the coroutines of a script behaviour. The records and their
// stepping are in Coroutine.cpp.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptClasses/Coroutine.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// Starts coroutines from a method name or an enumerator object, and stops them singly or all
// together. A bare enumerator goes straight to StartCoroutineForEnumerator, which lists a record
// in m_Coroutines and runs it at once, while a start by name goes through CallMethodOrCoroutine.
// Stopping looks in two places: the delayed-call manager, where resumptions are queued under the
// behaviour's instance ID, and the list of records. The queued resumptions are cancelled before
// the list is walked.
bool MatchesMethodName(void* record, void* name)
{
    return static_cast<Coroutine*>(record)->MatchesMethodName(static_cast<const char*>(name));
}

// Compares by object identity, so two enumerators made by the same method do not match each other.
// The manager passes the queued call's user data, here the record, as the first argument.
bool MatchesEnumerator(void* record, void* enumerator)
{
    return static_cast<Coroutine*>(record)->enumerator == enumerator;
}

// Cancels this behaviour's resumptions that match (each cancelled call releases its record),
// then stops the first record left in the list that matches.
template <class Matches>
void StopFirstMatching(IntrusiveList<Coroutine>& coroutines, int32_t behaviourID,
                       DelayedCallManager::MatchUserData match, void* userData, Matches matches)
{
    // Without a manager the cancelling is skipped and only the list is searched.
    if (DelayedCallManager* manager = FindDelayedCallManager())
        manager->CancelCallDelayed(behaviourID, &Coroutine::ResumeFromDelayedCall, match, userData);
    for (ListNode<Coroutine>* node = coroutines.begin(); node != coroutines.end(); node = node->GetNext())
    {
        if (matches(*node->GetOwner()))
        {
            // Stop takes the record out of this list, which StopAllCoroutines relies on too, so
            // node must not be followed afterwards.
            node->GetOwner()->Stop();
            return;
        }
    }
}
} // namespace

// Returns the record only while something besides this method still holds it after the first run;
// null means it could not be created or is already over.
Coroutine* MonoBehaviour::StartCoroutineForEnumerator(ScriptingObjectPtr enumerator,
                                                      ScriptingMethodPtr method)
{
    Coroutine* record = Coroutine::Create(*this, enumerator, method);
    if (record == nullptr)
        return nullptr;
    // Listed before it runs, so that a stop request made by the script during its first step can
    // find the record.
    m_Coroutines.push_back(record->listNode);
    record->Run();
    // Read before Release, which may free the record. A count of 1 is this method's own reference,
    // so null is returned; with 2, one holder remains after the release and the pointer stays
    // usable.
    const int32_t count = record->refCount;
    Coroutine::Release(record);
    return count < 2 ? nullptr : record;
}

Coroutine* MonoBehaviour::TryStartCoroutineForResult(ScriptingMethodPtr method, ScriptingObjectPtr result)
{
    ScriptingClassPtr enumeratorClass = GetScriptingManager().GetCommonClasses().iEnumerator;
    // The declared return type must be exactly the enumerator interface; a method declared to
    // return a class that implements it starts nothing here.
    if (enumeratorClass == nullptr || ScriptingMethodGetReturnClass(method) != enumeratorClass)
        return nullptr;
    return StartCoroutineForEnumerator(result, method);
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObjectPtr argument)
{
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        ErrorStringObject(
            Format("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name,
                   GetName()),
            GetInstanceID());
        return nullptr;
    }
    ScriptingMethodPtr method = FindMethodByName(name);
    if (method == nullptr)
    {
        ErrorStringObject(Format("Coroutine '%s' couldn't be started!", name), GetInstanceID());
        return nullptr;
    }
    return WrapCoroutine(CallMethodOrCoroutine(method, argument));
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged(ScriptingObjectPtr enumerator)
{
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        ErrorStringObject(
            Format("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()),
            GetInstanceID());
        return nullptr;
    }
    return WrapCoroutine(StartCoroutineForEnumerator(enumerator, nullptr));
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    StopFirstMatching(m_Coroutines, GetInstanceID(), &MatchesMethodName, const_cast<char*>(name),
                      [name](const Coroutine& record) { return record.MatchesMethodName(name); });
}

void MonoBehaviour::StopCoroutineByEnumerator(ScriptingObjectPtr enumerator)
{
    // A null enumerator would otherwise match any record whose own enumerator is null.
    if (enumerator == nullptr)
        return;
    StopFirstMatching(m_Coroutines, GetInstanceID(), &MatchesEnumerator, enumerator,
                      [enumerator](const Coroutine& record) { return record.enumerator == enumerator; });
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_Coroutines.empty())
        return;
    if (DelayedCallManager* manager = FindDelayedCallManager())
    {
        const CoroutineDownloadHooks& hooks = HookSlot<CoroutineDownloadHooks>::Get();
        // Resumptions may be queued under either of two callbacks. When no download hook is set,
        // the second argument just repeats the first.
        manager->CancelCallDelayed2(GetInstanceID(), &Coroutine::ResumeFromDelayedCall,
                                    hooks.downloadCheckCallback != nullptr
                                        ? hooks.downloadCheckCallback
                                        : &Coroutine::ResumeFromDelayedCall);
    }
    // The front is read afresh each time because Stop unlinks it; the loop ends only because of
    // that.
    while (!m_Coroutines.empty())
        m_Coroutines.begin()->GetOwner()->Stop();
}
