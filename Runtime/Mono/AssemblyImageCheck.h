#pragma once

// The check a script assembly's bytes pass before the managed runtime's image loader sees
// them. The loader trusts what it reads: a damaged file makes it assert, ask for absurd
// amounts of memory or read past the bytes, while loading or at first use. The check
// covers, all within the file's bytes: the DOS, PE and optional headers, the section table,
// the CLI header and the directories it names, the metadata root and its stream headers,
// the metadata tables (their row counts and sizes, and every heap, table and coded index
// of every row), the type hierarchy, the method bodies (their headers, every instruction
// with the row or string its token names and the instruction its branch leads to, the
// exception clauses), the signatures and the custom attribute values' prologs. What the
// instructions do with the stack is left to the runtime. Any thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// True when the bytes hold a well-formed assembly image; otherwise false with the first
// problem found, as a phrase ("the metadata root lies outside the file").
bool CheckAssemblyImage(const uint8_t* bytes, size_t size, core::string& problem);
