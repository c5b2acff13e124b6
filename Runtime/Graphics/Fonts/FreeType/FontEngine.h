#pragma once

// The font back end's process-wide state on FreeType (FontEngineGlobals, held by the font
// context): the library, created on the engine's labelled allocator through FreeType's
// memory record, the one bitmap that glyphs are converted into, the OS font index with the
// system font folders and the fallback families (OSFontIndex.h), and the face caches that
// hold entries. InitFontEngine and CleanupFontEngine are the Font class's init and cleanup
// callbacks. Every block of the back end is allocated under kFontEngineLabel through
// FontMemoryHooks. Main thread only; FreeType's library, faces and the conversion bitmap
// are not safe for concurrent use.

#include <cstddef>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Fonts/FreeType/OSFontIndex.h"
#include "Runtime/Graphics/Fonts/FreeType/SystemFontTable.h"

class FontFaceCache;

// The one label of everything the font back end allocates.
constexpr MemoryLabel kFontEngineLabel = kMemFont;
constexpr size_t kFontEngineAlignment = 16;

// Where the back end's blocks come from. No owner in the engine (tests override it to count
// or refuse blocks); an empty entry uses the engine's labelled allocator.
struct FontMemoryHooks
{
    void* (*allocate)(size_t size, size_t align, MemoryLabel label, int options) = nullptr;
    void* (*reallocate)(void* block, size_t size, size_t align, MemoryLabel label, int options) = nullptr;
    void (*free)(void* block, MemoryLabel label) = nullptr;
};

struct FontEngineGlobals
{
    FT_Library library = nullptr;
    // The record the library allocates through; freed after the library.
    FT_Memory memory = nullptr;
    bool freeTypeReady = false;
    // Receives every rendered bitmap that is not 8 bits per pixel.
    FT_Bitmap conversionBitmap{};
    bool conversionBitmapInitialised = false;
    // Absent until the first face lookup that misses the caches.
    OSFontIndex* osFontIndex = nullptr;
    // Reset to the one platform folder by every scan.
    FontFileList systemFontFolders;
    // Made empty with the library, its rows entered at the first lookup.
    SystemFontTable* systemFontTable = nullptr;
    FontFamilyList fallbackFontFamilies;
    // Every face cache that holds entries. CleanupFontEngine closes them before the library
    // goes, so a font destroyed later has nothing left to close.
    IntrusiveList<FontFaceCache> liveFaceCaches;
    // The zero bytes that clear a dynamic font's glyph texture, of the largest size cleared so
    // far, and the scratch image in which a glyph is rotated or repacked before its upload.
    core::vector<uint8_t, kMemFont> glyphTextureZeros;
    core::vector<uint8_t, kMemFont> glyphScratch;
};

// Both return the back end's state; null before InitFontEngine and after CleanupFontEngine.
FontEngineGlobals* GetFontEngineGlobals();
// The library, null when the engine is not running or the library could not be created.
FT_Library GetFontLibrary();

void InitFontEngine();
void CleanupFontEngine();

// {user data null, FontMemoryAlloc, FontMemoryFree, FontMemoryRealloc}: FreeType's requests
// go to FontMemoryHooks under kFontEngineLabel, alignment 16.
const FT_MemoryRec_& GetFontMemoryTemplate();
// Creates the library on a record copied from memoryTemplate and adds FreeType's default
// modules. FreeType's error code: 7 (unimplemented feature) when the record cannot be had,
// logged as "FT_Init_FreeType: cannot allocate memory manager".
FT_Error InitFreeTypeLibrary(FT_Library& library, FT_Memory& memory, const FT_MemoryRec_& memoryTemplate);
// Destroys the library, then its record; nothing for a null library. Always 0.
FT_Error DoneFreeTypeLibrary(FT_Library library, FT_Memory memory);

// Blocks of the back end, through FontMemoryHooks, alignment 16.
void* AllocateFontEngineMemory(size_t size, int options);
void FreeFontEngineMemory(void* block);

template <class T> T* NewFontEngineObject()
{
    void* block = AllocateFontEngineMemory(sizeof(T), kAllocateOptionNone);
    return block != nullptr ? new (block) T() : nullptr;
}

template <class T> void DeleteFontEngineObject(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeFontEngineMemory(object);
}

// FreeType's style flags (italic 1, bold 2) as the engine's style bits (bold 1, italic 2).
constexpr int32_t StyleBitsOfFreeTypeFlags(FT_Long styleFlags)
{
    return ((styleFlags & FT_STYLE_FLAG_BOLD) != 0 ? kFontStyleBold : 0) |
           ((styleFlags & FT_STYLE_FLAG_ITALIC) != 0 ? kFontStyleItalic : 0);
}

// Every back-end message: an error without source file or context object.
void LogFontEngineError(const char* message);
