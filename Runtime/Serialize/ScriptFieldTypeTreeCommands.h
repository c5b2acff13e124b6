#pragma once

// The type-tree commands of script classes (ScriptFieldCommands.h gives the list and the type
// dispatch): running a class's list describes its fields as nodes of a type tree, the layout
// the read and write commands move. Each field is a node named after it with the field's
// metaflags; engine value types and records take their native layouts, the vectors and
// quaternions marked kMetaCompactStyle and the 32-bit colour as version 2; an object
// reference is "PPtr<$" + class name + ">"; a nested type a node of its class name around
// its own fields. An array or list is a "vector" node holding an "Array" with "size" and one
// "data" element; an array of nested classes is a node of the element's class name whose
// "data" is typed "Generic Mono". No values are read or changed: the commands run without an
// instance.

#include "Runtime/Serialize/ScriptFieldCommands.h"

class TypeTreeBuilder;

using TypeTreeCommand = ScriptTransferCommand<TypeTreeBuilder>;
using TypeTreeCommandList = ScriptTransferCommandList<TypeTreeBuilder>;

// The type-tree builder's function for a field of the kind (found by the list builder).
TypeTreeCommand::Function SelectScriptFieldFunction(ScriptFieldKind kind, bool isArray, TypeTreeBuilder*);
// Describing runs no script code.
inline bool ScriptFieldCallbackRuns(ScriptSerializationCallback, const TypeTreeBuilder&)
{
    return false;
}

// The type name of a reference to objects of the class: "PPtr<$" + name + ">".
core::string MakeScriptPPtrTypeName(const char* className);
