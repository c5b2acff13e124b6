// A remote call's parameters: the declared type decides what travels (a bit, 32 bits, the
// string coder, a packed view ID, raw array storage), the script's arguments are checked
// against it before anything is written, and the receiver reads by the same declaration.
#include "Runtime/Scripting/NetworkBindings/Internal/RPCParameters.h"

#include <mono/metadata/metadata.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Network/NetworkValuePacker.h"
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
// Past this many UTF-8 bytes a string is cut by the coder.
constexpr size_t kMaxRPCStringBytes = BitStream::kMaxStringLength;

// The kind of a value type the calls carry; unsupported for any other.
RPCParameterKind ValueKind(ScriptingClassPtr klass, const CommonScriptingClasses& common)
{
    // Without this test a null class would equal a common class pointer that is itself null and be
    // given that kind.
    if (klass == nullptr)
        return RPCParameterKind::kUnsupported;
    if (klass == common.networkPlayer)
        return RPCParameterKind::kPlayer;
    if (klass == common.networkViewID)
        return RPCParameterKind::kViewID;
    if (klass == common.vector3)
        return RPCParameterKind::kVector3;
    if (klass == common.quaternion)
        return RPCParameterKind::kQuaternion;
    // Message info gets a kind of its own although it doesn't travel: PackRPCParameters accepts it
    // as a trailing parameter left out by the caller, and ReadRPCParameters fills it from the
    // receiver's data.
    if (klass == common.networkMessageInfo)
        return RPCParameterKind::kMessageInfo;
    return RPCParameterKind::kUnsupported;
}

// The raw size of one element of a packed array; 0 for element types that are not packed.
size_t ElementSize(ScriptingClassPtr elementClass, const CommonScriptingClasses& common)
{
    // These sizes must equal the managed element's storage, because both directions multiply the
    // count by them and copy raw memory. Zero makes ClassifyRPCType refuse the array. A byte is
    // accepted here as an element although ClassifyRPCType has no kind for a single byte
    // parameter.
    switch (ScriptingClassGetTypeCode(elementClass))
    {
    case MONO_TYPE_BOOLEAN:
    case MONO_TYPE_U1:
        return 1;
    case MONO_TYPE_I4:
    case MONO_TYPE_R4:
        return 4;
    case MONO_TYPE_VALUETYPE:
        switch (ValueKind(elementClass, common))
        {
        case RPCParameterKind::kPlayer:
            return 4;
        case RPCParameterKind::kViewID:
        case RPCParameterKind::kVector3:
            return 12;
        case RPCParameterKind::kQuaternion:
            return 16;
        // Arrays of message info or of unknown structs end here and are refused.
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// The longest prefix of at most limit bytes that ends on a whole UTF-8 character.
size_t WholeCharacters(const core::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // text[end] is the first byte that would be cut off. While it is a continuation byte
    // (10xxxxxx) the cut lies inside a character, so it moves back to that character's lead byte.
    // With limit 4 and "abc" followed by a two-byte character, text[4] is a continuation byte and
    // text[3] a lead byte, so the result is 3. The early return above guarantees that text[limit]
    // exists.
    size_t end = limit;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

// One argument packed by its kind; arrays carry their count and raw storage.
void PackValue(NetworkValuePacker& packer, RPCParameterKind kind, ScriptingObjectPtr argument,
               size_t elementSize, const char* name, int32_t viewInstanceID)
{
    // The casts and unboxing below rely on PackRPCParameters having matched the argument's class
    // to the declaration; PackValue does no type check of its own.
    switch (kind)
    {
    case RPCParameterKind::kBool:
    {
        bool value = *static_cast<uint8_t*>(ScriptingObjectUnbox(argument)) != 0;
        packer.SerializeBool(value);
        break;
    }
    case RPCParameterKind::kInt:
    case RPCParameterKind::kPlayer:
    {
        // A player is carried as its 32-bit ID, so it shares the integer path here and in
        // ReadRPCParameters. The two switches must keep the same grouping.
        int32_t value = 0;
        std::memcpy(&value, ScriptingObjectUnbox(argument), 4);
        packer.SerializeInt(value);
        break;
    }
    case RPCParameterKind::kFloat:
    {
        float value = 0.0f;
        std::memcpy(&value, ScriptingObjectUnbox(argument), 4);
        packer.SerializeFloat(value, 0.0f);
        break;
    }
    case RPCParameterKind::kString:
    {
        core::string text = ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(argument));
        if (text.size() > kMaxRPCStringBytes - 1)
        {
            ErrorStringObject("Strings sent via RPC calls may not be larger than 4096 UTF8 characters",
                              viewInstanceID);
            text.resize(WholeCharacters(text, kMaxRPCStringBytes));
        }
        packer.SerializeString(text);
        break;
    }
    case RPCParameterKind::kViewID:
    {
        NetworkViewID value;
        std::memcpy(&value, ScriptingObjectUnbox(argument), sizeof(value));
        packer.SerializeViewID(value);
        break;
    }
    case RPCParameterKind::kVector3:
    {
        Vector3f value;
        std::memcpy(&value, ScriptingObjectUnbox(argument), sizeof(value));
        packer.SerializeVector3(value, 0.0f);
        break;
    }
    case RPCParameterKind::kQuaternion:
    {
        Quaternionf value;
        std::memcpy(&value, ScriptingObjectUnbox(argument), sizeof(value));
        packer.SerializeQuaternion(value, 0.0f);
        break;
    }
    case RPCParameterKind::kArray:
    {
        auto* array = reinterpret_cast<ScriptingArrayPtr>(argument);
        const size_t length = GetScriptingArrayLength(array);
        // The count goes first, so the receiver can size its array before the raw bytes: three
        // ints give the count 3 and then 12 bytes. An empty array sends just the count, and the
        // address of its element 0, which doesn't exist, is not asked for.
        int32_t count = static_cast<int32_t>(length);
        packer.SerializeInt(count);
        if (length != 0)
            packer.SerializeBytes(static_cast<uint8_t*>(ScriptingArrayElementAddress(array, 0, elementSize)),
                                  static_cast<uint32_t>(length * elementSize));
        break;
    }
    // Unsupported kinds and message info are refused by PackRPCParameters before this function is
    // called.
    default:
        (void)name;
        break;
    }
}
} // namespace

// Both directions classify through this function, so a change of kind here changes what is sent
// and what is expected together. The element size is written for one-dimensional arrays alone;
// callers set it to 0 beforehand.
RPCParameterKind ClassifyRPCType(ScriptingTypePtr type, const CommonScriptingClasses& common,
                                 size_t* elementSize)
{
    switch (ScriptingTypeGetCode(type))
    {
    case MONO_TYPE_BOOLEAN:
        return RPCParameterKind::kBool;
    case MONO_TYPE_I4:
        return RPCParameterKind::kInt;
    case MONO_TYPE_R4:
        return RPCParameterKind::kFloat;
    case MONO_TYPE_STRING:
        return RPCParameterKind::kString;
    case MONO_TYPE_VALUETYPE:
        return ValueKind(ScriptingTypeGetClass(type), common);
    case MONO_TYPE_SZARRAY:
    {
        // Arrays of strings cannot travel as raw storage: they are refused.
        const size_t size = ElementSize(ScriptingClassGetElementClass(ScriptingTypeToClass(type)), common);
        // The size is stored even when it is 0, and the kind returned is then unsupported. A
        // result of kArray therefore implies a non-zero element size. Arrays of arrays are refused
        // this way, as their element type has no packed size.
        if (elementSize != nullptr)
            *elementSize = size;
        return size != 0 ? RPCParameterKind::kArray : RPCParameterKind::kUnsupported;
    }
    default:
        return RPCParameterKind::kUnsupported;
    }
}

// Arguments are packed one by one as they pass their checks, so after a false return the stream
// may already hold the earlier ones. The senders drop the stream in that case, since
// PackForSending returns null.
bool PackRPCParameters(ScriptingMethodPtr method, const char* name, ScriptingArrayPtr arguments,
                       BitStream* out, int32_t viewInstanceID)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    const int n = arguments != nullptr ? static_cast<int>(GetScriptingArrayLength(arguments)) : 0;
    const int m = ScriptingMethodGetArgumentCount(method);
    // One argument fewer than declared is let through here, because the last parameter may be
    // message info; the loop decides that. For three declared parameters, 2 or 3 arguments go on,
    // while 1 or 4 stop here.
    if (n != m && n + 1 != m)
    {
        ErrorStringObject(
            Format("Sending RPC '%s' failed because the number of supplied parameters doesn't match "
                   "the rpc declaration. Expected %d but got %d parameters.",
                   name, m, n),
            viewInstanceID);
        return false;
    }
    // The packer needs a stream to bind to even when this is just a check. PackValue is skipped in
    // that case, so no argument is written to the scratch stream.
    BitStream scratch;
    NetworkValuePacker packer(out != nullptr ? *out : scratch, false);
    for (int i = 0; i < m; ++i)
    {
        ScriptingTypePtr declared = ScriptingMethodGetParameterType(method, i);
        size_t elementSize = 0;
        const RPCParameterKind kind = ClassifyRPCType(declared, common, &elementSize);
        // This is the declared parameter for which no argument was given. The test must come
        // before the element is fetched: with a null array and one declared parameter, n is 0 and
        // the first pass ends here without touching the array.
        if (i == n)
        {
            // Nothing is packed for it, as the receiver supplies its own value. It is the last
            // parameter, so returning skips no others.
            if (kind == RPCParameterKind::kMessageInfo)
                return true;
            ErrorStringObject(
                Format("Sending RPC '%s' failed because the number of supplied parameters doesn't "
                       "match the RPC declaration. Expected %d but got %d parameters.",
                       name, m, n),
                viewInstanceID);
            return false;
        }
        ScriptingObjectPtr argument = ScriptingArrayGetObjectElement(arguments, static_cast<size_t>(i));
        // Null is refused for strings and arrays too: the class is read from the object below, and
        // the format has no mark for a missing value.
        if (argument == nullptr)
        {
            ErrorStringObject(Format("Sending RPC failed because '%s' parameter %d was null", name, i),
                              viewInstanceID);
            return false;
        }
        ScriptingClassPtr declaredClass = ScriptingTypeToClass(declared);
        ScriptingClassPtr argumentClass = ScriptingClassFromObject(argument);
        const int declaredCode = ScriptingTypeGetCode(declared);
        const bool valueType = declaredCode == MONO_TYPE_VALUETYPE;
        const bool arrayType = declaredCode == MONO_TYPE_SZARRAY;
        // The type codes must be equal, so an int given for a float is refused and not converted.
        // Structs all share one code, as do one-dimensional arrays, so those need the same class
        // as well; otherwise a Vector3 would pass for a Quaternion.
        if (ScriptingClassGetTypeCode(argumentClass) != declaredCode ||
            ((valueType || arrayType) && argumentClass != declaredClass))
        {
            ErrorStringObject(
                Format("Sending RPC failed because '%s' parameter %d didn't match the RPC declaration. "
                       "Expected '%s' but got '%s'",
                       name, i, ScriptingClassGetName(declaredClass), ScriptingClassGetName(argumentClass)),
                viewInstanceID);
            return false;
        }
        // A matching type may still have no packed form, such as an array of strings. Message info
        // passed explicitly is refused here too; it has to be left out of the arguments.
        if (kind == RPCParameterKind::kUnsupported || kind == RPCParameterKind::kMessageInfo)
        {
            ErrorStringObject(Format("Sending RPC failed because '%s' parameter %d (%s) is not supported.",
                                     name, i, ScriptingClassGetName(argumentClass)),
                              viewInstanceID);
            return false;
        }
        if (out != nullptr)
            PackValue(packer, kind, argument, elementSize, name, viewInstanceID);
    }
    return true;
}

// Rounds the used size up to the alignment, which must be a power of two, and takes the next
// bytes. With 5 bytes used, a 4-byte value aligned to 4 goes at offset 8 and leaves 12 used. The
// memory may be uninitialised, so callers store a value before using it.
void* RPCArgumentArena::Allocate(size_t size, size_t alignment)
{
    size_t offset = (m_Used + alignment - 1) & ~(alignment - 1);
    if (offset + size > m_Size)
    {
        // The rest of the current block is given up, but the block stays owned, so addresses
        // handed out earlier remain valid until the arena goes. A 5000-byte value gets a block of
        // exactly that size, and the next value then starts a new one of 1024.
        m_Size = std::max(size, kBlockSize);
        m_Blocks.push_back(std::make_unique<uint8_t[]>(m_Size));
        m_Block = m_Blocks.back().get();
        // Blocks come from new[], aligned for every value the calls carry.
        offset = 0;
    }
    m_Used = offset + size;
    return m_Block + offset;
}

bool ReadRPCParameters(ScriptingMethodPtr method, BitStream& payload, const NetworkMessageInfoMirror& info,
                       RPCArgumentArena& arena, void** arguments)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    const int count = ScriptingMethodGetArgumentCount(method);
    // InvokeRPC passes an array of kMaxRPCParameters entries, and the loop writes one entry per
    // declared parameter, so a longer declaration would write past its end.
    if (count > kMaxRPCParameters)
        return false;
    NetworkValuePacker packer(payload, true);
    for (int i = 0; i < count; ++i)
    {
        ScriptingTypePtr declared = ScriptingMethodGetParameterType(method, i);
        size_t elementSize = 0;
        // Kinds must be read in declaration order with the calls PackValue uses, since the payload
        // is read here without any type tags. A false return makes InvokeRPC log the mismatch and
        // try the next script from the same start offset.
        switch (ClassifyRPCType(declared, common, &elementSize))
        {
        case RPCParameterKind::kBool:
        {
            bool value = false;
            packer.SerializeBool(value);
            // The invocation takes the address of a value, so the slot has to outlive this
            // function; the caller's arena keeps it until the call has run.
            auto* slot = static_cast<uint8_t*>(arena.Allocate(1, 1));
            *slot = value ? 1 : 0;
            arguments[i] = slot;
            break;
        }
        case RPCParameterKind::kInt:
        case RPCParameterKind::kPlayer:
        {
            // The slot is set before the packer receives it by reference, because the arena's
            // first block starts uninitialised. The other value kinds do the same.
            auto* slot = static_cast<int32_t*>(arena.Allocate(4, 4));
            *slot = 0;
            packer.SerializeInt(*slot);
            arguments[i] = slot;
            break;
        }
        case RPCParameterKind::kFloat:
        {
            auto* slot = static_cast<float*>(arena.Allocate(4, 4));
            *slot = 0.0f;
            packer.SerializeFloat(*slot, 0.0f);
            arguments[i] = slot;
            break;
        }
        case RPCParameterKind::kString:
        {
            core::string text;
            packer.SerializeString(text);
            // A string that fails to decode arrives as null.
            arguments[i] = packer.IsComplete() ? NewScriptingStringFromStd(text) : nullptr;
            break;
        }
        case RPCParameterKind::kViewID:
        {
            auto* slot = new (arena.Allocate(sizeof(NetworkViewID), 4)) NetworkViewID();
            packer.SerializeViewID(*slot);
            arguments[i] = slot;
            break;
        }
        case RPCParameterKind::kVector3:
        {
            auto* slot = static_cast<Vector3f*>(arena.Allocate(sizeof(Vector3f), 4));
            *slot = Vector3f(0.0f, 0.0f, 0.0f);
            packer.SerializeVector3(*slot, 0.0f);
            arguments[i] = slot;
            break;
        }
        case RPCParameterKind::kQuaternion:
        {
            auto* slot = static_cast<Quaternionf*>(arena.Allocate(sizeof(Quaternionf), 4));
            *slot = Quaternionf::identity;
            packer.SerializeQuaternion(*slot, 0.0f);
            arguments[i] = slot;
            break;
        }
        case RPCParameterKind::kMessageInfo:
        {
            // Nothing is read from the payload for this one. The timestamp is a double, so the
            // slot is aligned for it: after 5 used bytes the 24-byte record goes at offset 8.
            // Reading accepts it at any position, while the sender can leave out just the last
            // parameter.
            auto* slot =
                static_cast<NetworkMessageInfoMirror*>(arena.Allocate(sizeof(info), alignof(double)));
            *slot = info;
            arguments[i] = slot;
            break;
        }
        case RPCParameterKind::kArray:
        {
            // The count is checked before the array is created, so a bad one can't cause a large
            // allocation. The product is in bits and computed in 64 bits to avoid overflow: three
            // 4-byte elements need 96 unread bits, and with 95 the read fails.
            int32_t length = 0;
            packer.SerializeInt(length);
            // A count that is negative or larger than what remains is a lying packet.
            if (!packer.IsComplete() || length < 0 ||
                static_cast<uint64_t>(length) * elementSize * 8 > payload.GetNumberOfUnreadBits())
                return false;
            ScriptingClassPtr elementClass = ScriptingClassGetElementClass(ScriptingTypeToClass(declared));
            ScriptingArrayPtr array = NewScriptingArray(elementClass, static_cast<size_t>(length));
            if (array == nullptr)
                return false;
            if (length != 0)
                packer.SerializeBytes(
                    static_cast<uint8_t*>(ScriptingArrayElementAddress(array, 0, elementSize)),
                    static_cast<uint32_t>(static_cast<size_t>(length) * elementSize));
            // Arrays and strings are references, so the entry holds the object itself and not the
            // address of a slot. It also keeps the object visible to the collector while later
            // parameters are read and allocate.
            arguments[i] = array;
            break;
        }
        default:
            return false;
        }
    }
    // The scalar and struct cases don't check for a short payload themselves. They go on with
    // whatever their slots hold, and this final test refuses the call before the script is run
    // with them.
    return packer.IsComplete();
}
