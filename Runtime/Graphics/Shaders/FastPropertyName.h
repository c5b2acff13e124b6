#pragma once

// A shader property named by a 32-bit ID interned once from its name text, so that property
// sheets and programs compare IDs, never strings. The two top bits give the kind: 0 an
// ordinary name, numbered in the order first interned (0, 1, 2 ...); 1, 2 and 3 a built-in
// vector, matrix or texture of the graphics device, whose low 30 bits are the index in that
// built-in table (BuiltinPropertyNames.h). The ordinary numbering is never reset, so an ID
// stays valid for the process. The registry takes no lock: names are interned on the main
// thread or during static initialisation.

#include <cstdint>

enum PropertyNameKind
{
    kPropertyNameOrdinary = 0,
    kPropertyNameBuiltinVector = 1,
    kPropertyNameBuiltinMatrix = 2,
    kPropertyNameBuiltinTexture = 3
};

constexpr uint32_t kPropertyNameKindShift = 30;
constexpr uint32_t kPropertyNameIndexMask = 0x3FFFFFFFu;

struct FastPropertyName
{
    // -1, not initialised, until Init.
    int32_t index = -1;

    // Sets and returns the ID of a NUL-terminated name: the one stored when the name was
    // interned before, else its built-in ID (vector, then matrix, then texture tables), else
    // the next ordinary number. The registry keeps a copy of the name; the first interning
    // also builds the built-in tables.
    int32_t Init(const char* name);

    // The name text: a built-in's canonical name, an ordinary ID's interned name, else
    // "<noninit>".
    const char* GetName() const;

    PropertyNameKind GetKind() const
    {
        return static_cast<PropertyNameKind>(static_cast<uint32_t>(index) >> kPropertyNameKindShift);
    }
    int32_t GetBuiltinIndex() const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(index) & kPropertyNameIndexMask);
    }
    bool IsBuiltin() const { return index != -1 && GetKind() != kPropertyNameOrdinary; }

    bool operator==(const FastPropertyName& other) const = default;
    // Signed order: built-in matrices and textures, then ordinary names, then built-in vectors.
    bool operator<(const FastPropertyName& other) const { return index < other.index; }

    // The low 28 bits of the CRC-32 (IEEE 802.3) of the name's bytes.
    static uint32_t ComputeNameHash(const char* name);
    // The ID of the interned name, the last in name order, whose hash is `hash`; -1 when none
    // or before any interning.
    static int32_t FindIDByNameHash(uint32_t hash);

    // Frees every interned name and the registry itself, and the built-in name tables; at
    // process end only, since static names keep their IDs. A later Init starts a new
    // registry, numbering ordinary names on where it stopped.
    static void CleanupNameMap();
};

// The interned name of the text (FastPropertyName::Init), for a name kept in a constant.
inline FastPropertyName InternPropertyName(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property;
}
