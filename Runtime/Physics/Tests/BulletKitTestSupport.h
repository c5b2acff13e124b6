#pragma once

// The Bullet kit without the engine: an allocator over the C library and an output stream
// that counts the kit's errors.

#include <cstdint>
#include <cstdlib>

#include "Runtime/Physics/PhysKit.h"

class KitTestAllocator final : public PhysKit::Allocator
{
public:
    void* malloc(size_t size) override
    {
        largest = size > largest ? size : largest;
        return std::aligned_alloc(16, (size + 15) / 16 * 16);
    }
    void* mallocDEBUG(size_t size, const char*, int32_t) override { return malloc(size); }
    void* realloc(void* block, size_t size) override { return std::realloc(block, size); }
    void free(void* block) override { std::free(block); }
    void check() override {}
    // The largest block asked for.
    size_t largest = 0;
};

class KitTestOutput final : public PhysKit::OutputStream
{
public:
    void reportError(int32_t, const char*, const char*, int32_t) override { ++errors; }
    int32_t reportAssertViolation(const char*, const char*, int32_t) override { return 0; }
    void print(const char*) override {}
    int errors = 0;
};
