#pragma once

// The command lists of one script class's serialized fields, one per visitor (binary read,
// binary write, type tree, and the references-only list of the remapper), built together in
// that order on the first transfer of any instance of the class and shared by all of them afterwards,
// and the transfers of an instance's fields through them. The cache hangs off the class's
// MonoScriptCache: the first transfer builds a cache and installs it with a compare-exchange
// from null; a thread that loses the race frees its own and uses the installed one. Once
// installed the cache is only read, from any thread.

#include "Runtime/Mono/ScriptFieldClasses.h"
#include "Runtime/Serialize/ScriptFieldReadCommands.h"
#include "Runtime/Serialize/ScriptFieldRemapCommands.h"
#include "Runtime/Serialize/ScriptFieldTypeTreeCommands.h"
#include "Runtime/Serialize/ScriptFieldWriteCommands.h"

struct MonoScriptCache;

struct ScriptTransferCache
{
    explicit ScriptTransferCache(const CommonScriptingClasses& common);

    ScriptFieldClassSet classes;
    ReadCommandList read;
    WriteCommandList write;
    TypeTreeCommandList typeTree;
    // Built for references only.
    RemapCommandList remap;
};

// The installed cache of the class, built on first use; null for a null cache or one
// without a class.
const ScriptTransferCache* GetScriptTransferCache(MonoScriptCache* cache);
// Frees a cache with its lists and classes; null does nothing.
void DestroyScriptTransferCache(ScriptTransferCache* cache);

// An instance's serialized fields through the cached list of the visitor, with the class's
// serialization callbacks. Nothing without an instance or a usable cache.
void TransferScriptInstanceFields(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance,
                                  MonoScriptCache* cache);
void TransferScriptInstanceFields(BinaryReadTransfer& transfer, ScriptingObjectPtr instance,
                                  MonoScriptCache* cache);
void TransferScriptInstanceFields(TypeTreeBuilder& transfer, ScriptingObjectPtr instance,
                                  MonoScriptCache* cache);
void TransferScriptInstanceFields(PPtrRemapTransfer& transfer, ScriptingObjectPtr instance,
                                  MonoScriptCache* cache);
