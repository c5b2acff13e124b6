/*
 * Writes values parsed from a data description into a tree of stored values, guided by the type
 * tree node each stored value points to. Apply follows a path of field names and indices to its
 * target, then SetValue picks a setter by node and value kind; arrays and structures recurse back
 * into SetValue for their elements and members. Setters return false through Fail, which keeps one
 * message and its line until Apply hands them to the caller. An array takes one of two forms:
 * packed raw bytes for element types the type tree marks as packed, or child values otherwise, and
 * each step that touches an array has to tell them apart.
 */
#include "Tools/DataBuilder/TextTransfer.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/TransferNameConversions.h"

namespace
{
// Phrases complete the sentence "cannot be set from ..." in the error messages, so each has to
// read as a noun phrase there.
const char* DescribeKind(DescriptionValue::Kind kind)
{
    switch (kind)
    {
    case DescriptionValue::kNumber:
        return "a number";
    case DescriptionValue::kString:
        return "a string";
    case DescriptionValue::kBool:
        return "true or false";
    case DescriptionValue::kNull:
        return "null";
    case DescriptionValue::kReference:
        return "a reference";
    case DescriptionValue::kArray:
        return "an array";
    case DescriptionValue::kStruct:
        return "a structure";
    case DescriptionValue::kFile:
        return "a file's bytes";
    }
    return "a value";
}

bool StartsWith(const TypeTreeString& text, const char* prefix)
{
    // compare clips the range to the text's length, so a text shorter than the prefix compares
    // unequal rather than reading past its end.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Requiring exactly two basic children lets SetReference use the front child as the file ID and
// the back child as the path ID without checking again.
bool IsReferenceNode(const TypeTreeNode& node)
{
    return StartsWith(node.typeName, "PPtr<") && node.children.size() == 2 &&
           IsBasicNode(node.children.front()) && IsBasicNode(node.children.back());
}

// The array a value of an array or a container ("vector", "map", "string") holds.
StoredValue* ArrayOf(StoredValue& value)
{
    if (IsArrayNode(*value.node))
        return &value;
    // A container wraps its array as its sole child. A structure with several fields therefore
    // does not count as an array, even when one of those fields is one.
    if (value.children.size() == 1 && IsArrayNode(*value.children.front().node))
        return &value.children.front();
    return nullptr;
}

bool IsUnsignedType(const TypeTreeString& type)
{
    return StartsWith(type, "unsigned") || StartsWith(type, "UInt");
}

// Reads an optional sign, then decimal or 0x digits, and succeeds only if the whole text is used:
// "-0x10" gives -16, while "12a" fails. The magnitude is parsed unsigned so that the full 64-bit
// range can be read; the sign is reported separately for the range check in SetBasic.
bool ParseInteger(core::string_view text, int64_t& signedValue, uint64_t& unsignedValue, bool& negative)
{
    negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    int base = 10;
    // A bare "0x" is too short to count as hexadecimal; it is parsed as decimal, stops at the x
    // and is refused by the end check below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    const std::from_chars_result result =
        std::from_chars(text.data(), text.data() + text.size(), unsignedValue, base);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    if (negative)
    {
        // A negative magnitude may reach 2^63, one more than the largest int64_t. That one value
        // is mapped straight to the minimum below, since casting and negating it would overflow.
        if (unsignedValue > uint64_t(std::numeric_limits<int64_t>::max()) + 1)
            return false;
        signedValue = unsignedValue == uint64_t(std::numeric_limits<int64_t>::max()) + 1
                          ? std::numeric_limits<int64_t>::min()
                          : -static_cast<int64_t>(unsignedValue);
    }
    else
        signedValue = static_cast<int64_t>(unsignedValue);
    return true;
}
} // namespace

// Looks for a current field name first and only then for names a field had before a rename, so a
// current name wins over another field's old one. Returns null when nothing matches.
StoredValue* FindStoredField(StoredValue& structure, core::string_view name,
                             const core::string& scriptClassName)
{
    // Children of an array are its elements, reached by index and not by name.
    if (IsArrayNode(*structure.node))
        return nullptr;
    for (StoredValue& child : structure.children)
        if (child.node->fieldName == name)
            return &child;
    // Renames are looked up by class name: first the structure's own type, then the script class,
    // since a behaviour's root node carries the engine type's name and not its script's.
    const core::string typeName(structure.node->typeName.c_str());
    for (const core::string& className : {typeName, scriptClassName})
    {
        if (className.empty())
            continue;
        for (StoredValue& child : structure.children)
            for (const core::string& oldName :
                 GetRenamedFieldOldNames(className.c_str(), child.node->fieldName.c_str()))
                if (oldName == name)
                    return &child;
    }
    return nullptr;
}

// Always returns false, so a setter can record the error and leave in one statement.
bool TextTransfer::Fail(int line, core::string message)
{
    m_ErrorLine = line;
    m_Error = std::move(message);
    return false;
}

// Walks the path from the root, building the readable position in "where" for messages, then sets
// the value found there. For numbers[2] it finds the field "numbers", then element 2 of its array.
// An empty path sets the root itself. The error line means something only when the result is
// false, and a failed call may leave part of the target already changed.
bool TextTransfer::Apply(StoredValue& root, const core::vector<DescriptionPathComponent>& path,
                         const DescriptionValue& value, core::string& error, int& errorLine)
{
    m_Error.clear();
    StoredValue* target = &root;
    core::string where;
    bool ok = true;
    for (size_t i = 0; ok && i < path.size(); ++i)
    {
        const DescriptionPathComponent& component = path[i];
        const bool last = i + 1 == path.size();
        // A negative index marks a component that is a field name; zero and above is an array
        // index.
        if (component.index < 0)
        {
            // The script class name is passed only at the root, because the script's own fields
            // sit there; nested structures are looked up by their own type.
            StoredValue* field = FindStoredField(*target, component.name,
                                                 target == &root ? m_ScriptClassName : core::string());
            if (!where.empty())
                where.push_back('.');
            where += component.name;
            if (field == nullptr)
            {
                ok = Fail(value.line,
                          Format("'%s' has no field '%s'", root.node->typeName.c_str(), where.c_str()));
                break;
            }
            target = field;
            continue;
        }
        StoredValue* array = ArrayOf(*target);
        const size_t index = static_cast<size_t>(component.index);
        if (array == nullptr)
        {
            ok = Fail(value.line,
                      Format("'%s' (%s) is not an array", where.c_str(), target->node->typeName.c_str()));
            break;
        }
        const size_t size = StoredArraySize(*array);
        // An index can only reach an existing element: with three elements, 2 is the last one
        // accepted and 3 is an error. Arrays change length only by being set whole.
        if (index >= size)
        {
            ok = Fail(value.line, Format("the index %zu is outside the %zu elements of '%s'", index, size,
                                         where.c_str()));
            break;
        }
        where += Format("[%zu]", index);
        // Packed elements have no StoredValue to point at, so the walk has to end here. The value
        // is set on a scratch element and its bytes are copied into place only on success; element
        // 2 of a four-byte type lands at bytes 8 to 11.
        if (IsPackedArrayNode(*array->node))
        {
            if (!last)
            {
                ok = Fail(value.line, Format("'%s' has no fields", where.c_str()));
                break;
            }
            const TypeTreeNode& element = ArrayElementNode(*array->node);
            const size_t elementSize = static_cast<size_t>(element.byteSize);
            StoredValue scratch = MakeDefaultValue(element);
            ok = SetValue(scratch, value, where);
            if (ok)
                std::memcpy(array->packed.data() + index * elementSize, &scratch.bits, elementSize);
            error = m_Error;
            errorLine = m_ErrorLine;
            return ok;
        }
        target = &array->children[index];
    }
    ok = ok && SetValue(*target, value, where);
    error = m_Error;
    errorLine = m_ErrorLine;
    return ok;
}

// Chooses the setter, and the order matters. References come first because their nodes have two
// children and would otherwise pass for structures a description could fill in. File values come
// before the basic and array cases so that SetFileBytes alone decides which targets accept them.
bool TextTransfer::SetValue(StoredValue& target, const DescriptionValue& value, const core::string& where)
{
    const TypeTreeNode& node = *target.node;
    if (IsReferenceNode(node))
        return SetReference(target, value, where);
    if (value.kind == DescriptionValue::kFile)
        return SetFileBytes(target, value, where);
    if (IsBasicNode(node))
        return SetBasic(target, node, value, where);
    if (node.typeName == "string" && value.kind == DescriptionValue::kString)
    {
        StoredValue* array = ArrayOf(target);
        if (array != nullptr && IsPackedArrayNode(*array->node) &&
            ArrayElementNode(*array->node).byteSize == 1)
        {
            // The text's bytes replace the old contents with no terminator added; the array's size
            // is the string's length.
            array->packed.assign(reinterpret_cast<const uint8_t*>(value.text.data()),
                                 reinterpret_cast<const uint8_t*>(value.text.data()) + value.text.size());
            return true;
        }
    }
    if (value.kind == DescriptionValue::kArray)
    {
        if (StoredValue* array = ArrayOf(target))
            return SetArray(*array, value, where);
    }
    if (value.kind == DescriptionValue::kStruct && !IsArrayNode(node) && !node.children.empty())
        return SetStruct(target, value, where);
    return Fail(value.line, Format("'%s' (%s) cannot be set from %s", where.c_str(), node.typeName.c_str(),
                                   DescribeKind(value.kind)));
}

// Converts one scalar into target.bits. Numbers arrive as text, so parsing and range checks use
// the field's own type and size, and messages quote the text as it was written.
bool TextTransfer::SetBasic(StoredValue& target, const TypeTreeNode& node, const DescriptionValue& value,
                            const core::string& where)
{
    const TypeTreeString& type = node.typeName;
    const size_t size = static_cast<size_t>(node.byteSize);
    if (type == "bool")
    {
        if (value.kind != DescriptionValue::kBool)
            return Fail(value.line,
                        Format("'%s' (bool) cannot be set from %s", where.c_str(), DescribeKind(value.kind)));
        target.bits = value.boolValue ? 1 : 0;
        return true;
    }
    // A script's bool field is stored as one UInt8 byte: true and false set it too.
    if (type == "UInt8" && value.kind == DescriptionValue::kBool)
    {
        target.bits = value.boolValue ? 1 : 0;
        return true;
    }
    if (value.kind != DescriptionValue::kNumber)
        return Fail(value.line, Format("'%s' (%s) cannot be set from %s", where.c_str(), type.c_str(),
                                       DescribeKind(value.kind)));
    core::string_view text = value.text;
    if ((type == "float" && size == 4) || (type == "double" && size == 8))
    {
        // std::from_chars does not accept a leading plus sign, so it is dropped first.
        if (!text.empty() && text[0] == '+')
            text.remove_prefix(1);
        double number = 0.0;
        const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
            return Fail(value.line, Format("'%s' is not a number for '%s' (%s)", value.text.c_str(),
                                           where.c_str(), type.c_str()));
        // A float fills only four bytes of bits; clearing first keeps the rest from holding an
        // older value.
        target.bits = 0;
        if (size == 4)
        {
            const float single = static_cast<float>(number);
            std::memcpy(&target.bits, &single, 4);
        }
        else
            std::memcpy(&target.bits, &number, 8);
        return true;
    }
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    bool negative = false;
    if (!ParseInteger(text, signedValue, unsignedValue, negative))
        return Fail(value.line, Format("'%s' is not an integer for '%s' (%s)", value.text.c_str(),
                                       where.c_str(), type.c_str()));
    const unsigned bits = static_cast<unsigned>(size * 8);
    bool fits;
    // The 64-bit case is tested before any shift, since shifting a 64-bit one by 64 is undefined.
    // A UInt8 accepts 255 because it is below 256, and refuses 256 and anything written with a
    // minus sign.
    if (IsUnsignedType(type))
        fits = !negative && (bits == 64 || unsignedValue < (uint64_t(1) << bits));
    else
        fits = bits == 64
                   ? (negative || unsignedValue <= uint64_t(std::numeric_limits<int64_t>::max()))
                   : (signedValue >= -(int64_t(1) << (bits - 1)) && signedValue < (int64_t(1) << (bits - 1)));
    if (!fits)
        return Fail(value.line, Format("the value %s does not fit '%s' (%s)", value.text.c_str(),
                                       where.c_str(), type.c_str()));
    // For a number without a minus sign, signedValue carries the same bits as the unsigned result,
    // so this cast restores large unsigned values too. The copy below takes the first bytes of the
    // 64-bit value, which are the low ones on a little-endian machine.
    const uint64_t stored = static_cast<uint64_t>(signedValue);
    target.bits = 0;
    std::memcpy(&target.bits, &stored, size);
    return true;
}

// Replaces the whole array rather than merging, so an empty list empties it. If an element fails,
// the old contents are already gone and the elements before it remain.
bool TextTransfer::SetArray(StoredValue& array, const DescriptionValue& value, const core::string& where)
{
    const TypeTreeNode& element = ArrayElementNode(*array.node);
    const bool packed = IsPackedArrayNode(*array.node);
    array.packed.clear();
    array.children.clear();
    // Resizing reserves exactly: the whole array is reserved once.
    if (packed)
        array.packed.reserve(
            static_cast<uint32_t>(value.elements.size() * static_cast<size_t>(element.byteSize)));
    else
        array.children.reserve(value.elements.size());
    for (size_t i = 0; i < value.elements.size(); ++i)
    {
        // Each element starts from its type's defaults, so a structure element that names only
        // some members gets defaults for the others.
        StoredValue item = MakeDefaultValue(element);
        // The index is added to the position, so a bad second element of "tags" is reported as
        // 'tags[1]'.
        if (!SetValue(item, value.elements[i], Format("%s[%zu]", where.c_str(), i)))
            return false;
        if (packed)
        {
            const size_t size = static_cast<size_t>(element.byteSize);
            const uint32_t at = array.packed.size();
            // The new bytes are left uninitialized because the copy that follows fills all of
            // them.
            array.packed.resize_uninitialized(at + static_cast<uint32_t>(size));
            std::memcpy(array.packed.data() + at, &item.bits, size);
        }
        else
            array.children.push_back(std::move(item));
    }
    return true;
}

// Sets only the members the description names, in their written order; other fields keep their
// values, and a basic field named twice ends with the later one. Errors carry the member's own
// line, which can differ from the line where the structure starts.
bool TextTransfer::SetStruct(StoredValue& target, const DescriptionValue& value, const core::string& where)
{
    for (const DescriptionValue& member : value.elements)
    {
        const core::string memberWhere = where.empty() ? member.name : where + "." + member.name;
        StoredValue* field = FindStoredField(target, member.name);
        if (field == nullptr)
            return Fail(member.line, Format("'%s' (%s) has no field '%s'", where.c_str(),
                                            target.node->typeName.c_str(), member.name.c_str()));
        if (!SetValue(*field, member, memberWhere))
            return false;
    }
    return true;
}

// A null reference stores zero for both IDs; a written reference gets its IDs from the resolver,
// whose message is passed on unchanged.
bool TextTransfer::SetReference(StoredValue& target, const DescriptionValue& value, const core::string& where)
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    if (value.kind == DescriptionValue::kReference)
    {
        core::string error;
        if (!m_Resolver(value, fileID, pathID, error))
            return Fail(value.line, error);
    }
    else if (value.kind != DescriptionValue::kNull)
        return Fail(value.line, Format("'%s' (%s) cannot be set from %s", where.c_str(),
                                       target.node->typeName.c_str(), DescribeKind(value.kind)));
    StoredValue& fileField = target.children.front();
    StoredValue& pathField = target.children.back();
    // Going through uint32_t stops a negative ID from being sign-extended into the upper half of
    // bits: -1 is stored as 0xFFFFFFFF.
    fileField.bits = static_cast<uint32_t>(fileID);
    pathField.bits = static_cast<uint32_t>(pathID);
    return true;
}

bool TextTransfer::SetFileBytes(StoredValue& target, const DescriptionValue& value, const core::string& where)
{
    StoredValue* array = ArrayOf(target);
    // Only arrays of one-byte elements can take a file's bytes, and this is settled before the
    // file is read.
    if (array == nullptr || !IsPackedArrayNode(*array->node) || ArrayElementNode(*array->node).byteSize != 1)
        return Fail(value.line, Format("'%s' (%s) cannot be set from %s", where.c_str(),
                                       target.node->typeName.c_str(), DescribeKind(value.kind)));
    core::string bytes;
    core::string error;
    if (!m_FileReader(value.text, bytes, error))
        return Fail(value.line, error);
    // The size must fit a signed 32-bit count. Like a failed read, a file that is too large is
    // refused before the array is touched, so its earlier contents stay.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return Fail(value.line,
                    Format("the file \"%s\" is too large for '%s'", value.text.c_str(), where.c_str()));
    array->packed.assign(reinterpret_cast<const uint8_t*>(bytes.data()),
                         reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size());
    return true;
}
