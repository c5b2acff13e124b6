/*
 * Completes a mapper's stored map of shader names with the built-in shaders. It finds
 * m_Shaders.m_ObjectToName in the stored tree, collects the names already there, then grows the
 * array by one default entry for each missing shader and lets the text transfer fill it from a
 * description value made in code. These references are therefore resolved the same way as ones
 * written in a description. It has to run after the described fields are set, because the names
 * found decide what is added.
 */
#include "Tools/DataBuilder/ScriptMapperShaders.h"

#include "Runtime/Loading/BuiltinResources.h"
#include "Tools/DataBuilder/NameIndex.h"

namespace
{
// The characters of a stored "string" value: one packed array of bytes.
core::string StoredString(const StoredValue& string)
{
    if (string.children.size() != 1 || !IsPackedArrayNode(*string.children.front().node))
        return core::string();
    const dynamic_array<uint8_t>& characters = string.children.front().packed;
    return core::string(reinterpret_cast<const char*>(characters.data()), characters.size());
}

// `{ first = &"Library/vexel default resources":<local ID>, second = "<name>" }`.
DescriptionValue BuiltinShaderEntry(const BuiltinShader& shader)
{
    DescriptionValue reference;
    reference.kind = DescriptionValue::kReference;
    reference.name = "first";
    reference.referenceFile = kBuiltinResourceFilePath;
    // With the label left empty, the reference is by path ID.
    reference.referencePathID = shader.localID;
    DescriptionValue name;
    name.kind = DescriptionValue::kString;
    name.name = "second";
    name.text = shader.shaderName;
    DescriptionValue entry;
    entry.kind = DescriptionValue::kStruct;
    entry.elements = {std::move(reference), std::move(name)};
    return entry;
}
} // namespace

bool AddBuiltinShadersToScriptMapper(StoredValue& mapper, TextTransfer& text, core::string& error)
{
    StoredValue* shaders = FindStoredField(mapper, "m_Shaders");
    StoredValue* map = shaders != nullptr ? FindStoredField(*shaders, "m_ObjectToName") : nullptr;
    if (map == nullptr || map->children.size() != 1 || !IsArrayNode(*map->children.front().node))
    {
        error = "the stored form of the ScriptMapper has no shader map (m_Shaders.m_ObjectToName)";
        return false;
    }
    StoredValue& entries = map->children.front();
    NameSet registered;
    for (StoredValue& entry : entries.children)
        if (const StoredValue* name = FindStoredField(entry, "second"))
            registered.insert(StoredString(*name));

    for (const BuiltinShader& shader : GetBuiltinShaders())
    {
        // Names are compared exactly, so a described entry keeps its own shader and no second
        // entry gets that name.
        if (registered.count(core::string(shader.shaderName)) != 0)
            continue;
        const int64_t index = static_cast<int64_t>(entries.children.size());
        // Apply sets elements that exist and does not extend an array through an index, so the
        // entry is appended first. With 3 entries stored, index is 3 and names the new one.
        entries.children.push_back(MakeDefaultValue(ArrayElementNode(*entries.node)));
        const core::vector<DescriptionPathComponent> path = {
            {"m_Shaders", -1}, {"m_ObjectToName", -1}, {"", index}};
        int line = 0;
        if (!text.Apply(mapper, path, BuiltinShaderEntry(shader), error, line))
            return false;
    }
    return true;
}
