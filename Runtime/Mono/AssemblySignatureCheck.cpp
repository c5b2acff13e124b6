/*
 * Walks one signature blob from front to back by recursive descent and answers only yes or no; no
 * decoded value is kept. IsWellFormedSignature picks the grammar by kind, reads the leading byte
 * where there is one, and hands over to a SignatureReader, whose methods share one cursor that
 * moves forward as they consume bytes. Type is the centre: arrays, generic instances and function
 * pointers lead back to it with a growing depth. The first false ends the walk and leaves the
 * cursor where it stood, so the calls must follow the order of the grammar.
 */
#include "Runtime/Mono/AssemblySignatureCheck.h"

namespace
{
// Element types and calling conventions of the signature grammar.
constexpr uint8_t kVoid = 0x01;
constexpr uint8_t kLastPrimitive = 0x0E; // string
constexpr uint8_t kPointer = 0x0F;
constexpr uint8_t kByReference = 0x10;
constexpr uint8_t kValueType = 0x11;
constexpr uint8_t kClass = 0x12;
constexpr uint8_t kTypeVariable = 0x13;
constexpr uint8_t kArray = 0x14;
constexpr uint8_t kGenericInstance = 0x15;
constexpr uint8_t kTypedReference = 0x16;
constexpr uint8_t kNativeInt = 0x18;
constexpr uint8_t kNativeUnsignedInt = 0x19;
constexpr uint8_t kFunctionPointer = 0x1B;
constexpr uint8_t kObject = 0x1C;
constexpr uint8_t kSingleDimensionArray = 0x1D;
constexpr uint8_t kMethodVariable = 0x1E;
constexpr uint8_t kRequiredModifier = 0x1F;
constexpr uint8_t kOptionalModifier = 0x20;
constexpr uint8_t kSentinel = 0x41;
constexpr uint8_t kPinned = 0x45;

constexpr uint8_t kFieldSignature = 0x06;
constexpr uint8_t kLocalsSignature = 0x07;
constexpr uint8_t kPropertySignature = 0x08;
constexpr uint8_t kInstantiationSignature = 0x0A;
constexpr uint8_t kHasThis = 0x20;
constexpr uint8_t kExplicitThis = 0x40;
constexpr uint8_t kGeneric = 0x10;
constexpr uint8_t kLastCallingConvention = 0x05; // vararg

// Types nest (arrays of generic instances of pointers ...); deeper than this is damage.
constexpr int kMaximumDepth = 64;

// Borrows the bytes and the row counts, so both must outlive it. A read compares m_At with m_End
// before it dereferences, so an empty blob simply fails at its first read.
class SignatureReader
{
public:
    SignatureReader(const uint8_t* bytes, size_t size, const uint32_t* rows)
        : m_At(bytes), m_End(bytes + size), m_Rows(rows)
    {
    }

    bool Byte(uint8_t& value)
    {
        if (m_At == m_End)
            return false;
        value = *m_At++;
        return true;
    }
    bool Peek(uint8_t& value) const
    {
        if (m_At == m_End)
            return false;
        value = *m_At;
        return true;
    }

    // A compressed unsigned number of one, two or four bytes.
    bool Number(uint32_t& value)
    {
        uint8_t first = 0;
        if (!Byte(first))
            return false;
        if ((first & 0x80) == 0)
        {
            value = first;
            return true;
        }
        // The top bits of the first byte give the length: 10 means one more byte, 110 means three
        // more, and 111 starts no number and is refused.
        const int more = (first & 0xC0) == 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 3 : -1;
        if (more < 0 || m_End - m_At < more)
            return false;
        // Strips the length bits, then appends the other bytes high byte first: 0x81 0x02 starts
        // as 1 and becomes (1 << 8) | 2 = 258.
        value = first & (more == 1 ? 0x3F : 0x1F);
        for (int i = 0; i < more; ++i)
            value = (value << 8) | *m_At++;
        return true;
    }

    // A type token coded in two bits: a row of TypeDef, TypeRef or TypeSpec.
    bool TypeToken()
    {
        uint32_t coded = 0;
        if (!Number(coded))
            return false;
        const uint32_t tables[] = {kTypeDefTable, kTypeRefTable, kTypeSpecTable};
        const uint32_t tag = coded & 3;
        const uint32_t row = coded >> 2;
        // The tag is tested first because it indexes the three-entry array. Rows count from 1, so
        // row 0 fails: 0x49 is tag 1 and row 18, which needs at least 18 TypeRef rows.
        return tag < 3 && row >= 1 && row <= m_Rows[tables[tag]];
    }

    bool Modifiers()
    {
        uint8_t next = 0;
        // Peeking leaves the first byte that is no modifier for the caller. A chain of modifiers
        // is a loop, so it does not count towards the nesting depth.
        while (Peek(next) && (next == kRequiredModifier || next == kOptionalModifier))
        {
            ++m_At;
            if (!TypeToken())
                return false;
        }
        return true;
    }

    bool Type(int depth)
    {
        uint8_t element = 0;
        // The depth test comes before any read: a blob that repeats kPointer would otherwise
        // recurse once per byte and could exhaust the stack.
        if (depth > kMaximumDepth || !Modifiers() || !Byte(element))
            return false;
        if ((element >= kVoid && element <= kLastPrimitive) || element == kTypedReference ||
            element == kNativeInt || element == kNativeUnsignedInt || element == kObject)
            return true;
        uint32_t count = 0;
        switch (element)
        {
        case kPointer:
        case kByReference:
        case kSingleDimensionArray:
            return Type(depth + 1);
        case kValueType:
        case kClass:
            return TypeToken();
        case kTypeVariable:
        case kMethodVariable:
            return Number(count);
        case kArray:
            return Type(depth + 1) && ArrayShape();
        case kGenericInstance:
        {
            uint8_t kind = 0;
            // The count needs no upper limit of its own, since each argument takes at least one
            // byte and a count that is too large fails at the end of the blob.
            return Byte(kind) && (kind == kClass || kind == kValueType) && TypeToken() && Number(count) &&
                   count != 0 && Types(count, depth + 1);
        }
        case kFunctionPointer:
        {
            uint8_t convention = 0;
            return Byte(convention) && Method(convention, depth + 1);
        }
        default:
            return false;
        }
    }

    bool Types(uint32_t count, int depth)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (!Type(depth))
                return false;
        return true;
    }

    // Rank, then the sizes and the lower bounds the array gives, at most one of each per
    // dimension.
    bool ArrayShape()
    {
        uint32_t rank = 0;
        // The first Bounds reads the sizes, the second the lower bounds. The bytes 2, 1, 3, 0 mean
        // rank 2, one size of 3 and no lower bounds.
        return Number(rank) && rank != 0 && Bounds(rank) && Bounds(rank);
    }

    bool Bounds(uint32_t rank)
    {
        uint32_t count = 0;
        uint32_t value = 0;
        if (!Number(count) || count > rank)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!Number(value))
                return false;
        return true;
    }

    // After the calling convention: generic parameter count, parameter count, return type
    // and parameters (a vararg call site may mark where its extra arguments start). A
    // parameter's modifiers, by-reference mark and typed reference are part of its type.
    bool Method(uint8_t convention, int depth)
    {
        if ((convention & 0x80) != 0 || (convention & 0x0F) > kLastCallingConvention ||
            ((convention & kExplicitThis) != 0 && (convention & kHasThis) == 0))
            return false;
        uint32_t count = 0;
        // The generic parameter count only has to be readable; the next Number overwrites it with
        // the parameter count that drives the loop.
        if ((convention & kGeneric) != 0 && !Number(count))
            return false;
        if (!Number(count) || !Type(depth))
            return false;
        bool sentinelSeen = false;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint8_t next = 0;
            // Only the first sentinel is skipped. A second one reaches Type, which knows no such
            // element and fails.
            if (Peek(next) && next == kSentinel && !sentinelSeen)
            {
                ++m_At;
                sentinelSeen = true;
            }
            if (!Type(depth))
                return false;
        }
        return true;
    }

    bool Locals()
    {
        uint32_t count = 0;
        if (!Number(count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint8_t next = 0;
            if (!Modifiers() || !Peek(next))
                return false;
            // Type does not accept the pinned mark, so it is consumed here, with modifiers allowed
            // on both sides of it.
            if (next == kPinned)
            {
                ++m_At;
                if (!Modifiers() || !Peek(next))
                    return false;
            }
            if (!Type(0))
                return false;
        }
        return true;
    }

private:
    const uint8_t* m_At;
    const uint8_t* m_End;
    const uint32_t* m_Rows;
};
} // namespace

bool IsWellFormedSignature(const uint8_t* bytes, size_t size, SignatureKind kind, const uint32_t* rows)
{
    SignatureReader reader(bytes, size, rows);
    // A type specification has no leading kind byte, so it must be handled before the first byte
    // is taken.
    if (kind == SignatureKind::kType)
        return reader.Type(0);
    uint8_t first = 0;
    if (!reader.Byte(first))
        return false;
    // The other signature kinds' first bytes are no calling convention of a method.
    const bool field = first == kFieldSignature;
    switch (kind)
    {
    case SignatureKind::kField:
        return field && reader.Type(0);
    case SignatureKind::kMethod:
        return reader.Method(first, 0);
    case SignatureKind::kFieldOrMethod:
        return field ? reader.Type(0) : reader.Method(first, 0);
    case SignatureKind::kProperty:
    {
        uint32_t count = 0;
        // Masking out the instance flag lets 0x28 pass as well as 0x08. The parameter count comes
        // before the property's type, and the parameters follow it.
        return (first & ~kHasThis) == kPropertySignature && reader.Number(count) && reader.Type(0) &&
               reader.Types(count, 0);
    }
    case SignatureKind::kLocalsOrMethod:
        return first == kLocalsSignature ? reader.Locals() : reader.Method(first, 0);
    case SignatureKind::kMethodInstantiation:
    {
        uint32_t count = 0;
        return first == kInstantiationSignature && reader.Number(count) && count != 0 &&
               reader.Types(count, 0);
    }
    case SignatureKind::kType:
        break;
    }
    return false;
}
