/*
 * Runs procedural texture generation on a worker thread and hands the results to the thread that
 * calls Update. Materials wait in a link queue until they are packed; input changes for linked
 * materials collect in a pending list, become render requests when generation is queued, sit in
 * the single current slot while computed, and end in the finished list, from which Update uploads
 * and deletes them. Kit callbacks find their way back through the global system pointer and the
 * current slot. Each of the four queues has a mutex and an atomic count, and some paths nest these
 * mutexes, so lock order matters.
 */
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceBudget.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceLinking.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Borrowed, not owned. Kit callbacks that need the system read it here and do nothing when it is
// null.
SubstanceSystem* g_System = nullptr;

// Finished requests integrated by one Update: the counter starts here and is tested after
// each request, so one more than this.
constexpr int kIntegrationCounter = 40;
// ProcessNextRequest calls per wake-up; most find nothing to do.
constexpr int kPassesPerWake = 40;
// Pause between two looks in the loops that wait for the worker: one millisecond.
constexpr double kPollSeconds = 0.001;

// The alignment is raised to at least the default one. On failure the kit receives null after the
// error is logged. FreeOutputs and AddProducedOutput release output buffers under the same label,
// so a change of label has to be made there too.
void* OnMalloc(size_t size, size_t alignment)
{
    void* block =
        AllocateWithLabelOptions(size, std::max<size_t>(alignment, kDefaultMemoryAlignment), kMemSubstance,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (block == nullptr)
        ErrorString("Could not allocate memory in OnMalloc (SubstanceSystem)");
    return block;
}

void OnFree(void* block)
{
    FreeWithLabel(block, kMemSubstance);
}

// Each call moves the running material one budget step up: from 0 it can rise to 1, 2 and 3, and
// at 3 further calls are ignored.
void OnRaiseBudget(SubstanceHandle*)
{
    SubstanceSystem* system = GetSubstanceSystem();
    ProceduralMaterial* material = system != nullptr ? system->GetCurrentMaterial() : nullptr;
    if (material != nullptr && material->GetBudgetStep() != 3)
        system->SetMemoryBudget(*material, true, true);
}

// Declared early because the constructor takes its address; the body needs nothing from the
// constructor and stands at the end.
void OnOutputCompleted(SubstanceHandle* handle, uint32_t outputIndex);

// The answer is cleared first, so each path without a material or a request tells the kit that
// there is no image.
void OnInputImageLock(SubstanceHandle*, uint32_t inputIndex, SubstanceTextureInput** answer,
                      const SubstanceTextureInput* request)
{
    *answer = nullptr;
    SubstanceSystem* system = GetSubstanceSystem();
    ProceduralMaterial* material = system != nullptr ? system->GetCurrentMaterial() : nullptr;
    if (material != nullptr && request != nullptr)
        *answer = material->ApplyInputImage(inputIndex, *request);
}

// Nothing is released per image. ProcessNextRequest releases a material's input images together,
// after a run flagged kProceduralLowBudgetAfterRun.
void OnInputImageUnlock(SubstanceHandle*, uint32_t) {}

template <class Container> bool Contains(const Container& container, const ProceduralMaterial* material)
{
    return std::find(container.begin(), container.end(), material) != container.end();
}

bool HasRequestFor(const std::list<SubstanceRequest*>& requests, const ProceduralMaterial& material)
{
    for (const SubstanceRequest* request : requests)
        if (request->material == &material)
            return true;
    return false;
}

// The caller must hold the list's mutex, and keep it for as long as it uses the result: once the
// lock is gone, another thread may take the request and delete it.
SubstanceRequest* FindRequestFor(const std::list<SubstanceRequest*>& requests,
                                 const ProceduralMaterial& material)
{
    for (SubstanceRequest* request : requests)
        if (request->material == &material)
            return request;
    return nullptr;
}

// Besides matching one material by address, this function's own address tells Forget that the key
// is a material and not a package.
bool IsMaterial(const ProceduralMaterial& material, const void* key)
{
    return &material == key;
}

bool IsOfPackage(const ProceduralMaterial& material, const void* key)
{
    return material.GetPackage() == key;
}
} // namespace

SubstanceSystem* GetSubstanceSystem()
{
    return g_System;
}

void SetSubstanceSystem(SubstanceSystem* system)
{
    g_System = system;
}

// A context that stays null after contextInit gets no callbacks. The worker is not started here:
// the wish is stored, and the first Update that finds work starts the thread.
SubstanceSystem::SubstanceSystem(const SubstanceKitFunctions& kit, bool startWorker)
    : m_Kit(kit), m_ProcessorCount(GetProcessorCount())
{
    m_Kit.contextInit(&m_Context, this, kSubstanceRendererVersion, 0);
    if (m_Context != nullptr)
    {
        const std::pair<uint32_t, void*> callbacks[] = {
            {kSubstanceCallbackMalloc, reinterpret_cast<void*>(&OnMalloc)},
            {kSubstanceCallbackFree, reinterpret_cast<void*>(&OnFree)},
            {kSubstanceCallbackInputImageLock, reinterpret_cast<void*>(&OnInputImageLock)},
            {kSubstanceCallbackInputImageUnlock, reinterpret_cast<void*>(&OnInputImageUnlock)},
            {kSubstanceCallbackRaiseBudget, reinterpret_cast<void*>(&OnRaiseBudget)},
            {kSubstanceCallbackOutputCompleted, reinterpret_cast<void*>(&OnOutputCompleted)},
        };
        for (const auto& [slot, function] : callbacks)
            m_Kit.contextSetCallback(m_Context, slot, function);
    }
    m_WorkerWanted = startWorker;
    // With no thread running yet, this just stores the value; StartWorker passes it on again to
    // set the priority.
    SetProcessorUsage(1);
}

// Called by each Update that finds work, so it must return early once the thread exists.
// m_HasThread is set before SetProcessorUsage because that method touches the thread's priority
// only when the flag is set.
void SubstanceSystem::StartWorker()
{
    if (m_HasThread || !m_WorkerWanted)
        return;
    m_Thread.SetName("VexelSubstanceThread");
    m_Thread.Run(&SubstanceSystem::ThreadMain, this);
    m_HasThread = true;
    SetProcessorUsage(GetProcessorUsage());
}

// Quit is signalled before the semaphore, so the woken worker sees it and leaves its loop. The
// wait must come before the context and the lists are torn down, since the worker uses both; after
// it, the lists can be walked without locks. A worker in the middle of its passes finishes them
// all first, which also empties the current slot.
SubstanceSystem::~SubstanceSystem()
{
    if (m_HasThread)
    {
        m_Thread.SignalQuit();
        m_WakeSemaphore.Signal();
        m_Thread.WaitForExit(false);
    }
    if (m_Context != nullptr)
        m_Kit.contextRelease(m_Context);
    for (std::list<SubstanceRequest*>* requests : {&m_Pending, &m_RenderQueue, &m_Finished})
    {
        for (SubstanceRequest* request : *requests)
        {
            FreeOutputs(request->outputs);
            delete request;
        }
        requests->clear();
    }
}

// Sleeps until Wake signals, then makes a fixed number of passes, each taking at most one render
// request. With 100 requests queued and none added, three wake-ups handle 40, 40 and 20. Work left
// over is not lost: the next Update sees that the system is not idle and wakes the thread again.
int32_t SubstanceSystem::ThreadMain(void* data)
{
    SubstanceSystem& system = *static_cast<SubstanceSystem*>(data);
    while (!system.m_Thread.IsQuitSignaled())
    {
        system.m_WakeSemaphore.WaitForSignal();
        if (system.m_Thread.IsQuitSignaled())
            break;
        for (int pass = 0; pass < kPassesPerWake; ++pass)
            system.ProcessNextRequest();
        // The weak exchange may fail without cause and then reloads held, so it repeats until the
        // flag is 0. Until that moment, Wake sends no further signal.
        int held = system.m_WakeFlag.load();
        while (!system.m_WakeFlag.compare_exchange_weak(held, 0))
        {
        }
    }
    return 0;
}

// Whoever turns the flag from 0 to 1 sends the signal; calls made while it is 1 return. Signals
// therefore do not pile up in the semaphore while the worker is busy.
void SubstanceSystem::Wake()
{
    int expected = 0;
    if (!m_WakeFlag.compare_exchange_strong(expected, 1))
        return;
    m_WakeSignals.fetch_add(1);
    m_WakeSemaphore.Signal();
}

// A cheap snapshot of the counts without locks, which may be outdated on return. The waiting
// methods use locked checks instead. Registered animated materials do not count as work.
bool SubstanceSystem::IsIdle() const
{
    return m_LinkQueueCount.load() == 0 && m_PendingCount.load() == 0 && m_RenderQueueCount.load() == 0 &&
           m_FinishedCount.load() == 0 && m_CurrentCount.load() == 0;
}

// Frees the pixel buffers but not the textures, which are borrowed keys. As the map is emptied, a
// second call finds nothing to free.
void SubstanceSystem::FreeOutputs(SubstanceOutputMap& outputs) const
{
    for (auto& [texture, output] : outputs)
    {
        FreeWithLabel(output.buffer, kMemSubstance);
        output.buffer = nullptr;
    }
    outputs.clear();
}

// A null match deletes every request in the list. The count is refreshed before the lock is
// released, so it agrees with the list for whoever locks next.
void SubstanceSystem::DeleteRequests(std::list<SubstanceRequest*>& requests, std::atomic<int>& count,
                                     Mutex& mutex, bool (*match)(const SubstanceRequest&, const void*),
                                     const void* key)
{
    Mutex::AutoLock lock(mutex);
    for (auto it = requests.begin(); it != requests.end();)
    {
        if (match != nullptr && !match(**it, key))
        {
            ++it;
            continue;
        }
        FreeOutputs((*it)->outputs);
        delete *it;
        it = requests.erase(it);
    }
    count.store(static_cast<int>(requests.size()));
}

void SubstanceSystem::Update(bool cancelQueued)
{
    if (!IsIdle())
    {
        StartWorker();
        Wake();
    }
    // Changes that neither QueueGeneration nor QueueLink picked up since the last Update are
    // dropped with their values. For a linked material, generation must therefore be queued before
    // the next Update for a change to take effect.
    DeleteRequests(m_Pending, m_PendingCount, m_PendingMutex, nullptr, nullptr);
    // Animation pauses during a load wait and when queued work is being cancelled. The list stays
    // locked through the loop, so Forget cannot remove a material halfway; it takes this same lock
    // first.
    if (!m_Waiting.load() && !cancelQueued)
    {
        Mutex::AutoLock lock(m_AnimatedMutex);
        if (!m_Animated.empty())
        {
            const auto* time = static_cast<const TimeManager*>(GetManagerPtrFromContext(kTimeManagerIndex));
            const float now = time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
            for (ProceduralMaterial* material : m_Animated)
                material->AnimateTime(now);
        }
    }
    // The lock covers just the removal from the list, so the worker can add results while textures
    // upload. With 100 requests finished, three Updates integrate 41, 41 and 18.
    for (int counter = kIntegrationCounter;; --counter)
    {
        SubstanceRequest* request = nullptr;
        {
            Mutex::AutoLock lock(m_FinishedMutex);
            if (m_Finished.empty())
                break;
            request = m_Finished.front();
            m_Finished.pop_front();
            m_FinishedCount.store(static_cast<int>(m_Finished.size()));
        }
        for (auto& [texture, output] : request->outputs)
            texture->UploadOutput(output);
        FreeOutputs(request->outputs);
        delete request;
        if (counter == 0)
            break;
    }
    // Drops requests that have not started. The one in the current slot still runs to its end and
    // is integrated by a later Update.
    if (cancelQueued)
        ClearRenderQueue();
}

size_t SubstanceSystem::LinkQueueLength()
{
    Mutex::AutoLock lock(m_LinkQueueMutex);
    return m_LinkQueue.size();
}

// Blocks until nothing of the current load generation is left. On the main thread it drives Update
// itself; on another thread it just polls, and relies on Update being called elsewhere to
// integrate finished requests. Progress follows the link queue: a fall from 10 to 7 reports 3
// steps, while a longer queue reports none and becomes the new base.
void SubstanceSystem::WaitForLoadGeneration(LoadProgress* progress)
{
    m_Waiting.store(true);
    size_t queued = LinkQueueLength();
    if (progress != nullptr)
        progress->total += static_cast<float>(queued);
    // Each material that left the link queue since the last look is one step of the work.
    const auto step = [&]
    {
        const size_t now = LinkQueueLength();
        if (progress != nullptr && now < queued)
            progress->Step(static_cast<float>(queued - now));
        queued = now;
    };
    while (!IsLoadGenerationDone())
    {
        if (Thread::IsMainThread())
            Update(false);
        step();
        Thread::Sleep(kPollSeconds);
    }
    // Reports the materials that left the queue between the last look in the loop and the end of
    // the wait.
    step();
    m_Waiting.store(false);
}

// Returns 0 in each case. Unlike the load wait it leaves m_Waiting alone, so animation is not
// paused on its account.
int SubstanceSystem::WaitForMaterial(ProceduralMaterial& material)
{
    while (IsMaterialPending(material))
    {
        if (Thread::IsMainThread())
            Update(false);
        Thread::Sleep(kPollSeconds);
    }
    return 0;
}

// The places are checked in the order in which work moves through them, so a request that advances
// during the check is met further on and not missed. Work with another tag is ignored: a request
// tagged 4 does not hold up generation 5.
bool SubstanceSystem::IsLoadGenerationDone()
{
    const uint32_t generation = m_LoadGeneration.load();
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        for (const ProceduralMaterial* material : m_LinkQueue)
            if (material->GetLoadTag() == generation)
                return false;
    }
    const auto anyOfGeneration = [generation](Mutex& mutex, const std::list<SubstanceRequest*>& requests)
    {
        Mutex::AutoLock lock(mutex);
        for (const SubstanceRequest* request : requests)
            if (request->loadTag == generation)
                return true;
        return false;
    };
    if (anyOfGeneration(m_PendingMutex, m_Pending) || anyOfGeneration(m_RenderQueueMutex, m_RenderQueue))
        return false;
    {
        Mutex::AutoLock lock(m_CurrentMutex);
        if (m_Current != nullptr && m_Current->loadTag == generation)
            return false;
    }
    return !anyOfGeneration(m_FinishedMutex, m_Finished);
}

// Checks in the order of the flow, as IsLoadGenerationDone does, but leaves out the pending list:
// changes there have no generation queued yet.
bool SubstanceSystem::IsMaterialPending(const ProceduralMaterial& material)
{
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        if (Contains(m_LinkQueue, &material))
            return true;
    }
    {
        Mutex::AutoLock lock(m_RenderQueueMutex);
        if (HasRequestFor(m_RenderQueue, material))
            return true;
    }
    {
        Mutex::AutoLock lock(m_CurrentMutex);
        if (m_Current != nullptr && m_Current->material == &material)
            return true;
    }
    Mutex::AutoLock lock(m_FinishedMutex);
    return HasRequestFor(m_Finished, material);
}

// Picks where a new value goes. An unlinked material takes it at once; a linked one gets it
// through its queued request, its pending request or a new pending one, so a run in progress keeps
// its inputs. A later value for the same name replaces the earlier: 1 and then 2, before the
// worker takes the request, gives one run with 2. A linked material still in the link queue takes
// the value directly, at the end.
void SubstanceSystem::QueueInputChange(ProceduralMaterial& material, const core::string& name,
                                       const SubstanceValue& value)
{
    if (material.HasFlag(kProceduralUnusable))
        return;
    if (material.GetLinkedHandle() == nullptr)
    {
        material.SetInputValue(name, value);
        return;
    }
    {
        Mutex::AutoLock lock(m_RenderQueueMutex);
        if (SubstanceRequest* request = FindRequestFor(m_RenderQueue, material))
        {
            request->values[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_PendingMutex);
        if (SubstanceRequest* request = FindRequestFor(m_Pending, material))
        {
            request->values[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        if (!Contains(m_LinkQueue, &material))
        {
            auto* request = new SubstanceRequest(material);
            request->values[name] = value;
            Mutex::AutoLock pendingLock(m_PendingMutex);
            m_Pending.push_back(request);
            m_PendingCount.store(static_cast<int>(m_Pending.size()));
            return;
        }
    }
    // Applied after the queue lock is given up: a relink it may start takes the link lock,
    // which the worker holds while it takes the queue locks.
    material.SetInputValue(name, value);
}

// Ownership passes to the caller, who must delete the request or queue it. Null means that nothing
// was pending.
SubstanceRequest* SubstanceSystem::TakePendingRequest(const ProceduralMaterial& material)
{
    Mutex::AutoLock lock(m_PendingMutex);
    for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
    {
        if ((*it)->material != &material)
            continue;
        SubstanceRequest* request = *it;
        m_Pending.erase(it);
        m_PendingCount.store(static_cast<int>(m_Pending.size()));
        return request;
    }
    return nullptr;
}

// The caller must already hold m_RenderQueueMutex, since none is taken here. The queue then owns
// the request.
bool SubstanceSystem::AppendToRenderQueue(SubstanceRequest* request)
{
    m_RenderQueue.push_back(request);
    m_RenderQueueCount.store(static_cast<int>(m_RenderQueue.size()));
    return true;
}

// An unlinked material is sent to the link queue first. Those that generate on request need the
// extra flag, because LinkWaitingMaterials would otherwise link them without a run; the other
// behaviors get a run after linking anyway.
void SubstanceSystem::QueueGeneration(ProceduralMaterial& material)
{
    if (material.HasFlag(kProceduralUnusable))
        return;
    if (material.GetLinkedHandle() == nullptr)
    {
        const int32_t behavior = material.GetLoadingBehavior();
        if (behavior == kProceduralGenerateOnRequest || behavior == kProceduralCachedOnRequest)
            material.SetFlag(kProceduralGenerateAfterLink);
        QueueLink(material);
        return;
    }
    // Both locks are held so that a request moves from pending to render queue without being
    // absent from both. Nested locks follow the order link, link queue, pending, render queue,
    // current, finished; code that breaks this order can deadlock with the worker.
    Mutex::AutoLock pendingLock(m_PendingMutex);
    Mutex::AutoLock renderLock(m_RenderQueueMutex);
    // A material in the current slot does not count as queued, so a call during its run brings
    // about another run.
    if (HasRequestFor(m_RenderQueue, material))
        return;
    for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
    {
        if ((*it)->material != &material)
            continue;
        AppendToRenderQueue(*it);
        m_Pending.erase(it);
        m_PendingCount.store(static_cast<int>(m_Pending.size()));
        return;
    }
    AppendToRenderQueue(new SubstanceRequest(material));
}

void SubstanceSystem::QueueLink(ProceduralMaterial& material)
{
    if (material.HasFlag(kProceduralUnusable) || material.GetLinkedHandle() != nullptr)
        return;
    // Pending values are put into the material now, as the next Update would discard them with
    // their request.
    if (SubstanceRequest* request = TakePendingRequest(material))
    {
        for (const auto& [name, value] : request->values)
            material.SetInputValue(name, value);
        delete request;
    }
    Mutex::AutoLock lock(m_LinkQueueMutex);
    if (!Contains(m_LinkQueue, &material))
        m_LinkQueue.push_back(&material);
    m_LinkQueueCount.store(static_cast<int>(m_LinkQueue.size()));
}

// The flag is set before queueing because the worker may take the request at once. After the run
// it lowers the memory budget and releases the input images.
void SubstanceSystem::QueueRegeneration(ProceduralMaterial& material)
{
    material.SetFlag(kProceduralLowBudgetAfterRun);
    QueueGeneration(material);
}

void SubstanceSystem::RegisterAnimated(ProceduralMaterial& material)
{
    if (!material.HasFlag(kProceduralAnimated))
        return;
    Mutex::AutoLock lock(m_AnimatedMutex);
    // A duplicate entry would be animated twice in each Update.
    if (!Contains(m_Animated, &material))
        m_Animated.push_back(&material);
}

void SubstanceSystem::ClearRenderQueue()
{
    DeleteRequests(m_RenderQueue, m_RenderQueueCount, m_RenderQueueMutex, nullptr, nullptr);
}

// Removes all references to the matching materials and returns when the worker no longer uses
// them, so that they can be destroyed afterwards. It waits for a matching run to end and must not
// be called from within that run, where the wait would never finish.
void SubstanceSystem::Forget(bool (*match)(const ProceduralMaterial&, const void*), const void* key)
{
    const auto matchRequest = [](const SubstanceRequest& request, const void* data)
    {
        const auto& [test, value] = *static_cast<const std::pair<decltype(match), const void*>*>(data);
        return test(*request.material, value);
    };
    const std::pair<decltype(match), const void*> requestKey{match, key};
    {
        Mutex::AutoLock animatedLock(m_AnimatedMutex);
        std::erase_if(m_Animated, [&](ProceduralMaterial* material) { return match(*material, key); });
        // The worker holds this lock for a whole link batch, during which it works on copied
        // pointers. Taking it here waits for that batch to end before the queue is cleaned.
        Mutex::AutoLock linkLock(m_LinkMutex);
        Mutex::AutoLock queueLock(m_LinkQueueMutex);
        std::erase_if(m_LinkQueue, [&](ProceduralMaterial* material) { return match(*material, key); });
        m_LinkQueueCount.store(static_cast<int>(m_LinkQueue.size()));
    }
    DeleteRequests(m_RenderQueue, m_RenderQueueCount, m_RenderQueueMutex, matchRequest, &requestKey);
    // A pending change would outlive its material until the next Update.
    DeleteRequests(m_Pending, m_PendingCount, m_PendingMutex, matchRequest, &requestKey);
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_CurrentMutex);
            if (m_Current == nullptr)
                break;
            const ProceduralMaterial& current = *m_Current->material;
            // Materials can share a kit handle, so a run of another material on the same handle
            // also counts as busy. The function comparison comes first because the key may be cast
            // to a material just in that case; for a package it points to an archive.
            const bool busy =
                match(current, key) ||
                (match == &IsMaterial && current.GetLinkedHandle() != nullptr &&
                 current.GetLinkedHandle() == static_cast<const ProceduralMaterial*>(key)->GetLinkedHandle());
            if (!busy)
                break;
        }
        Thread::Sleep(kPollSeconds);
    }
    // Comes after the wait, because the run just awaited may have put its request into this list.
    DeleteRequests(m_Finished, m_FinishedCount, m_FinishedMutex, matchRequest, &requestKey);
    Mutex::AutoLock lock(m_BudgetOwnerMutex);
    // Otherwise the next ActivateBudget would follow a pointer to a material that may be gone.
    if (m_BudgetOwner != nullptr && match(*m_BudgetOwner, key))
        m_BudgetOwner = nullptr;
}

// The flag turns repeated calls into no-ops, for instance when several textures of one material
// are forgotten in turn.
void SubstanceSystem::ForgetMaterial(ProceduralMaterial& material)
{
    if (material.HasFlag(kProceduralForgotten))
        return;
    Forget(&IsMaterial, &material);
    material.SetFlag(kProceduralForgotten);
}

void SubstanceSystem::ForgetTexture(ProceduralTexture& texture)
{
    if (ProceduralMaterial* material = texture.GetCachedMaterial())
        ForgetMaterial(*material);
}

void SubstanceSystem::ForgetPackage(const SubstanceArchive& archive)
{
    Forget(&IsOfPackage, &archive);
}

// Usage 2 or 3 gives the worker normal priority, other values, such as the initial 1, low
// priority. The value also enters the budget, but a handle sees it only at its next
// SetMemoryBudget.
void SubstanceSystem::SetProcessorUsage(int32_t usage)
{
    m_ProcessorUsage.store(usage);
    if (m_HasThread)
        m_Thread.SetPriority(usage == 2 || usage == 3 ? Thread::kNormalPriority : Thread::kLowPriority);
}

// One pass: link what waits, then compute at most one request. Linking comes first because it can
// queue the very request this pass takes.
void SubstanceSystem::ProcessNextRequest()
{
    LinkWaitingMaterials();
    SubstanceRequest* request;
    {
        Mutex::AutoLock lock(m_RenderQueueMutex);
        if (m_RenderQueue.empty())
            return;
        request = m_RenderQueue.front();
        {
            // The slot is filled before the request leaves the queue, with the queue still locked,
            // so waiting code finds it in one place or the other.
            Mutex::AutoLock currentLock(m_CurrentMutex);
            m_Current = request;
            m_CurrentCount.store(1);
        }
        m_RenderQueue.pop_front();
        m_RenderQueueCount.store(static_cast<int>(m_RenderQueue.size()));
    }
    for (const auto& [name, value] : request->values)
        request->material->SetInputValue(name, value);
    // OnOutputCompleted looks up textures by output id in this map, so entries of the previous run
    // must not remain.
    m_OutputMap.clear();
    // No lock is held during the run, as the callbacks lock the current slot themselves. The
    // outputs passed here are the same map that AddProducedOutput fills through m_Current.
    const int produced = request->material->StartComputation(request->outputs);
    // Done while the request is still in the current slot, so Forget keeps waiting until the
    // material is no longer touched.
    if (request->material->HasFlag(kProceduralLowBudgetAfterRun))
    {
        SetMemoryBudget(*request->material, false, false);
        request->material->ReleaseInputImages();
        request->material->ClearFlag(kProceduralLowBudgetAfterRun);
    }
    // The request leaves the current slot and joins the finished list in one step under the
    // current lock: the load's wait never sees it in neither place, nor reads it after the main
    // thread integrated and deleted it.
    Mutex::AutoLock lock(m_CurrentMutex);
    if (produced != 0)
    {
        Mutex::AutoLock finishedLock(m_FinishedMutex);
        m_Finished.push_back(request);
        m_FinishedCount.store(static_cast<int>(m_Finished.size()));
    }
    m_Current = nullptr;
    m_CurrentCount.store(0);
    // A run that produced nothing has no work for Update, so its request ends here.
    if (produced == 0)
    {
        FreeOutputs(request->outputs);
        delete request;
    }
}

// Links a copy of the queue, so other threads can add materials during the packing; those wait for
// a later pass. The link lock stays held to the end, which keeps Forget from returning while the
// copied pointers are in use.
void SubstanceSystem::LinkWaitingMaterials()
{
    if (m_LinkQueueCount.load() == 0)
        return;
    Mutex::AutoLock linkLock(m_LinkMutex);
    std::vector<ProceduralMaterial*> batch;
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        batch = m_LinkQueue;
    }
    if (batch.empty())
        return;
    PackSubstances(batch);
    for (ProceduralMaterial* material : batch)
    {
        if (!material->HasFlag(kProceduralUnusable))
        {
            const int32_t behavior = material->GetLoadingBehavior();
            if (material->HasFlag(kProceduralGenerateAfterLink) ||
                (behavior != kProceduralGenerateOnRequest && behavior != kProceduralCachedOnRequest))
                QueueGeneration(*material);
        }
        // Removed only after its generation was queued: in the other order, a waiting thread could
        // find the material in neither queue and take it for done.
        Mutex::AutoLock lock(m_LinkQueueMutex);
        std::erase(m_LinkQueue, material);
        m_LinkQueueCount.store(static_cast<int>(m_LinkQueue.size()));
    }
    // Marks just the last material, so the earlier runs of the batch do not each lower the budget
    // and release images on account of this step.
    batch.back()->SetFlag(kProceduralLowBudgetAfterRun);
}

// Does nothing without a kit handle. A raised step is stored before the budget is computed, so
// going from 1 to 2 asks for the budget of step 2. handleStart is left out in that case, which
// comes from the kit's own callback. Failures are logged and not returned.
void SubstanceSystem::SetMemoryBudget(ProceduralMaterial& material, bool high, bool raiseStep)
{
    SubstanceHandle* handle = material.GetKitHandle();
    if (handle == nullptr)
        return;
    if (raiseStep)
        material.SetBudgetStep(material.GetBudgetStep() + 1);
    const SubstanceHardResources budget =
        MakeSubstanceBudget(m_ProcessorCount, GetProcessorUsage(), high, material.GetBudgetStep(),
                            material.GetCacheSizeSetting());
    if (m_Kit.handleSwitchHard(handle, 0, &budget, nullptr, 0) != 0)
        ErrorStringObject("Failed to set substance memory budget", material.GetInstanceID());
    if (!raiseStep && m_Kit.handleStart(handle, 0) != 0)
        ErrorStringObject("Failed to update substance memory budget", material.GetInstanceID());
}

void SubstanceSystem::ActivateBudget()
{
    ProceduralMaterial* current = GetCurrentMaterial();
    if (current == nullptr)
        return;
    Mutex::AutoLock lock(m_BudgetOwnerMutex);
    // With a shared handle the old owner is not lowered, since the call below sets the budget of
    // that same handle.
    if (m_BudgetOwner != nullptr && m_BudgetOwner->GetKitHandle() != current->GetKitHandle())
        SetMemoryBudget(*m_BudgetOwner, false, false);
    m_BudgetOwner = current;
    SetMemoryBudget(*current, true, false);
}

// Takes over the buffers in either case and leaves the caller's map empty: without a current
// request they are freed, otherwise they replace what the request held.
void SubstanceSystem::SetCachedOutputs(SubstanceOutputMap& outputs)
{
    Mutex::AutoLock lock(m_CurrentMutex);
    if (m_Current == nullptr)
    {
        FreeOutputs(outputs);
        return;
    }
    FreeOutputs(m_Current->outputs);
    m_Current->outputs.swap(outputs);
}

// Takes ownership of the buffer and frees it when no request is current. A second output for the
// same texture replaces the first, whose buffer is freed unless both share one pointer.
void SubstanceSystem::AddProducedOutput(ProceduralTexture& texture, const SubstanceTexture& output)
{
    Mutex::AutoLock lock(m_CurrentMutex);
    if (m_Current == nullptr)
    {
        FreeWithLabel(output.buffer, kMemSubstance);
        return;
    }
    SubstanceTexture& slot = m_Current->outputs[&texture];
    if (slot.buffer != nullptr && slot.buffer != output.buffer)
        FreeWithLabel(slot.buffer, kMemSubstance);
    slot = output;
}

// Stable for callbacks during a run, because the slot is cleared after it. On other threads the
// answer may be outdated on return.
ProceduralMaterial* SubstanceSystem::GetCurrentMaterial()
{
    Mutex::AutoLock lock(m_CurrentMutex);
    return m_Current != nullptr ? m_Current->material : nullptr;
}

namespace
{
// Turns the kit's output index into an output id, finds the texture for it and hands the pixels to
// the current request. Ids absent from the output map are skipped without a message, while a
// texture now linked to another id gives a warning.
void OnOutputCompleted(SubstanceHandle* handle, uint32_t outputIndex)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    const SubstanceKitFunctions& kit = system->Kit();
    SubstanceOutputDesc desc{};
    if (kit.handleGetOutputDesc(handle, outputIndex, &desc) != 0)
        return;
    const auto found = system->GetOutputMap().find(desc.outputId);
    if (found == system->GetOutputMap().end())
        return;
    ProceduralTexture* texture = found->second;
    if (texture->GetLinkedUID() != desc.outputId)
    {
        WarningString(Format("Received Substance output %08x with no associated texture", desc.outputId));
        return;
    }
    SubstanceTexture output{};
    if (kit.handleGetOutputs(handle, kSubstanceOutputsByUID, desc.outputId, 1, &output) != 0)
    {
        const ProceduralMaterial* material = system->GetCurrentMaterial();
        ErrorStringObject("Failed to retrieve substance texture data",
                          material != nullptr ? material->GetInstanceID() : 0);
        return;
    }
    system->AddProducedOutput(*texture, output);
}
} // namespace
