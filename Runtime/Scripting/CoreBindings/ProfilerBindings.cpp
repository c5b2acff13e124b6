// VexelEngine.Profiler: this player has no profiler. It is never supported or enabled, has no
// log file, ignores samples and reports no heap; its setters log an error. The memory totals
// are the memory manager's. VexelEngineInternal.Reproduction's screenshot is refused.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
void RefuseSetting()
{
    ErrorString("Profiler is not supported in this build");
}

const ScriptingClassCalls kProfiler("VexelEngine.Profiler");
const ScriptingClassCalls kReproduction("VexelEngineInternal.Reproduction");

const ScriptingInternalCall kProfilerCalls[] = {
    kProfiler.Call("get_supported", [] { return false; }),
    kProfiler.Call("get_logFile", []() -> ScriptingStringPtr { return nullptr; }),
    kProfiler.Call("set_logFile", [](ScriptingStringPtr) { RefuseSetting(); }),
    kProfiler.Call("get_enableBinaryLog", [] { return false; }),
    kProfiler.Call("set_enableBinaryLog", [](bool) { RefuseSetting(); }),
    kProfiler.Call("get_enabled", [] { return false; }),
    kProfiler.Call("set_enabled", [](bool) { RefuseSetting(); }),
    kProfiler.Call("AddFramesFromFile", [](ScriptingStringPtr) {}),
    kProfiler.Call("BeginSample", [](ScriptingStringPtr, ScriptingObjectPtr) {}),
    kProfiler.Call("BeginSampleOnly", [](ScriptingStringPtr) {}),
    kProfiler.Call("EndSample", [] {}),
    kProfiler.Call("get_usedHeapSize", [] { return uint32_t{0}; }),
    kProfiler.Call("GetRuntimeMemorySize", [](ScriptingObjectPtr) { return int32_t{0}; }),
    kProfiler.Call("GetMonoHeapSize", [] { return uint32_t{0}; }),
    kProfiler.Call("GetMonoUsedSize", [] { return uint32_t{0}; }),
    kProfiler.Call("GetTotalAllocatedMemory", &GetTotalAllocatedMemory),
    kProfiler.Call("GetTotalUnusedReservedMemory", &GetTotalSpareReservedMemory),
    kProfiler.Call("GetTotalReservedMemory", &GetTotalReservedMemory),
};

const ScriptingInternalCall kReproductionCalls[] = {
    kReproduction.Call("CaptureScreenshot", []
                       { RaiseVexelException("This method only works with internal development builds."); }),
};
} // namespace

void AddProfilerInternalCalls()
{
    AddScriptingInternalCalls(kProfilerCalls);
    AddScriptingInternalCalls(kReproductionCalls);
}
