/*
 * Starts and stops the font back end and routes its memory. FreeType's allocation callbacks and
 * the engine's own objects go through the same hook-or-allocator choice, and the state hangs off
 * the font context, where the getters look it up on each call. Startup publishes that state first
 * and then fills it; shutdown releases whatever depends on the library before the library, and the
 * state itself last.
 */
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"

#include FT_MODULE_H

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Fonts/FontContext.h"
#include "Runtime/Graphics/Fonts/FreeType/FontFaceCache.h"

namespace
{
// FreeType's code for an unimplemented feature.
constexpr FT_Error kMemoryRecordRefused = 7;

// FreeType passes sizes as long; a negative one is refused.
void* FontMemoryAlloc(FT_Memory, long size)
{
    // Without the test, -1 would turn into the largest size_t. FreeType takes the null as a failed
    // allocation.
    return size >= 0 ? AllocateFontEngineMemory(static_cast<size_t>(size), kAllocateOptionNone) : nullptr;
}

void FontMemoryFree(FT_Memory, void* block)
{
    FreeFontEngineMemory(block);
}

// The current size is not needed: the allocator knows its blocks.
void* FontMemoryRealloc(FT_Memory, long, long newSize, void* block)
{
    // Returns before the block is touched, so the old block stays valid and remains FreeType's to
    // free.
    if (newSize < 0)
        return nullptr;
    const FontMemoryHooks& hooks = HookSlot<FontMemoryHooks>::Get();
    // Each hook is tested on its own: overriding only this one still leaves first allocations and
    // frees to the engine's allocator.
    if (hooks.reallocate != nullptr)
        return hooks.reallocate(block, static_cast<size_t>(newSize), kFontEngineAlignment, kFontEngineLabel,
                                kAllocateOptionNone);
    return ReallocateWithLabel(block, static_cast<size_t>(newSize), kFontEngineAlignment, kFontEngineLabel,
                               kAllocateOptionNone, __FILE__, __LINE__);
}

// The user pointer can be null because none of the callbacks reads its FT_Memory argument.
constexpr FT_MemoryRec_ kFontMemoryTemplate{nullptr, &FontMemoryAlloc, &FontMemoryFree, &FontMemoryRealloc};
} // namespace

void* AllocateFontEngineMemory(size_t size, int options)
{
    const FontMemoryHooks& hooks = HookSlot<FontMemoryHooks>::Get();
    if (hooks.allocate != nullptr)
        return hooks.allocate(size, kFontEngineAlignment, kFontEngineLabel, options);
    return AllocateWithLabelOptions(size, kFontEngineAlignment, kFontEngineLabel, options, __FILE__,
                                    __LINE__);
}

void FreeFontEngineMemory(void* block)
{
    const FontMemoryHooks& hooks = HookSlot<FontMemoryHooks>::Get();
    if (hooks.free != nullptr)
        hooks.free(block, kFontEngineLabel);
    else
        FreeWithLabel(block, kFontEngineLabel);
}

void LogFontEngineError(const char* message)
{
    LogDebugString(message, 0, "", 0, kLogError);
}

FontEngineGlobals* GetFontEngineGlobals()
{
    return GetFontContext().engine;
}

FT_Library GetFontLibrary()
{
    const FontEngineGlobals* globals = GetFontEngineGlobals();
    return globals != nullptr ? globals->library : nullptr;
}

const FT_MemoryRec_& GetFontMemoryTemplate()
{
    return kFontMemoryTemplate;
}

FT_Error InitFreeTypeLibrary(FT_Library& library, FT_Memory& memory, const FT_MemoryRec_& memoryTemplate)
{
    library = nullptr;
    memory = nullptr;
    // The record gets a block of its own because the library keeps the pointer and allocates
    // through it for as long as it lives.
    auto* record =
        static_cast<FT_Memory>(AllocateFontEngineMemory(sizeof(FT_MemoryRec_), kAllocateOptionNone));
    if (record == nullptr)
    {
        LogFontEngineError("FT_Init_FreeType: cannot allocate memory manager");
        return kMemoryRecordRefused;
    }
    *record = memoryTemplate;
    if (const FT_Error error = FT_New_Library(record, &library); error != 0)
    {
        // No library took the record over, so it is freed here. memory is still null at this
        // point, and the caller gets either both pointers or neither.
        FreeFontEngineMemory(record);
        library = nullptr;
        return error;
    }
    // FT_New_Library registers no modules; without this step there would be no font drivers to
    // open a face and no rasteriser to render a glyph.
    FT_Add_Default_Modules(library);
    memory = record;
    return 0;
}

FT_Error DoneFreeTypeLibrary(FT_Library library, FT_Memory memory)
{
    // A failed InitFreeTypeLibrary leaves the record null along with the library, so returning
    // here leaks nothing.
    if (library == nullptr)
        return 0;
    // Destroying the library frees its blocks through the record, so the record has to go second.
    FT_Done_Library(library);
    FreeFontEngineMemory(memory);
    return 0;
}

void InitFontEngine()
{
    FontContext& context = GetFontContext();
    // A repeated call keeps the running state, with its library and caches.
    if (context.engine != nullptr)
        return;
    FontEngineGlobals* globals = NewFontEngineObject<FontEngineGlobals>();
    if (globals == nullptr)
        return;
    // Set before the library is created: if that fails, the error is logged and the state stays
    // reachable, with GetFontLibrary returning null.
    context.engine = globals;
    globals->systemFontTable = NewFontEngineObject<SystemFontTable>();
    if (InitFreeTypeLibrary(globals->library, globals->memory, GetFontMemoryTemplate()) != 0)
        LogFontEngineError("Could not initialize FreeType");
    globals->freeTypeReady = true;
}

void CleanupFontEngine()
{
    FontContext& context = GetFontContext();
    FontEngineGlobals* globals = context.engine;
    if (globals == nullptr)
        return;
    if (globals->conversionBitmapInitialised)
    {
        // The bitmap's buffer came from the library's memory, so it is released while the library
        // still exists. The flag guards against handing over a descriptor that was never
        // initialised.
        FT_Bitmap_Done(globals->library, &globals->conversionBitmap);
        globals->conversionBitmapInitialised = false;
    }
    // Fonts may outlive the engine: their faces go with the library, so their caches are
    // closed now and their destructors find nothing to close.
    while (!globals->liveFaceCaches.empty())
        CloseFontFaceCache(*globals->liveFaceCaches.begin()->GetOwner());
    if (globals->freeTypeReady)
    {
        DoneFreeTypeLibrary(globals->library, globals->memory);
        globals->library = nullptr;
        globals->memory = nullptr;
        globals->freeTypeReady = false;
    }
    FreeOSFontIndex();
    DeleteFontEngineObject(globals->systemFontTable);
    globals->systemFontTable = nullptr;
    // Cleared before the block is freed, so GetFontEngineGlobals returns null rather than a
    // dangling pointer, and a later InitFontEngine starts afresh.
    context.engine = nullptr;
    DeleteFontEngineObject(globals);
}
