#pragma once

// The procedural texture system: the kit's rendering context, the worker thread
// "VexelSubstanceThread" that links materials, applies their inputs and runs the kit, the
// queues of generation requests between the main thread and the worker, the per-material
// memory budgets and the animated materials. The main thread wakes the worker once per
// frame (Update), advances animated materials and uploads finished outputs; loading code
// waits for the materials a level brought.
//
// A request lives in one place at a time: pending changes -> render queue -> current ->
// finished -> integrated and deleted on the main thread. Each place has its own recursive
// lock; the nesting orders are animated -> link -> link queue (forgetting), link -> link
// queue -> pending changes -> render queue (the worker's linking batch), render queue ->
// current (taking a request), current -> finished (a request done), and the inputs lock ->
// any queue lock (script setters). The worker takes the inputs lock only while it holds none
// of the system's locks, and values applied at once on the main thread are applied after the
// queue lock was given up.

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceKit.h"

struct LoadProgress;

// One generation request: the values to apply before generating, and the outputs made.
struct SubstanceRequest
{
    explicit SubstanceRequest(ProceduralMaterial& owner) : material(&owner), loadTag(owner.GetLoadTag()) {}
    ProceduralMaterial* material;
    // The material's load tag, so that the load's wait never reads a destroyed material.
    uint32_t loadTag;
    std::map<core::string, SubstanceValue> values;
    SubstanceOutputMap outputs;
};

class SubstanceSystem
{
public:
    // The worker starts with the first Update that finds work, so that programs which never
    // generate (the data builder) run no thread. With startWorker false no thread ever runs:
    // tests call ProcessNextRequest themselves.
    explicit SubstanceSystem(const SubstanceKitFunctions& kit, bool startWorker = true);
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    const SubstanceKitFunctions& Kit() const { return m_Kit; }
    SubstanceContext* GetContext() const { return m_Context; }

    // Main thread, once per frame (cancelQueued: the loading step is being stopped).
    void Update(bool cancelQueued);
    // Until every material of the current load generation is generated; progress gets the
    // link queue's length as work and a step per material linked.
    void WaitForLoadGeneration(LoadProgress* progress);
    int WaitForMaterial(ProceduralMaterial& material);
    bool IsIdle() const;
    bool IsLoadGenerationDone();
    bool IsMaterialPending(const ProceduralMaterial& material);
    uint32_t GetLoadGeneration() const { return m_LoadGeneration.load(); }
    void IncrementLoadGeneration() { m_LoadGeneration.fetch_add(1); }

    // Queueing (main thread; QueueGeneration also on the worker).
    void QueueInputChange(ProceduralMaterial& material, const core::string& name,
                          const SubstanceValue& value);
    void QueueGeneration(ProceduralMaterial& material);
    void QueueLink(ProceduralMaterial& material);
    void QueueRegeneration(ProceduralMaterial& material);
    void RegisterAnimated(ProceduralMaterial& material);
    void ClearRenderQueue();
    // Remove every trace of a material (of the material of a texture, of every material of a
    // package) before it is destroyed; waits while the worker generates its linked handle.
    void ForgetMaterial(ProceduralMaterial& material);
    void ForgetTexture(ProceduralTexture& texture);
    void ForgetPackage(const SubstanceArchive& archive);
    void SetProcessorUsage(int32_t usage);
    int32_t GetProcessorUsage() const { return m_ProcessorUsage.load(); }

    // Worker.
    void ProcessNextRequest();
    void LinkWaitingMaterials();
    void SetMemoryBudget(ProceduralMaterial& material, bool high, bool raiseStep);
    void ActivateBudget();
    void SetCachedOutputs(SubstanceOutputMap& outputs);
    // The kit's output for a texture of the current request, whose buffer it now owns.
    void AddProducedOutput(ProceduralTexture& texture, const SubstanceTexture& output);
    // The linked output UIDs of the current run's textures.
    std::map<uint32_t, ProceduralTexture*>& GetOutputMap() { return m_OutputMap; }
    ProceduralMaterial* GetCurrentMaterial();
    // Held for a whole linking batch, and by a material's relink.
    Mutex& GetLinkMutex() { return m_LinkMutex; }

    // Wake-ups signalled so far (at most one is outstanding at a time).
    int GetWakeSignalCount() const { return m_WakeSignals.load(); }
    void FreeOutputs(SubstanceOutputMap& outputs) const;

private:
    static int32_t ThreadMain(void* system);
    void StartWorker();
    size_t LinkQueueLength();
    void Wake();
    void DeleteRequests(std::list<SubstanceRequest*>& requests, std::atomic<int>& count, Mutex& mutex,
                        bool (*match)(const SubstanceRequest&, const void*), const void* key);
    SubstanceRequest* TakePendingRequest(const ProceduralMaterial& material);
    bool AppendToRenderQueue(SubstanceRequest* request);
    void Forget(bool (*match)(const ProceduralMaterial&, const void*), const void* key);

    const SubstanceKitFunctions& m_Kit;
    SubstanceContext* m_Context = nullptr;
    // Read once: the platform answers it from the file system, and every generation's budget
    // needs it.
    const int m_ProcessorCount;
    std::atomic<uint32_t> m_LoadGeneration{0};
    std::atomic<int32_t> m_ProcessorUsage{1};

    // Worker only.
    std::map<uint32_t, ProceduralTexture*> m_OutputMap;

    Mutex m_LinkMutex;
    Mutex m_LinkQueueMutex;
    std::vector<ProceduralMaterial*> m_LinkQueue;
    Mutex m_PendingMutex;
    std::list<SubstanceRequest*> m_Pending;
    Mutex m_RenderQueueMutex;
    std::list<SubstanceRequest*> m_RenderQueue;
    Mutex m_CurrentMutex;
    SubstanceRequest* m_Current = nullptr;
    Mutex m_FinishedMutex;
    std::list<SubstanceRequest*> m_Finished;
    Mutex m_BudgetOwnerMutex;
    ProceduralMaterial* m_BudgetOwner = nullptr;
    Mutex m_AnimatedMutex;
    std::vector<ProceduralMaterial*> m_Animated;
    // The sizes of the containers, updated under their locks, read by IsIdle without them.
    std::atomic<int> m_LinkQueueCount{0};
    std::atomic<int> m_PendingCount{0};
    std::atomic<int> m_RenderQueueCount{0};
    std::atomic<int> m_CurrentCount{0};
    std::atomic<int> m_FinishedCount{0};

    // Main thread.
    Thread m_Thread;
    bool m_WorkerWanted = false;
    bool m_HasThread = false;
    std::atomic<bool> m_Waiting{false};
    Semaphore m_WakeSemaphore;
    // 1 while a wake-up of the worker is outstanding; changed only by compare-and-swap.
    std::atomic<int> m_WakeFlag{0};
    std::atomic<int> m_WakeSignals{0};
};

// The one system, null before SubstanceArchive's class set-up and after its clean-up.
SubstanceSystem* GetSubstanceSystem();
void SetSubstanceSystem(SubstanceSystem* system);
