#pragma once

// The names of the graphics device's built-in shader parameters. Vectors, matrices and
// textures are the three tagged kinds of FastPropertyName (the ID carries the table index);
// the instance (per-object) matrices and vector are only looked up by the device when it
// records where a GPU program expects them (BuiltinShaderParamIndices). The tables are sorted by name
// (strcmp), hold aliases as extra entries pointing at a canonical index, and are built with the name
// registry's first interning and freed with its clean-up. Main thread.

#include <cstddef>
#include <cstdint>

constexpr int32_t kBuiltinVectorCount = 118;
constexpr int32_t kBuiltinMatrixCount = 15;
constexpr int32_t kBuiltinTextureCount = 14;
constexpr int32_t kBuiltinInstanceMatrixCount = 15;
constexpr int32_t kBuiltinInstanceVectorCount = 1;

enum BuiltinParamTable
{
    kBuiltinVectorTable,
    kBuiltinMatrixTable,
    kBuiltinTextureTable,
    kBuiltinInstanceMatrixTable,
    kBuiltinInstanceVectorTable,
    kBuiltinParamTableCount
};

struct BuiltinParamName
{
    const char* name;
    int32_t index;
};

struct BuiltinParamNameTable
{
    const BuiltinParamName* entries = nullptr;
    size_t count = 0;
};

// Builds the five tables unless built; frees them and forgets them (nothing when none).
void BuildBuiltinParamNameTables();
void ReleaseBuiltinPropertyNameTables();

// Empty while the tables are not built.
BuiltinParamNameTable GetBuiltinParamNameTable(BuiltinParamTable table);

// The index of the first entry named exactly `name`, -1 when none.
int32_t FindBuiltinParamName(const BuiltinParamNameTable& table, const char* name);

// True and the index when `name` (canonical or alias) is in that table; false, and `index`
// untouched, when not (or while the tables are not built).
bool LookupBuiltinPropertyNameKind1(const char* name, int32_t* index);
bool LookupBuiltinPropertyNameKind2(const char* name, int32_t* index);
bool LookupBuiltinPropertyNameKind3(const char* name, int32_t* index);
bool FindBuiltinInstanceMatrix(const char* name, int32_t* index);
bool LookupBuiltinPerDrawVectorName(const char* name, int32_t* index);

// The canonical name of a table index, null when the index is outside the table. Need no
// built tables.
const char* GetBuiltinVectorName(int32_t index);
const char* GetBuiltinMatrixName(int32_t index);
const char* GetBuiltinTextureName(int32_t index);
const char* GetBuiltinInstanceMatrixName(int32_t index);
