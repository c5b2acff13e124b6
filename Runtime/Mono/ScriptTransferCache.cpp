/*
 * Builds and shares the command lists of a script class, then runs the one that fits the visitor
 * over an instance. Each TransferScriptInstanceFields overload names its list, RunCachedList
 * fetches the cache, and GetScriptTransferCache builds it if the class has none yet. Building
 * works on a private object, which the atomic pointer in MonoScriptCache publishes only once it is
 * complete.
 */
#include "Runtime/Mono/ScriptTransferCache.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldRuntime.h"

// The classes member is declared before the lists, so it is destroyed after them and the
// descriptions outlive the commands built from them.
ScriptTransferCache::ScriptTransferCache(const CommonScriptingClasses& common)
    : classes(common), read(GetScriptFieldRuntime()), write(GetScriptFieldRuntime()),
      typeTree(GetScriptFieldRuntime()), remap(GetScriptFieldRuntime(), true)
{
}

const ScriptTransferCache* GetScriptTransferCache(MonoScriptCache* cache)
{
    if (cache == nullptr || cache->klass == nullptr)
        return nullptr;
    ScriptTransferCache* installed = cache->transferCache.load(std::memory_order_acquire);
    if (installed != nullptr)
        return installed;

    ScriptTransferCache* built =
        VEXEL_NEW(ScriptTransferCache, kMemMono, GetMonoManager().GetCommonClasses());
    ScriptFieldClass& scriptClass = built->classes.Get(cache->klass);
    BuildScriptTransferCommands(scriptClass, built->read);
    BuildScriptTransferCommands(scriptClass, built->write);
    BuildScriptTransferCommands(scriptClass, built->typeTree);
    BuildScriptTransferCommands(scriptClass, built->remap);
    // The expected value, installed, is null here. On failure the exchange writes the winner's
    // pointer into it, and that is returned below. The strong form matters: a spurious failure
    // would leave it null.
    if (cache->transferCache.compare_exchange_strong(installed, built, std::memory_order_acq_rel,
                                                     std::memory_order_acquire))
        return built;
    DestroyScriptTransferCache(built);
    return installed;
}

void DestroyScriptTransferCache(ScriptTransferCache* cache)
{
    VEXEL_DELETE(cache, kMemMono);
}

namespace
{
template <class Visitor>
void RunCachedList(Visitor& transfer, ScriptingObjectPtr instance, MonoScriptCache* cache,
                   const ScriptTransferCommandList<Visitor> ScriptTransferCache::*list)
{
    // Tested first, so a missing instance does not cause a cache to be built.
    if (instance == nullptr)
        return;
    if (const ScriptTransferCache* cached = GetScriptTransferCache(cache))
        RunScriptTransferCommands(cached->*list, instance, transfer);
}
} // namespace

void TransferScriptInstanceFields(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance,
                                  MonoScriptCache* cache)
{
    RunCachedList(transfer, instance, cache, &ScriptTransferCache::write);
}

void TransferScriptInstanceFields(BinaryReadTransfer& transfer, ScriptingObjectPtr instance,
                                  MonoScriptCache* cache)
{
    RunCachedList(transfer, instance, cache, &ScriptTransferCache::read);
}

void TransferScriptInstanceFields(TypeTreeBuilder& transfer, ScriptingObjectPtr instance,
                                  MonoScriptCache* cache)
{
    RunCachedList(transfer, instance, cache, &ScriptTransferCache::typeTree);
}

void TransferScriptInstanceFields(PPtrRemapTransfer& transfer, ScriptingObjectPtr instance,
                                  MonoScriptCache* cache)
{
    RunCachedList(transfer, instance, cache, &ScriptTransferCache::remap);
}
