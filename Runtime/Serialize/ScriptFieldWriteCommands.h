#pragma once

// The write commands of script classes. A class's serialized fields are turned once into a
// flat list of commands, each a typed write chosen by the field's managed type; running the
// list over an instance writes the instance's fields with a BinaryWriteTransfer, reading the
// instance's memory directly, without lookups.
//
// Single fields, by element type: bool (marked kMetaIntegerAsBool) and byte are one byte
// then align; int, float and double their 4 or 8 bytes; a string its length and characters
// then align. By class: Vector2/3/4, Rect, Quaternion, Bounds and Color as their floats,
// Matrix4x4 row by row, Color32 and LayerMask one 32-bit value; AnimationCurve, Gradient,
// RectOffset and GUIStyle converted by the runtime and written in their native layouts
// (AnimationCurveTransfer.h, GradientTransfer.h, GUIStyleTransfer.h); an enumeration as its
// underlying int or byte; a subclass of the script API's Object as an object reference; any
// other value type or class as a nested list of its own fields (a null class reference is
// replaced by a new default instance, stored into the field). Arrays and lists: a signed
// 32-bit count (0 for null), then the elements; byte-sized elements get one align after the
// whole array, strings one after each element.
//
// A list built for references only keeps just what can hold object references: single
// fields of the reference-capable classes and of Object subclasses, arrays of GUIStyle and
// of Object subclasses, and nested types whose own list is not empty.
//
// Lists are built and run on the main thread; a built list is never changed by running it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ScriptFieldDescriptor.h"

class BinaryWriteTransfer;
class WriteCommandList;
struct WriteCommand;

// data: the start of the managed object, or of the value type's data, the command's list
// runs on.
using WriteCommandFunction = void (*)(const WriteCommand& command, IScriptFieldRuntime& runtime,
                                      uint8_t* data, BinaryWriteTransfer& transfer);

struct WriteCommand
{
    WriteCommandFunction function = nullptr;
    // The field as described by the bridge (kMetaIntegerAsBool added to bool fields).
    ScriptFieldDescriptor field;
    // Where the field lies in the data: its offset, less the object header when the
    // declaring class is a value type.
    size_t dataOffset = 0;
    // Bytes from one element to the next, for array and list fields.
    size_t elementStride = 0;
    // The commands of the field's class, for nested serializable types.
    std::shared_ptr<const WriteCommandList> nested;
};

class WriteCommandList
{
public:
    // nestingDepth: how many nested types lie between the script class and this list's
    // class (0 for the script class itself).
    explicit WriteCommandList(IScriptFieldRuntime& runtime, bool referencesOnly = false,
                              int nestingDepth = 0);

    IScriptFieldRuntime& GetRuntime() const { return *m_Runtime; }
    bool IsReferencesOnly() const { return m_ReferencesOnly; }
    int GetNestingDepth() const { return m_NestingDepth; }

    void push_back(const WriteCommand& command) { m_Commands.push_back(command); }
    size_t size() const { return m_Commands.size(); }
    bool empty() const { return m_Commands.empty(); }
    const WriteCommand& operator[](size_t index) const { return m_Commands[index]; }
    const WriteCommand* begin() const { return m_Commands.data(); }
    const WriteCommand* end() const { return m_Commands.data() + m_Commands.size(); }

private:
    friend void CopyWriteCommands(WriteCommandList& commands, const WriteCommand* first,
                                  const WriteCommand* last);

    IScriptFieldRuntime* m_Runtime;
    bool m_ReferencesOnly;
    int m_NestingDepth;
    core::vector<WriteCommand, kMemSerialization> m_Commands;
};

// Nested types deeper than this below the script class are not serialized (their fields
// are dropped with an error), so a class that contains itself ends.
constexpr int kMaxScriptFieldNestingDepth = 8;

// Appends the command for one field (single value or array), or nothing when the field is
// not serialized.
void BuildFieldWriteCommand(const ScriptFieldDescriptor& field, WriteCommandList& commands);
// Appends the commands of every field of the class, in order.
void BuildClassWriteCommands(const IScriptFieldClass& scriptClass, WriteCommandList& commands);
// Runs the commands in order over a managed object (or, for a value type's list, over the
// value's data).
void RunWriteCommands(const WriteCommandList& commands, void* instance, BinaryWriteTransfer& transfer);
// Replaces the list's commands by the range (which may lie in the list itself).
void CopyWriteCommands(WriteCommandList& commands, const WriteCommand* first, const WriteCommand* last);

// "Unsupported enum type '%s' used for field '%s' in class '%s'" with the enumeration's
// underlying type name, the field's name and the declaring class's name.
core::string FormatUnsupportedEnumMessage(const ScriptFieldDescriptor& field);
