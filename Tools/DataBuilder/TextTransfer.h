#pragma once

// Sets fields of an object's stored value (StoredValue.h) from description values: the
// text-reading side of the data builder. Fields are found by their serialized names in
// the class's type tree (and by the old names the class registered for renamed fields), and
// each value is checked against its field's type: integers must fit, strings go to string
// fields, references to object references, arrays replace a whole array (new elements
// start at zero), structures set the fields they name, a file's bytes go to a field of
// bytes or a string.

#include <cstdint>
#include <functional>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Tools/DataBuilder/DataDescription.h"
#include "Tools/DataBuilder/StoredValue.h"

// A reference's stored (file ID, path ID); false with a message when it names nothing.
using ReferenceResolver = std::function<bool(const DescriptionValue& reference, int32_t& fileID,
                                             int32_t& pathID, core::string& error)>;
// The bytes of the file a file value names; false with a message when it cannot be read.
using FileBytesReader =
    std::function<bool(const core::string& name, core::string& bytes, core::string& error)>;

class TextTransfer
{
public:
    TextTransfer(ReferenceResolver resolver, FileBytesReader fileReader)
        : m_Resolver(std::move(resolver)), m_FileReader(std::move(fileReader))
    {
    }

    // Sets the field the path names inside root. False with the message and the line of
    // the description value at fault.
    bool Apply(StoredValue& root, const core::vector<DescriptionPathComponent>& path,
               const DescriptionValue& value, core::string& error, int& errorLine);
    // The script class of the behaviour whose fields are set next (empty for any other
    // object): the root then also takes the old names that class registered for its fields,
    // whose type tree names only the behaviour's class.
    void SetScriptClassName(core::string className) { m_ScriptClassName = std::move(className); }

private:
    bool Fail(int line, core::string message);
    bool SetValue(StoredValue& target, const DescriptionValue& value, const core::string& where);
    bool SetBasic(StoredValue& target, const TypeTreeNode& node, const DescriptionValue& value,
                  const core::string& where);
    bool SetArray(StoredValue& array, const DescriptionValue& value, const core::string& where);
    bool SetStruct(StoredValue& target, const DescriptionValue& value, const core::string& where);
    bool SetReference(StoredValue& target, const DescriptionValue& value, const core::string& where);
    bool SetFileBytes(StoredValue& target, const DescriptionValue& value, const core::string& where);

    ReferenceResolver m_Resolver;
    FileBytesReader m_FileReader;
    core::string m_ScriptClassName;
    core::string m_Error;
    int m_ErrorLine = 0;
};

// The child of a structure value with the field name (or an old name of one registered for the
// structure's type, or for scriptClassName when it is not empty).
StoredValue* FindStoredField(StoredValue& structure, core::string_view name,
                             const core::string& scriptClassName = {});
