/*
 * Checks that the bytes of a managed assembly hold consistent headers, metadata, method bodies and
 * blobs, stopping at the first problem and describing it in a string. ImageCheck::Run fixes the
 * order: sections come first because mapping an address needs them, then the streams, then the row
 * counts and table positions that cell reads need. Later steps rely on what earlier ones stored in
 * members and do not repeat tests already made, so they cannot be reordered freely. The constant
 * tables describe columns, coded indexes and instruction operands, and the checks are driven by
 * them.
 */
#include "Runtime/Mono/AssemblyImageCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/AssemblySignatureCheck.h"

namespace
{
// The layouts are those of the common language infrastructure's file format: a PE file
// whose data directory 14 names the CLI header, which names the metadata.

constexpr uint32_t kPESignature = 0x00004550;
constexpr uint32_t kMetadataSignature = 0x424A5342;
constexpr uint16_t kPE32Magic = 0x10b;
constexpr uint16_t kPE32PlusMagic = 0x20b;
constexpr uint32_t kCLIHeaderDirectory = 14;
constexpr uint32_t kDataDirectoryCount = 16;
constexpr uint32_t kCertificateDirectory = 4;
constexpr uint32_t kDebugDirectory = 6;
constexpr uint32_t kDebugEntrySize = 28;
// Used twice as a lower bound: for the size in the data directory and for the byte count that the
// header states about itself.
constexpr uint32_t kCLIHeaderSize = 72;
// The PE format's limit; the runtime reads the whole table.
constexpr uint32_t kMaximumSectionCount = 96;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kMaximumVersionLength = 255;
// Includes the terminating zero, so the longest accepted name has 31 characters.
constexpr uint32_t kMaximumStreamNameLength = 32;
// The runtime keeps a table's row count in 24 bits, as tokens do.
constexpr uint32_t kMaximumRowCount = 0xFFFFFF;

// A borrowed, bounded view of memory; it copies and frees nothing. One view covers the file, and
// narrower ones cover the metadata, the table stream or a heap, so that offsets are tested against
// the innermost range.
class Bytes
{
public:
    Bytes(const uint8_t* data, uint64_t size) : m_Data(data), m_Size(size) {}

    // Subtracting after the first test avoids the overflow that offset + count could have. With a
    // size of 100, offset 90 accepts a count of 10 and refuses 11. An empty range at the very end
    // is accepted.
    bool Has(uint64_t offset, uint64_t count) const { return offset <= m_Size && count <= m_Size - offset; }
    // Leaves value as it was when the bytes are not there, so callers that ignore the result need
    // an initialized variable or an earlier range test.
    template <class T> bool Read(uint64_t offset, T& value) const
    {
        if (!Has(offset, sizeof(T)))
            return false;
        // Copying works at any alignment; offsets in the image need not suit the alignment of T.
        std::memcpy(&value, m_Data + offset, sizeof(T));
        return true;
    }
    // A little-endian unsigned value of 1, 2 or 4 bytes.
    bool ReadSized(uint64_t offset, uint32_t width, uint32_t& value) const
    {
        if (!Has(offset, width))
            return false;
        value = 0;
        // Any width up to 4 works, including the 3-byte sizes of fat method data sections. The
        // bytes 0x34 0x12 give 0x1234, with no sign extension.
        for (uint32_t i = 0; i < width; ++i)
            value |= uint32_t(m_Data[offset + i]) << (8 * i);
        return true;
    }
    // Makes no range test: callers must have established that the bytes they read from the pointer
    // exist.
    const uint8_t* At(uint64_t offset) const { return m_Data + offset; }
    uint64_t Size() const { return m_Size; }

private:
    const uint8_t* m_Data;
    uint64_t m_Size;
};

// The part of a section header that address mapping needs. Sizes are those of the data in the
// file, as the checks read file bytes and not a loaded image.
struct Section
{
    uint32_t virtualAddress = 0;
    uint32_t rawSize = 0;
    uint32_t rawOffset = 0;
};

// The metadata tables 0x00 to 0x2C and their columns.
constexpr uint32_t kTableCount = 0x2D;
// The kind decides both how wide a cell is (ColumnWidth) and which values it may hold (CheckCell).
// A new kind needs a case in both.
enum ColumnKind : uint8_t
{
    kU16,
    kU32,
    kStringIndex,
    kGuidIndex,
    kBlobIndex,
    kTableIndex,
    // The first of a run of rows of the table: one past its last row marks an empty run.
    kListIndex,
    kCodedIndex,
};
// The meaning of target depends on kind; for heap indexes and plain numbers it stays 0 and is not
// read.
struct Column
{
    ColumnKind kind;
    // kTableIndex: the table; kCodedIndex: the coded-index kind.
    uint8_t target = 0;
};

// The values index kCodedIndexes, so the two must keep the same order.
enum CodedKind : uint8_t
{
    kTypeDefOrRef,
    kHasConstant,
    kHasCustomAttribute,
    kHasFieldMarshal,
    kHasDeclSecurity,
    kMemberRefParent,
    kHasSemantics,
    kMethodDefOrRef,
    kMemberForwarded,
    kImplementation,
    kCustomAttributeType,
    kResolutionScope,
    kTypeOrMethodDef,
    kCodedKindCount,
};
// Marks a tag that has no table. It lies above the highest table number, 0x2C, and must be tested
// before a target is used to index m_Rows.
constexpr uint8_t kNoTable = 0xFF;
// A coded index packs a tag in its low tagBits and a row number above them; the tag selects an
// entry of targets. With 2 tag bits, 0x0D is tag 1 and row 3. Entries of targets from targetCount
// on are filler.
struct CodedIndex
{
    uint32_t tagBits;
    uint32_t targetCount;
    uint8_t targets[22];
};
// clang-format off
constexpr CodedIndex kCodedIndexes[kCodedKindCount] = {
    {2, 3, {0x02, 0x01, 0x1B}},
    {2, 3, {0x04, 0x08, 0x17}},
    {5, 22, {0x06, 0x04, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x00, 0x0E, 0x17, 0x14, 0x11, 0x1A, 0x1B, 0x20,
             0x23, 0x26, 0x27, 0x28, 0x2A, 0x2C, 0x2B}},
    {1, 2, {0x04, 0x08}},
    {2, 3, {0x02, 0x06, 0x20}},
    {3, 5, {0x02, 0x01, 0x1A, 0x06, 0x1B}},
    {1, 2, {0x14, 0x17}},
    {1, 2, {0x06, 0x0A}},
    {1, 2, {0x04, 0x06}},
    {2, 3, {0x26, 0x23, 0x27}},
    {3, 5, {kNoTable, kNoTable, 0x06, 0x0A, kNoTable}},
    {2, 4, {0x00, 0x1A, 0x23, 0x01}},
    {1, 2, {0x02, 0x06}},
};

// Short names that keep the schema rows below readable as one line for each table.
constexpr Column U16{kU16};
constexpr Column U32{kU32};
constexpr Column Str{kStringIndex};
constexpr Column Guid{kGuidIndex};
constexpr Column Blob{kBlobIndex};
constexpr Column Table(uint8_t table) { return Column{kTableIndex, table}; }
constexpr Column List(uint8_t table) { return Column{kListIndex, table}; }
constexpr Column Coded(CodedKind kind) { return Column{kCodedIndex, kind}; }

// The nine slots fit the widest tables, Assembly and AssemblyRef. Unused slots are zero-filled and
// would read as kU16, so loops must stop at columnCount.
struct TableSchema
{
    uint32_t columnCount;
    Column columns[9];
};
// Indexed by table number, so a row's position is its meaning. A wrong or missing column would
// shift the cells after it and the start of the tables that follow.
constexpr TableSchema kTables[kTableCount] = {
    {5, {U16, Str, Guid, Guid, Guid}},                                        // Module
    {3, {Coded(kResolutionScope), Str, Str}},                                 // TypeRef
    {6, {U32, Str, Str, Coded(kTypeDefOrRef), List(0x04), List(0x06)}},       // TypeDef
    {1, {Table(0x04)}},                                                       // FieldPtr
    {3, {U16, Str, Blob}},                                                    // Field
    {1, {Table(0x06)}},                                                       // MethodPtr
    {6, {U32, U16, U16, Str, Blob, List(0x08)}},                              // MethodDef
    {1, {Table(0x08)}},                                                       // ParamPtr
    {3, {U16, U16, Str}},                                                     // Param
    {2, {Table(0x02), Coded(kTypeDefOrRef)}},                                 // InterfaceImpl
    {3, {Coded(kMemberRefParent), Str, Blob}},                                // MemberRef
    {3, {U16, Coded(kHasConstant), Blob}},                                    // Constant
    {3, {Coded(kHasCustomAttribute), Coded(kCustomAttributeType), Blob}},     // CustomAttribute
    {2, {Coded(kHasFieldMarshal), Blob}},                                     // FieldMarshal
    {3, {U16, Coded(kHasDeclSecurity), Blob}},                                // DeclSecurity
    {3, {U16, U32, Table(0x02)}},                                             // ClassLayout
    {2, {U32, Table(0x04)}},                                                  // FieldLayout
    {1, {Blob}},                                                              // StandAloneSig
    {2, {Table(0x02), List(0x14)}},                                           // EventMap
    {1, {Table(0x14)}},                                                       // EventPtr
    {3, {U16, Str, Coded(kTypeDefOrRef)}},                                    // Event
    {2, {Table(0x02), List(0x17)}},                                           // PropertyMap
    {1, {Table(0x17)}},                                                       // PropertyPtr
    {3, {U16, Str, Blob}},                                                    // Property
    {3, {U16, Table(0x06), Coded(kHasSemantics)}},                            // MethodSemantics
    {3, {Table(0x02), Coded(kMethodDefOrRef), Coded(kMethodDefOrRef)}},       // MethodImpl
    {1, {Str}},                                                               // ModuleRef
    {1, {Blob}},                                                              // TypeSpec
    {4, {U16, Coded(kMemberForwarded), Str, Table(0x1A)}},                    // ImplMap
    {2, {U32, Table(0x04)}},                                                  // FieldRVA
    {2, {U32, U32}},                                                          // ENCLog
    {1, {U32}},                                                               // ENCMap
    {9, {U32, U16, U16, U16, U16, U32, Blob, Str, Str}},                      // Assembly
    {1, {U32}},                                                               // AssemblyProcessor
    {3, {U32, U32, U32}},                                                     // AssemblyOS
    {9, {U16, U16, U16, U16, U32, Blob, Str, Str, Blob}},                     // AssemblyRef
    {2, {U32, Table(0x23)}},                                                  // AssemblyRefProcessor
    {4, {U32, U32, U32, Table(0x23)}},                                        // AssemblyRefOS
    {3, {U32, Str, Blob}},                                                    // File
    {5, {U32, U32, Str, Str, Coded(kImplementation)}},                        // ExportedType
    {4, {U32, U32, Str, Coded(kImplementation)}},                             // ManifestResource
    {2, {Table(0x02), Table(0x02)}},                                          // NestedClass
    {4, {U16, U16, Coded(kTypeOrMethodDef), Str}},                            // GenericParam
    {2, {Coded(kMethodDefOrRef), Blob}},                                      // MethodSpec
    {2, {Table(0x2A), Coded(kTypeDefOrRef)}},                                 // GenericParamConstraint
};
// clang-format on
constexpr uint32_t kMethodDefTable = 0x06;
constexpr uint32_t kStandAloneSigTable = 0x11;
constexpr uint32_t kFieldRVATable = 0x1D;
constexpr uint32_t kCustomAttributeTable = 0x0C;

// The blob columns that hold signatures, and of which kind.
struct SignatureColumn
{
    uint32_t table;
    uint32_t column;
    SignatureKind kind;
};
// Columns count from 0 in the schema above: column 4 of table 0x06 is its Blob, after U32, U16,
// U16 and Str.
constexpr SignatureColumn kSignatureColumns[] = {
    {0x04, 2, SignatureKind::kField},
    {0x06, 4, SignatureKind::kMethod},
    {0x0A, 2, SignatureKind::kFieldOrMethod},
    {0x11, 0, SignatureKind::kLocalsOrMethod},
    {0x17, 2, SignatureKind::kProperty},
    {0x1B, 0, SignatureKind::kType},
    {0x2B, 1, SignatureKind::kMethodInstantiation},
};

// What a token in an instruction may name: a table of the metadata, or for strings an
// entry of the user-string heap. The masks hold one bit per table.
enum TokenKind : uint8_t
{
    kNoToken,
    kMethodToken,
    kFieldToken,
    kTypeToken,
    kSignatureToken,
    kAnyMemberToken,
    kStringToken,
};
// Sets one bit for each table number, so membership is a single AND. Tables({0x01, 0x02, 0x1B})
// gives 0x08000006. The 64-bit shift is needed because table numbers go beyond 31.
constexpr uint64_t Tables(std::initializer_list<uint32_t> tables)
{
    uint64_t mask = 0;
    for (const uint32_t table : tables)
        mask |= uint64_t(1) << table;
    return mask;
}
// Indexed by TokenKind and kept in its order. The zero for kStringToken is never consulted, since
// IsTokenOf handles strings before it looks up a mask.
constexpr uint64_t kTokenTables[] = {
    0,
    Tables({0x06, 0x0A, 0x2B}),
    Tables({0x04, 0x0A}),
    Tables({0x01, 0x02, 0x1B}),
    Tables({0x11}),
    Tables({0x01, 0x02, 0x1B, 0x04, 0x06, 0x0A, 0x2B}),
    0,
};

// The operand of an instruction: its size in bytes and what a token in it names.
constexpr uint8_t kInvalidOpcode = 0xFE;
// Marks an operand whose length depends on its own first four bytes, which hold the number of
// branch targets.
constexpr uint8_t kSwitchOperand = 0xFF;
struct Operand
{
    uint8_t size = kInvalidOpcode;
    TokenKind token = kNoToken;
    // The operand is a branch's signed distance from the next instruction.
    bool branch = false;
};

// Starts from default entries, which are invalid, and fills in the known ranges. Opcodes left out,
// such as 0x24 or 0x77, are therefore refused by CheckCode. The prefix 0xFE stays invalid here
// too, but CheckCode replaces that entry using the second byte.
constexpr std::array<Operand, 256> MakeOneByteOperands()
{
    std::array<Operand, 256> operands{};
    const auto set = [&operands](uint32_t first, uint32_t last, Operand operand)
    {
        // Both ends are included. The counter is wider than a byte, so a range could end at 0xFF
        // without wrapping.
        for (uint32_t opcode = first; opcode <= last; ++opcode)
            operands[opcode] = operand;
    };
    set(0x00, 0x0D, {0});                  // nop ... stloc.3
    set(0x0E, 0x13, {1});                  // ldarg.s ... stloc.s
    set(0x14, 0x1E, {0});                  // ldnull, ldc.i4.m1 ... ldc.i4.8
    set(0x1F, 0x1F, {1});                  // ldc.i4.s
    set(0x20, 0x20, {4});                  // ldc.i4
    set(0x21, 0x21, {8});                  // ldc.i8
    set(0x22, 0x22, {4});                  // ldc.r4
    set(0x23, 0x23, {8});                  // ldc.r8
    set(0x25, 0x26, {0});                  // dup, pop
    set(0x27, 0x28, {4, kMethodToken});    // jmp, call
    set(0x29, 0x29, {4, kSignatureToken}); // calli
    set(0x2A, 0x2A, {0});                  // ret
    set(0x2B, 0x37, {1, kNoToken, true});  // br.s ... blt.un.s
    set(0x38, 0x44, {4, kNoToken, true});  // br ... blt.un
    set(0x45, 0x45, {kSwitchOperand});     // switch
    set(0x46, 0x6E, {0});                  // ldind, stind, arithmetic, conversions
    set(0x6F, 0x6F, {4, kMethodToken});    // callvirt
    set(0x70, 0x71, {4, kTypeToken});      // cpobj, ldobj
    set(0x72, 0x72, {4, kStringToken});    // ldstr
    set(0x73, 0x73, {4, kMethodToken});    // newobj
    set(0x74, 0x75, {4, kTypeToken});      // castclass, isinst
    set(0x76, 0x76, {0});                  // conv.r.un
    set(0x79, 0x79, {4, kTypeToken});      // unbox
    set(0x7A, 0x7A, {0});                  // throw
    set(0x7B, 0x80, {4, kFieldToken});     // ldfld ... stsfld
    set(0x81, 0x81, {4, kTypeToken});      // stobj
    set(0x82, 0x8B, {0});                  // conv.ovf.*.un
    set(0x8C, 0x8D, {4, kTypeToken});      // box, newarr
    set(0x8E, 0x8E, {0});                  // ldlen
    set(0x8F, 0x8F, {4, kTypeToken});      // ldelema
    set(0x90, 0xA2, {0});                  // ldelem.*, stelem.*
    set(0xA3, 0xA5, {4, kTypeToken});      // ldelem, stelem, unbox.any
    set(0xB3, 0xBA, {0});                  // conv.ovf.*
    set(0xC2, 0xC2, {4, kTypeToken});      // refanyval
    set(0xC3, 0xC3, {0});                  // ckfinite
    set(0xC6, 0xC6, {4, kTypeToken});      // mkrefany
    set(0xD0, 0xD0, {4, kAnyMemberToken}); // ldtoken
    set(0xD1, 0xDC, {0});                  // conv.u2 ... endfinally
    set(0xDD, 0xDD, {4, kNoToken, true});  // leave
    set(0xDE, 0xDE, {1, kNoToken, true});  // leave.s
    set(0xDF, 0xE0, {0});                  // stind.i, conv.u
    return operands;
}
constexpr std::array<Operand, 256> kOneByteOperands = MakeOneByteOperands();
// After the prefix 0xFE.
constexpr Operand kTwoByteOperands[] = {
    {0},
    {0},
    {0},
    {0},
    {0},
    {0}, // arglist, ceq, cgt, cgt.un, clt, clt.un
    {4, kMethodToken},
    {4, kMethodToken}, // ldftn, ldvirtftn
    {kInvalidOpcode},  //
    {2},
    {2},
    {2},
    {2},
    {2},
    {2}, // ldarg, ldarga, starg, ldloc, ldloca, stloc
    {0},
    {kInvalidOpcode},
    {0}, // localloc, -, endfilter
    {1},
    {0},
    {0}, // unaligned., volatile., tail.
    {4, kTypeToken},
    {4, kTypeToken}, // initobj, constrained.
    {0},
    {0},
    {1},
    {0},
    {kInvalidOpcode}, // cpblk, initblk, no., rethrow, -
    {4, kTypeToken},
    {0},
    {0}, // sizeof, refanytype, readonly.
};

// A metadata stream, with its offset counted from the start of the file and not of the metadata. A
// stream that was not found keeps size 0, which makes lookups in it fail without a separate test.
struct Heap
{
    uint64_t offset = 0;
    uint64_t size = 0;
    bool present = false;
};

// Holds the state of one check. The sections and row counts are gathered as it goes and are not
// reset, so an object serves for a single Run.
class ImageCheck
{
public:
    // Keeps both the pointer and the reference, so the bytes and the string must outlive the
    // object.
    ImageCheck(const uint8_t* bytes, size_t size, core::string& problem)
        : m_File(bytes, size), m_Problem(problem)
    {
    }

    // The && chain ends at the first step that fails, which keeps later steps from using offsets
    // that were not established and leaves the first message in place. The two locals carry the
    // metadata's position from the header check to the root check.
    bool Run()
    {
        uint64_t metadataOffset = 0;
        uint32_t metadataSize = 0;
        return CheckHeaders(metadataOffset, metadataSize) &&
               CheckMetadataRoot(metadataOffset, metadataSize) && CheckTables() && CheckTypeHierarchy() &&
               CheckMethodBodies() && CheckBlobContents();
    }

private:
    // Returns false so that a caller can record the reason and leave in one statement. On success
    // the caller's string is left untouched.
    bool Fail(const char* what)
    {
        m_Problem = what;
        return false;
    }
    bool Fail(const core::string& what)
    {
        m_Problem = what;
        return false;
    }

    // The file offset of count bytes at the address; false when they are not all inside
    // one section's bytes in the file.
    bool Map(uint32_t rva, uint64_t count, uint64_t& offset) const
    {
        // The first section that holds the whole range wins. One at address 0x2000 with file
        // offset 0x200 maps 0x2050 to 0x250, provided count bytes remain from there.
        for (uint32_t i = 0; i < m_SectionCount; ++i)
        {
            const Section& section = m_Sections[i];
            if (rva < section.virtualAddress)
                continue;
            const uint64_t into = uint64_t(rva) - section.virtualAddress;
            // Requiring into < rawSize refuses an address just past the data even for a count of
            // 0, and rules out sections with no bytes in the file. The subtraction cannot wrap
            // once that holds.
            if (into < section.rawSize && count <= section.rawSize - into)
            {
                offset = uint64_t(section.rawOffset) + into;
                return true;
            }
        }
        return false;
    }

    // Follows the chain from DOS header to PE header, optional header, sections and CLI header,
    // testing each range before it is read. Fills m_Sections and hands back the file offset and
    // size of the metadata.
    bool CheckHeaders(uint64_t& metadataOffset, uint32_t& metadataSize)
    {
        uint16_t dosMagic = 0;
        uint32_t peOffset = 0;
        uint32_t peSignature = 0;
        // The 32-bit value at 0x3C says where the PE signature lies.
        if (!m_File.Read(0, dosMagic) || dosMagic != 0x5A4D || !m_File.Read(0x3C, peOffset))
            return Fail("the DOS header is missing");
        if (!m_File.Read(peOffset, peSignature) || peSignature != kPESignature)
            return Fail("the PE signature is missing");
        // Widened to 64 bits before adding, so a PE offset near 4 GiB cannot wrap back into the
        // file.
        const uint64_t fileHeader = uint64_t(peOffset) + 4;
        uint16_t sectionCount = 0;
        uint16_t optionalSize = 0;
        if (!m_File.Read(fileHeader + 2, sectionCount) || !m_File.Read(fileHeader + 16, optionalSize))
            return Fail("the PE file header lies outside the file");
        if (sectionCount == 0 || sectionCount > kMaximumSectionCount)
            return Fail("the section count is out of range");

        const uint64_t optional = fileHeader + 20;
        uint16_t magic = 0;
        if (!m_File.Read(optional, magic) || (magic != kPE32Magic && magic != kPE32PlusMagic))
            return Fail("the optional header is not a PE32 or PE32+ header");
        // The fields before the directories take 96 bytes in PE32 and 112 in PE32+. With sixteen
        // 8-byte directories, the optional header must thus have at least 224 or 240 bytes. The
        // directory count is the four bytes just before them.
        const uint64_t directories = optional + (magic == kPE32Magic ? 96 : 112);
        uint32_t directoryCount = 0;
        // The runtime reads all sixteen data directories.
        if (optionalSize < directories - optional + 16 * 8 || !m_File.Has(optional, optionalSize) ||
            !m_File.Read(directories - 4, directoryCount) || directoryCount <= kCLIHeaderDirectory)
            return Fail("the optional header is too short");

        // The sections start after the size the file states for the optional header, which may be
        // larger than the part read here.
        const uint64_t sectionTable = optional + optionalSize;
        if (!m_File.Has(sectionTable, uint64_t(sectionCount) * kSectionHeaderSize))
            return Fail("the section table lies outside the file");
        // The whole table was found to lie in the file, so the results of these reads need no
        // test. The earlier limit on the count keeps the writes inside m_Sections.
        for (uint32_t i = 0; i < sectionCount; ++i)
        {
            const uint64_t header = sectionTable + uint64_t(i) * kSectionHeaderSize;
            Section section;
            m_File.Read(header + 12, section.virtualAddress);
            m_File.Read(header + 16, section.rawSize);
            m_File.Read(header + 20, section.rawOffset);
            // With this established, an offset that Map returns is inside the file for the full
            // count, and later code can read there without asking again.
            if (!m_File.Has(section.rawOffset, section.rawSize))
                return Fail("a section's data lies outside the file");
            m_Sections[m_SectionCount++] = section;
        }
        // Must come after the loop, because it maps addresses through the sections just gathered.
        if (!CheckDataDirectories(directories))
            return false;

        uint32_t cliAddress = 0;
        uint32_t cliSize = 0;
        // Entry 14 begins 14 * 8 = 112 bytes into the directories: an address, then a size four
        // bytes on.
        m_File.Read(directories + kCLIHeaderDirectory * 8, cliAddress);
        m_File.Read(directories + kCLIHeaderDirectory * 8 + 4, cliSize);
        uint64_t cli = 0;
        uint32_t cliByteCount = 0;
        // The header is mapped with the fixed size of 72, which covers the three entries read
        // below, whatever larger size it claims.
        if (cliAddress == 0 || cliSize < kCLIHeaderSize || !Map(cliAddress, kCLIHeaderSize, cli) ||
            !m_File.Read(cli, cliByteCount) || cliByteCount < kCLIHeaderSize)
            return Fail("the CLI header is missing or lies outside the file");
        // The metadata, the resources and the strong-name signature (offsets 8, 24, 32).
        for (const uint32_t entry : {8u, 24u, 32u})
        {
            uint32_t address = 0;
            uint32_t size = 0;
            m_File.Read(cli + entry, address);
            m_File.Read(cli + entry + 4, size);
            uint64_t offset = 0;
            // The metadata is required, so it is mapped even at address 0. The other two are
            // optional and skipped when their address is 0.
            if ((address != 0 || entry == 8) && !Map(address, size, offset))
                return Fail(entry == 8 ? "the metadata lies outside the file"
                                       : "a directory of the CLI header lies outside the file");
            if (entry == 8)
            {
                metadataOffset = offset;
                metadataSize = size;
            }
        }
        return true;
    }

    // Every data directory the image names lies in a section; the debug directory's entries
    // name data inside the file. The certificate table (directory 4) is the one given by a
    // file offset rather than an address, and is not read.
    bool CheckDataDirectories(uint64_t directories)
    {
        for (uint32_t index = 0; index < kDataDirectoryCount; ++index)
        {
            uint32_t address = 0;
            uint32_t size = 0;
            m_File.Read(directories + index * 8, address);
            m_File.Read(directories + index * 8 + 4, size);
            uint64_t offset = 0;
            // An unused entry is all zero. One with just one of the two values set still goes on
            // to the mapping test.
            if (index == kCertificateDirectory || (address == 0 && size == 0))
                continue;
            if (!Map(address, size, offset))
                return Fail("a data directory lies outside the file");
            if (index != kDebugDirectory)
                continue;
            // Steps through whole 28-byte entries; a shorter remainder at the end is not read.
            // Their bytes were mapped above as part of the directory.
            for (uint32_t entry = 0; entry + kDebugEntrySize <= size; entry += kDebugEntrySize)
            {
                uint32_t dataSize = 0;
                uint32_t dataOffset = 0;
                m_File.Read(offset + entry + 16, dataSize);
                m_File.Read(offset + entry + 24, dataOffset);
                // This offset counts from the start of the file, so it is tested directly and not
                // passed through Map. Entries without data may hold any offset.
                if (dataSize != 0 && !m_File.Has(dataOffset, dataSize))
                    return Fail("a debug directory entry lies outside the file");
            }
        }
        return true;
    }

    // Reads the version string's length, then the stream headers behind it, and records the
    // streams the later steps use. Streams with other names are still range-tested but not kept;
    // if a name occurs twice, the later one is used.
    bool CheckMetadataRoot(uint64_t root, uint32_t size)
    {
        // Offsets in the root and the stream headers are relative to the metadata, so this view
        // tests them against its size. CheckHeaders has already mapped the whole range.
        const Bytes metadata(m_File.At(root), size);
        uint32_t signature = 0;
        uint32_t versionLength = 0;
        if (!metadata.Read(0, signature) || signature != kMetadataSignature)
            return Fail("the metadata signature is missing");
        if (!metadata.Read(12, versionLength) || versionLength > kMaximumVersionLength)
            return Fail("the metadata version is too long");
        uint16_t streamCount = 0;
        // The version text starts at byte 16. For a length of 12 it ends at 28, the stream count
        // is at 30 and the first stream header at 32.
        uint64_t at = 16 + uint64_t(versionLength);
        if (!metadata.Read(at + 2, streamCount))
            return Fail("the metadata stream count lies outside the metadata");
        at += 4;
        for (uint32_t i = 0; i < streamCount; ++i)
        {
            uint32_t offset = 0;
            uint32_t streamSize = 0;
            if (!metadata.Read(at, offset) || !metadata.Read(at + 4, streamSize))
                return Fail("a stream header lies outside the metadata");
            at += 8;
            // The search for the terminator ends at the name limit or the end of the metadata,
            // whichever is nearer. With no room left the count is 0, nothing is found, and the
            // name is refused.
            const uint64_t nameRoom = std::min<uint64_t>(kMaximumStreamNameLength, size > at ? size - at : 0);
            const void* end = std::memchr(metadata.At(at), 0, nameRoom);
            if (end == nullptr)
                return Fail("a stream name is not terminated within the metadata");
            const core::string_view name(reinterpret_cast<const char*>(metadata.At(at)),
                                         static_cast<const uint8_t*>(end) - metadata.At(at));
            // A name takes its characters and a zero, rounded up to a multiple of 4. Starting at
            // 40, \"#~\" leads to 44 and \"#Strings\" to 52.
            at = (at + name.size() + 1 + 3) & ~uint64_t(3);
            if (!metadata.Has(offset, streamSize))
                return Fail(Format("the stream %.*s lies outside the metadata", static_cast<int>(name.size()),
                                   name.data()));
            // Adding root turns the stream's offset into a file offset, the form in which all
            // heaps are kept.
            const Heap heap{root + offset, streamSize, true};
            if (name == "#~" || name == "#-")
                m_TableStream = heap;
            else if (name == "#Strings")
                m_Strings = heap;
            else if (name == "#Blob")
                m_Blob = heap;
            else if (name == "#GUID")
                m_Guid = heap;
            else if (name == "#US")
                m_UserStrings = heap;
        }
        // The other streams may be absent. The table check then refuses the cells that need them.
        if (!m_TableStream.present)
            return Fail("the metadata has no table stream");
        return true;
    }

    // Row numbers take two bytes while the table has at most 65535 rows, and four from 65536 on.
    // The target table's count matters here, not that of the table holding the column.
    uint32_t IndexWidth(uint32_t table) const { return m_Rows[table] < 0x10000 ? 2 : 4; }

    // Depends on m_HeapSizes and on the row counts of other tables, so it gives correct widths
    // only after CheckTables has read all the counts.
    uint32_t ColumnWidth(const Column& column) const
    {
        switch (column.kind)
        {
        case kU16:
            return 2;
        case kU32:
            return 4;
        case kStringIndex:
            // The low three bits of the heap sizes widen the string, GUID and blob indexes, in
            // that order, from two bytes to four.
            return (m_HeapSizes & 1) != 0 ? 4 : 2;
        case kGuidIndex:
            return (m_HeapSizes & 2) != 0 ? 4 : 2;
        case kBlobIndex:
            return (m_HeapSizes & 4) != 0 ? 4 : 2;
        case kTableIndex:
        case kListIndex:
            return IndexWidth(column.target);
        case kCodedIndex:
        {
            const CodedIndex& coded = kCodedIndexes[column.target];
            uint32_t largest = 0;
            for (uint32_t i = 0; i < coded.targetCount; ++i)
                if (coded.targets[i] != kNoTable)
                    largest = std::max(largest, m_Rows[coded.targets[i]]);
            // The tag takes bits away from the row number, and the largest target table decides.
            // With 5 tag bits, 2047 rows still fit two bytes, while 2048 need four.
            return largest < (1u << (16 - coded.tagBits)) ? 2 : 4;
        }
        }
        return 4;
    }

    // Works in two passes: first all row counts, then the layout and the cells. The passes cannot
    // be merged, because a column can refer to a table with a higher number, whose count affects
    // its width.
    bool CheckTables()
    {
        const Bytes stream(m_File.At(m_TableStream.offset), m_TableStream.size);
        uint64_t valid = 0;
        if (!stream.Read(6, m_HeapSizes) || !stream.Read(8, valid))
            return Fail("the table stream's header lies outside the stream");
        // A bit beyond the known tables would stand for rows of unknown size, so the positions of
        // what follows could not be worked out.
        if ((valid >> kTableCount) != 0)
            return Fail("the table stream names an unknown table");
        // Row counts follow the 24-byte header, with a count present just for the tables whose bit
        // is set. Tables without one keep the count 0.
        uint64_t at = 24;
        for (uint32_t table = 0; table < kTableCount; ++table)
        {
            if ((valid & (uint64_t(1) << table)) == 0)
                continue;
            if (!stream.Read(at, m_Rows[table]) || m_Rows[table] > kMaximumRowCount)
                return Fail("a table's row count is out of range");
            at += 4;
        }
        // A flag of the heap sizes marks four bytes of extra data after the row counts.
        if ((m_HeapSizes & 0x40) != 0)
            at += 4;
        // Absent tables are laid out too. They take no bytes, but they get a row size and an
        // offset like the rest.
        for (uint32_t table = 0; table < kTableCount; ++table)
        {
            const TableSchema& schema = kTables[table];
            uint32_t rowSize = 0;
            // With small heaps and tables, a MethodDef row takes 4 + 2 + 2 + 2 + 2 + 2 = 14 bytes.
            for (uint32_t c = 0; c < schema.columnCount; ++c)
                rowSize += ColumnWidth(schema.columns[c]);
            // Cell depends on these two arrays, so they are filled before any later step runs.
            m_RowSizes[table] = rowSize;
            m_TableOffsets[table] = m_TableStream.offset + at;
            // Multiplied in 64 bits, as a large count times the row size could exceed 32. A row
            // has at least two bytes, so fitting in the stream also bounds the loop over the rows.
            const uint64_t tableSize = uint64_t(rowSize) * m_Rows[table];
            if (!stream.Has(at, tableSize))
                return Fail("the metadata tables lie outside the table stream");
            for (uint32_t row = 0; row < m_Rows[table]; ++row)
            {
                uint64_t cell = m_TableStream.offset + at + uint64_t(row) * rowSize;
                for (uint32_t c = 0; c < schema.columnCount; ++c)
                {
                    const uint32_t width = ColumnWidth(schema.columns[c]);
                    uint32_t value = 0;
                    // The table was found to lie in the stream, so this read cannot fail. The raw
                    // value is judged by the column's kind.
                    m_File.ReadSized(cell, width, value);
                    if (!CheckCell(schema.columns[c], value))
                        return Fail(Format("row %u of metadata table 0x%02x has an index out of range",
                                           row + 1, table));
                    // Cells are packed without padding, so the next one starts right after this
                    // width.
                    cell += width;
                }
            }
            at += tableSize;
        }
        return true;
    }

    // The module's own type (the first row) extends nothing, and no type of the assembly
    // is its own base, however far up: the runtime follows base types without a bound.
    bool CheckTypeHierarchy()
    {
        const uint32_t count = m_Rows[kTypeDefTable];
        // Column 3 of TypeDef is the coded index of the base type; 0 means none.
        if (count != 0 && Cell(kTypeDefTable, 0, 3) != 0)
            return Fail("the module's type has a base type");
        // 0: not seen, 1: on the chain being followed, 2: known to end.
        core::vector<uint8_t> state(count, 0);
        for (uint32_t first = 0; first < count; ++first)
        {
            uint32_t row = first;
            // Follows base types until the chain leaves the assembly or reaches a row already
            // seen. Since marked rows are not followed again, the walks together take time in
            // proportion to the number of types.
            while (row < count && state[row] == 0)
            {
                state[row] = 1;
                row = BaseTypeRow(row);
            }
            // A row marked 1 here belongs to the current walk, because earlier walks turned their
            // marks into 2. Meeting it again means a cycle: if row 4 extends row 5 and row 5
            // extends row 4, the walk comes back to 4.
            if (row < count && state[row] == 1)
                return Fail(Format("type %u is its own base type", row + 1));
            // Goes over the same chain again and marks it as ending. Without this, a second type
            // deriving from one of these rows would be reported as a cycle.
            for (uint32_t walk = first; walk < count && state[walk] == 1; walk = BaseTypeRow(walk))
                state[walk] = 2;
        }
        return true;
    }

    // The row of the type's base when it is a type of this assembly (tag 0 of the coded
    // index), else the row count.
    uint32_t BaseTypeRow(uint32_t row) const
    {
        // Needs a row below the TypeDef count. The table check has shown that a nonzero value
        // names an existing row.
        const uint32_t extends = Cell(kTypeDefTable, row, 3);
        // Rows count from 1 in the file and from 0 here: 0x0C has tag 0 and row 3, which gives 2.
        // The row count serves as an end mark that both loops in CheckTypeHierarchy test for.
        return (extends & 3) == 0 && extends != 0 ? (extends >> 2) - 1 : m_Rows[kTypeDefTable];
    }

    // An entry of the blob or user-string heap: its compressed length, then that many bytes.
    bool IsHeapEntryInside(const Heap& heap, uint32_t index, uint32_t* length = nullptr,
                           uint64_t* data = nullptr) const
    {
        // The view covers just this heap, so an entry cannot run on into the stream that follows
        // it. An absent heap has no first byte, and the lookup fails.
        const Bytes bytes(m_File.At(heap.offset), heap.size);
        uint8_t first = 0;
        if (!bytes.Read(index, first))
            return false;
        // The leading bits of the first byte tell whether the length takes 1, 2 or 4 bytes. Four
        // is the starting value, and the shorter forms replace it.
        uint32_t prefix = 4;
        uint32_t count = 0;
        if ((first & 0x80) == 0)
        {
            // A clear top bit means the byte is the length itself, from 0 to 127.
            prefix = 1;
            count = first;
        }
        else if ((first & 0xC0) == 0x80)
        {
            uint8_t second = 0;
            prefix = 2;
            if (!bytes.Read(uint64_t(index) + 1, second))
                return false;
            // Six bits of the first byte are the high part, most significant byte first: 0x81 0x00
            // gives 256.
            count = (uint32_t(first & 0x3F) << 8) | second;
        }
        else if ((first & 0xE0) == 0xC0)
        {
            uint8_t rest[3] = {};
            if (!bytes.Read(uint64_t(index) + 1, rest))
                return false;
            // Five bits of the first byte and three whole bytes give a 29-bit length: 0xC0 0x00
            // 0x40 0x00 is 16384. First bytes from 0xE0 up match no form and are refused.
            count = (uint32_t(first & 0x1F) << 24) | (uint32_t(rest[0]) << 16) | (uint32_t(rest[1]) << 8) |
                    rest[2];
        }
        else
            return false;
        // The outputs are set before the last range test, so they are meaningful only when the
        // result is true.
        if (length != nullptr)
            *length = count;
        if (data != nullptr)
            *data = heap.offset + index + prefix;
        // The index is widened before the prefix is added, so a 4-byte index near the top of its
        // range cannot wrap.
        return bytes.Has(uint64_t(index) + prefix, count);
    }

    // Judges one cell after all row counts and heaps are known. Later steps use indexes from the
    // tables without testing them again, on the strength of this.
    bool CheckCell(const Column& column, uint32_t value) const
    {
        switch (column.kind)
        {
        case kU16:
        case kU32:
            return true;
        case kStringIndex:
            // Strict, so even index 0 needs a string heap of at least one byte.
            return value < m_Strings.size;
        case kGuidIndex:
            // GUIDs are 16 bytes each and counted from 1, so the number of them is itself a valid
            // index. 0 means none and is accepted without a heap.
            return value <= m_Guid.size / 16;
        case kBlobIndex:
            // The length prefix and the content must both fit. Index 0 gets no exception, so a
            // blob column needs a blob heap.
            return IsHeapEntryInside(m_Blob, value);
        case kTableIndex:
            // Plain table indexes have no null value here; 0 is refused.
            return value >= 1 && value <= m_Rows[column.target];
        case kListIndex:
            return value >= 1 && value <= uint64_t(m_Rows[column.target]) + 1;
        case kCodedIndex:
        {
            // Null is 0 itself: a tag with row 0 names no row of its table.
            const CodedIndex& coded = kCodedIndexes[column.target];
            // For a HasCustomAttribute cell of 0x65, the 5-bit tag is 5 and the row is 3, so table
            // 0x09 must have at least three rows. Tags can exceed the targets listed, hence the
            // test against targetCount before the lookup.
            const uint32_t tag = value & ((1u << coded.tagBits) - 1);
            const uint32_t row = value >> coded.tagBits;
            return value == 0 || (tag < coded.targetCount && coded.targets[tag] != kNoTable && row >= 1 &&
                                  row <= m_Rows[coded.targets[tag]]);
        }
        }
        return false;
    }

    // Takes row and column counted from 0, while rows in tokens and indexes count from 1. It makes
    // no range test of its own: the row must be below the table's count and CheckTables must have
    // succeeded.
    uint32_t Cell(uint32_t table, uint32_t row, uint32_t column) const
    {
        uint64_t cell = m_TableOffsets[table] + uint64_t(row) * m_RowSizes[table];
        for (uint32_t c = 0; c < column; ++c)
            cell += ColumnWidth(kTables[table].columns[c]);
        uint32_t value = 0;
        m_File.ReadSized(cell, ColumnWidth(kTables[table].columns[column]), value);
        return value;
    }

    // The body of each method the runtime compiles from IL: its header, its instructions
    // with the tokens they name, and its exception clauses, inside one section of the file.
    // Methods may share a body, which is then checked once; bodies that overlap could make
    // the walk take far longer than the file is long, so their code may not add up to more.
    bool CheckMethodBodies()
    {
        core::vector<uint32_t> addresses;
        for (uint32_t row = 0; row < m_Rows[kMethodDefTable]; ++row)
        {
            // Columns 0 and 1 of MethodDef are the body's address and the implementation flags.
            // Address 0 means no body, and the low two flag bits are 0 for methods written in IL.
            const uint32_t address = Cell(kMethodDefTable, row, 0);
            const uint32_t implementationFlags = Cell(kMethodDefTable, row, 1);
            if (address != 0 && (implementationFlags & 3) == 0)
                addresses.push_back(address);
        }
        // Sorting brings equal addresses together, which std::unique needs to remove them all.
        std::sort(addresses.begin(), addresses.end());
        addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
        uint64_t codeBytes = 0;
        for (const uint32_t address : addresses)
        {
            if (!CheckMethodBody(address, codeBytes))
                return Fail(Format("the method body at 0x%x is damaged or lies outside the file", address));
            // Tested after each body, so the walk stops soon after the sum passes the file size
            // and not at the end of the list.
            if (codeBytes > m_File.Size())
                return Fail("method bodies overlap");
        }
        return true;
    }

    // Handles both header forms. A tiny header is one byte with no locals or exception clauses; a
    // fat one has 12 bytes and can be followed by data sections. Adds the code size to the
    // caller's running sum.
    bool CheckMethodBody(uint32_t address, uint64_t& codeBytes) const
    {
        uint64_t offset = 0;
        uint8_t first = 0;
        // Maps one byte first, because the form of the header and so the length to map are not
        // known before it is read.
        if (!Map(address, 1, offset) || !m_File.Read(offset, first))
            return false;
        if ((first & 3) == 2)
        {
            // The upper six bits are the size: 0x0A has 2 in its low bits and announces 2 bytes of
            // code. The limit of this form is 63.
            const uint32_t codeSize = first >> 2;
            // Added before the range is tested. That does no harm, since a failure ends the whole
            // check and the sum is then not used.
            codeBytes += codeSize;
            return Map(address, 1 + uint64_t(codeSize), offset) && CheckCode(offset + 1, codeSize);
        }
        uint16_t flagsAndSize = 0;
        uint32_t codeSize = 0;
        uint32_t localSignature = 0;
        // The top four bits give the header's size in 4-byte units, and 3 of them make the 12
        // bytes expected here. For flags of 0x301B, the low bits 3 mark the fat form and bit 0x8
        // announces more sections.
        if ((first & 3) != 3 || !Map(address, 12, offset) || !m_File.Read(offset, flagsAndSize) ||
            (flagsAndSize >> 12) != 3 || !m_File.Read(offset + 4, codeSize) ||
            !m_File.Read(offset + 8, localSignature))
            return false;
        // The token is 0 when the method has no local variables.
        if (localSignature != 0 && !IsTokenOf(localSignature, kSignatureToken))
            return false;
        codeBytes += codeSize;
        // Computed in 64 bits so that a huge code size cannot wrap. The whole of header and code
        // is then mapped as one range, which keeps it in a single section.
        uint64_t end = uint64_t(address) + 12 + codeSize;
        if (end > UINT32_MAX || !Map(address, end - address, offset) || !CheckCode(offset + 12, codeSize))
            return false;
        bool moreSections = (flagsAndSize & 0x8) != 0;
        while (moreSections)
        {
            // Data sections start at a multiple of 4 of the address, not of the file offset. A
            // body at 0x2050 with 5 bytes of code ends at 0x2061, so its first section is at
            // 0x2064.
            end = (end + 3) & ~uint64_t(3);
            uint8_t kind = 0;
            uint32_t dataSize = 0;
            if (end > UINT32_MAX || !Map(static_cast<uint32_t>(end), 4, offset) || !m_File.Read(offset, kind))
                return false;
            const bool fat = (kind & 0x40) != 0;
            // Small sections store their size in one byte and fat ones in three. The four bytes
            // mapped just above cover both.
            m_File.ReadSized(offset + 1, fat ? 3 : 1, dataSize);
            // The size includes the 4-byte section header. A smaller value would make dataSize - 4
            // wrap, and a value of 0 would keep the loop on the same section forever.
            if (dataSize < 4 || !Map(static_cast<uint32_t>(end), dataSize, offset))
                return false;
            // Bit 0x1 marks a table of exception clauses. Sections of other kinds are stepped over
            // once their range is known to exist.
            if ((kind & 0x1) != 0 && !CheckExceptionClauses(offset + 4, dataSize - 4, fat, codeSize))
                return false;
            end += dataSize;
            moreSections = (kind & 0x80) != 0;
        }
        return true;
    }

    // Each clause's ranges lie in the code; a catch clause names a type.
    bool CheckExceptionClauses(uint64_t offset, uint32_t size, bool fat, uint32_t codeSize) const
    {
        // Bytes at the end that do not make up a full clause are not read. A small section of 16
        // bytes leaves 12 after its header, which is one clause.
        const uint32_t clauseSize = fat ? 24 : 12;
        for (uint32_t at = 0; at + clauseSize <= size; at += clauseSize)
        {
            uint32_t fields[6] = {};
            // In order: flags, try offset and length, handler offset and length, then a type token
            // or filter offset. The small widths add up to 12 and the fat ones to 24, matching
            // clauseSize.
            const uint32_t widths[6] = {fat ? 4u : 2u, fat ? 4u : 2u, fat ? 4u : 1u,
                                        fat ? 4u : 2u, fat ? 4u : 1u, 4u};
            uint64_t field = offset + at;
            for (uint32_t i = 0; i < 6; ++i)
            {
                m_File.ReadSized(field, widths[i], fields[i]);
                field += widths[i];
            }
            const uint32_t flags = fields[0];
            // Sums are made in 64 bits to avoid wrapping, and a range may end exactly at the end
            // of the code. The last field depends on the flags: a type for 0, the start of a
            // filter inside the code for 1. For other flags it is not examined.
            if (uint64_t(fields[1]) + fields[2] > codeSize || uint64_t(fields[3]) + fields[4] > codeSize ||
                (flags == 0 && !IsTokenOf(fields[5], kTypeToken)) || (flags == 1 && fields[5] >= codeSize))
                return false;
        }
        return true;
    }

    // A token holds a table number in its top byte and a row from 1 below it: 0x06000003 is row 3
    // of MethodDef. For strings the lower part is an offset into the user-string heap.
    bool IsTokenOf(uint32_t token, TokenKind kind) const
    {
        const uint32_t table = token >> 24;
        const uint32_t row = token & 0xFFFFFF;
        if (kind == kStringToken)
            return table == 0x70 && IsHeapEntryInside(m_UserStrings, row);
        const uint64_t mask = kTokenTables[kind];
        // The table number is compared first, because it can be up to 255 and both the shift and
        // the array access need a small one.
        return table < kTableCount && (mask & (uint64_t(1) << table)) != 0 && row >= 1 &&
               row <= m_Rows[table];
    }

    // Every instruction is known, its operand lies inside the code and names a row or a
    // string that exists, of a kind the instruction takes.
    bool CheckCode(uint64_t offset, uint32_t size) const
    {
        // Where instructions start, and where branches lead (which must be such a start).
        core::vector<bool> starts(size, false);
        // Targets are collected and judged at the end, since a forward branch leads to an
        // instruction that has not been reached yet. They are signed because a distance can lead
        // before the start of the code.
        core::vector<int64_t> targets;
        const uint64_t end = offset + size;
        uint64_t at = offset;
        while (at < end)
        {
            // Marks the first byte, which for a two-byte opcode is the prefix. A branch to its
            // second byte or into an operand is thus refused later.
            starts[at - offset] = true;
            uint8_t opcode = 0;
            m_File.Read(at++, opcode);
            Operand operand = kOneByteOperands[opcode];
            if (opcode == 0xFE)
            {
                // A prefix as the last byte has no opcode after it within this method, even if the
                // file goes on.
                if (at >= end)
                    return false;
                m_File.Read(at++, opcode);
                // The second byte is the index into the table. Values past its end are treated
                // like the gaps inside it.
                operand =
                    opcode < std::size(kTwoByteOperands) ? kTwoByteOperands[opcode] : Operand{kInvalidOpcode};
            }
            if (operand.size == kInvalidOpcode)
                return false;
            uint64_t operandSize = operand.size;
            uint32_t switchTargets = 0;
            if (operand.size == kSwitchOperand)
            {
                if (end - at < 4)
                    return false;
                m_File.Read(at, switchTargets);
                // A count and then one 4-byte distance for each target. In 64 bits, even the
                // largest count cannot wrap to a small size.
                operandSize = 4 + uint64_t(switchTargets) * 4;
            }
            // Keeps the operand inside this method's code. For a switch it also bounds the number
            // of targets added below by the size of the code.
            if (end - at < operandSize)
                return false;
            // Branches count from the end of the instruction, relative to the start of the code.
            // For a switch at 0 with two targets this is 1 + 4 + 8 = 13.
            const int64_t next = static_cast<int64_t>(at + operandSize - offset);
            uint32_t token = 0;
            if (operand.token != kNoToken && (!m_File.Read(at, token) || !IsTokenOf(token, operand.token)))
                return false;
            if (operand.branch)
            {
                uint32_t distance = 0;
                m_File.ReadSized(at, operand.size, distance);
                // The distance was read without a sign, so it is narrowed to its own width before
                // widening. For a short branch at 0, next is 2 and the byte 0xFE means -2, which
                // leads back to 0.
                targets.push_back(
                    next + (operand.size == 1 ? int64_t(int8_t(distance)) : int64_t(int32_t(distance))));
            }
            for (uint32_t i = 0; i < switchTargets; ++i)
            {
                int32_t distance = 0;
                m_File.Read(at + 4 + uint64_t(i) * 4, distance);
                targets.push_back(next + distance);
            }
            at += operandSize;
        }
        // The range tests come before the lookup in starts. A branch to just past the last
        // instruction is refused, and empty code has no targets and passes.
        return std::all_of(targets.begin(), targets.end(),
                           [&](int64_t target)
                           { return target >= 0 && target < int64_t(size) && starts[size_t(target)]; });
    }

    // Fields with initial data point into the file; field signatures and custom attribute
    // values start as the runtime requires.
    bool CheckBlobContents()
    {
        for (uint32_t row = 0; row < m_Rows[kFieldRVATable]; ++row)
        {
            uint64_t offset = 0;
            if (!Map(Cell(kFieldRVATable, row, 0), 1, offset))
                return Fail("a field's initial data lies outside the file");
        }
        for (const SignatureColumn& column : kSignatureColumns)
        {
            for (uint32_t row = 0; row < m_Rows[column.table]; ++row)
            {
                // The blob index was checked with the table.
                uint32_t length = 0;
                uint64_t data = 0;
                // Called here for its outputs alone; the result was already found true for this
                // cell.
                IsHeapEntryInside(m_Blob, Cell(column.table, row, column.column), &length, &data);
                // Passes the row counts along with the bytes and the kind of signature that the
                // column holds.
                if (!IsWellFormedSignature(m_File.At(data), length, column.kind, m_Rows))
                    return Fail(Format("the signature of row %u of metadata table 0x%02x is damaged", row + 1,
                                       column.table));
            }
        }
        for (uint32_t row = 0; row < m_Rows[kCustomAttributeTable]; ++row)
        {
            uint32_t length = 0;
            uint64_t data = 0;
            IsHeapEntryInside(m_Blob, Cell(kCustomAttributeTable, row, 2), &length, &data);
            // The length is tested first, so the two bytes are not read from a shorter value,
            // including an empty one.
            if (length < 2 || m_File.At(data)[0] != 0x01 || m_File.At(data)[1] != 0x00)
                return Fail(Format("custom attribute %u has no value prolog", row + 1));
        }
        return true;
    }

    // The view of the whole image; file offsets found by Map and the heaps refer to it.
    Bytes m_File;
    core::string& m_Problem;
    // Only the first m_SectionCount entries are in use; Map does not look at the others.
    Section m_Sections[kMaximumSectionCount];
    uint32_t m_SectionCount = 0;
    Heap m_TableStream;
    Heap m_Strings;
    Heap m_Blob;
    Heap m_Guid;
    Heap m_UserStrings;
    uint8_t m_HeapSizes = 0;
    // Rows for each table, zero for those that are absent. Column widths, index ranges and token
    // tests all depend on these counts.
    uint32_t m_Rows[kTableCount] = {};
    uint32_t m_RowSizes[kTableCount] = {};
    // File offsets of each table's first row, as opposed to offsets in the table stream.
    uint64_t m_TableOffsets[kTableCount] = {};
};
} // namespace

// Builds a new checker for each call, so nothing carries over from one image to the next. Returns
// true when all steps pass; otherwise problem holds the reason.
bool CheckAssemblyImage(const uint8_t* bytes, size_t size, core::string& problem)
{
    return ImageCheck(bytes, size, problem).Run();
}
