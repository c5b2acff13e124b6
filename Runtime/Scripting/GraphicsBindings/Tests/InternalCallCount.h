#pragma once

// Shared by the binding tests: how many internal calls a managed class declares, each
// checked to be registered with the runtime.

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

inline int CountRegisteredInternalCalls(MonoClass* klass)
{
    // MethodImplAttributes.InternalCall of the CLI metadata.
    constexpr uint32_t kInternalCallImplementation = 0x1000;
    int count = 0;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        uint32_t implementationFlags = 0;
        mono_method_get_flags(method, &implementationFlags);
        if ((implementationFlags & kInternalCallImplementation) == 0)
            continue;
        ++count;
        EXPECT_NE(mono_lookup_internal_call(method), nullptr) << mono_method_get_name(method);
    }
    return count;
}
