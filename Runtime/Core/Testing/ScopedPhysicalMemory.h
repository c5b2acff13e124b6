#pragma once

// Installs the Linux platform services with a chosen physical memory for its lifetime, so a
// test can put the engine on a machine of any size; the Linux services answer the rest.

#include <cstdint>

#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"

class ScopedPhysicalMemory : public LinuxPlatformServices
{
public:
    explicit ScopedPhysicalMemory(int32_t memoryMB) : m_MemoryMB(memoryMB) { SetPlatformServices(this); }
    ~ScopedPhysicalMemory() override { SetPlatformServices(nullptr); }
    ScopedPhysicalMemory(const ScopedPhysicalMemory&) = delete;
    ScopedPhysicalMemory& operator=(const ScopedPhysicalMemory&) = delete;

    int32_t GetPhysicalMemoryMB() override { return m_MemoryMB; }

private:
    int32_t m_MemoryMB;
};
