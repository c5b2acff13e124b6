#pragma once

// The human-readable description of the serialized files of a data folder, as the data
// builder reads it. One description holds one or more files:
//
//     # A comment runs to the end of the line.
//     file "mainData"                      # a serialized file of the folder
//     external "sharedassets0.assets"      # optional: fixes an external file's place
//     object BuildSettings build           # class name, optional label, optional @pathID
//         levels = ["Assets/Main.scene", "Assets/Sub/B.scene"]
//     object GameObject player @7
//         m_Name = "Player"
//         m_Component = [{ first = 4, second = &playerTransform }]
//     object Transform playerTransform
//         m_GameObject = &player
//         m_LocalPosition = { x = 1, y = 2.5, z = -3 }
//         m_LocalRotation.w = 1
//         "Some Field" = true              # names that are not identifiers are quoted
//
// A field path names fields by their serialized names, separated by ".", with [n] picking
// an element of an array. Values: integers (decimal or 0x hex), floats (also nan, inf,
// -inf), true and false, strings in double quotes (escapes \" \\ \n \r \t \0 \xHH),
// arrays [a, b], structures { name = value, ... } that set only the named fields,
// references: null, &label or &12 (an object of the same file, by label or path ID) and
// &"file":label or &"file":12 (an object of another file), and the bytes of a file,
// file "Fonts/Sans.ttf", read when the folder is built from the builder's files folder (a
// name inside it) into a field of bytes or a string. Brackets and braces may span lines.
// Path IDs count up from 1 in object order unless given.
//
// A script behaviour's script fields are further lines of its block, named as the script's
// class names its serialized fields, in the same value syntax: integers, strings, arrays
// for arrays and lists ([1, 2], ["a", "b"]), references (&label, &"file":label) for
// fields of object types, structures for nested serializable types:
//
//     object MonoScript heroScript
//         m_ClassName = "Hero"
//         m_Namespace = "Game"
//         m_AssemblyName = "GameScripts.dll"
//     object MonoBehaviour hero
//         m_GameObject = &player
//         m_Enabled = 1
//         m_Script = &heroScript           # needed first: the script's class gives the fields
//         lives = 3
//         title = "Hero"
//         scores = [10, 20]
//         target = &playerTransform
//
// The builder finds the class in the assemblies of the data folder's "Managed" folder
// (DataBuilder::SetScriptDataFolder); a field the class does not serialize, or a value of
// the wrong shape, is an error naming the object and the field.
//
// The description is outside data: every error names the source and line, and nothing
// is trusted (nesting depth, number sizes, duplicate labels and path IDs are checked).

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

struct DescriptionValue
{
    enum Kind
    {
        kNumber,
        kString,
        kBool,
        kNull,
        kReference,
        kArray,
        kStruct,
        kFile,
    };

    Kind kind = kNull;
    int line = 0;
    // Struct members only: the field's name.
    core::string name;
    // kNumber: the number's text; kString: the string; kReference: the target's label
    // (empty when the reference is by path ID); kFile: the file's name.
    core::string text;
    bool boolValue = false;
    // kReference: the other file ("" for this file) and the path ID when given as one.
    core::string referenceFile;
    int64_t referencePathID = 0;
    // kArray: the elements; kStruct: the members, in order.
    core::vector<DescriptionValue> elements;
};

struct DescriptionPathComponent
{
    core::string name;
    // >= 0: an element of the array reached so far (name is empty then).
    int64_t index = -1;
};

struct DescriptionAssignment
{
    core::vector<DescriptionPathComponent> path;
    DescriptionValue value;
    int line = 0;
};

struct DescribedObject
{
    core::string className;
    // Empty when the object has none.
    core::string label;
    int64_t pathID = 0;
    int line = 0;
    core::vector<DescriptionAssignment> assignments;
};

struct DescribedExternal
{
    core::string name;
    int line = 0;
};

struct DescribedFile
{
    core::string name;
    int line = 0;
    // Declared with "external", in order; references may add more after them.
    core::vector<DescribedExternal> externals;
    core::vector<DescribedObject> objects;
};

struct DataDescription
{
    // Names the description in messages (its path, usually).
    core::string sourceName;
    core::vector<DescribedFile> files;
};

// Parses text into out (out.sourceName set to sourceName). False with the first error as
// "<sourceName>:<line>: <message>".
bool ParseDataDescription(core::string_view text, core::string_view sourceName, DataDescription& out,
                          core::string& error);

// The path as the description writes it, for messages ("m_Levels[2].name").
core::string FormatDescriptionPath(const core::vector<DescriptionPathComponent>& path);
