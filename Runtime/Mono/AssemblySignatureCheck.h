#pragma once

// The grammar of the signatures in an assembly's blob heap, checked for the assembly check
// (AssemblyImageCheck.h): every element a known one, every count and compressed number
// inside the blob, every type token naming a row that exists. The runtime trusts them when
// it lays out classes and compiles methods.

#include <cstddef>
#include <cstdint>

// The metadata table that type tokens and coded indices name, by number.
constexpr uint32_t kTypeRefTable = 0x01;
constexpr uint32_t kTypeDefTable = 0x02;
constexpr uint32_t kTypeSpecTable = 0x1B;

enum class SignatureKind
{
    kField,
    kMethod,
    // A member reference names a field or a method.
    kFieldOrMethod,
    kProperty,
    // A stand-alone signature holds locals or the method of an indirect call.
    kLocalsOrMethod,
    kType,
    kMethodInstantiation,
};

// rows: the row counts of the metadata tables 0x00 to 0x2C, for the type tokens.
bool IsWellFormedSignature(const uint8_t* bytes, size_t size, SignatureKind kind, const uint32_t* rows);
