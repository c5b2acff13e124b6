/*
 * Sorts a property's attributes into flag bits and plain texts, and frees a finished parse tree.
 */
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserShader.h"

#include "Runtime/Core/Memory/Allocation.h"

namespace ShaderKit
{
ParserProperty::ParserProperty(core::string_view name, core::string_view description, ParserPropertyKind kind,
                               const core::vector<core::string, kMemShader>& attributeTexts)
    : name(name), description(description), kind(kind)
{
    for (const core::string& attribute : attributeTexts)
    {
        // The comparison is exact, case included: "hideininspector" would be kept as a plain
        // attribute.
        if (attribute == "HideInInspector")
            flags |= kParserPropertyHideInInspector;
        else if (attribute == "PerRendererData")
            flags |= kParserPropertyPerRendererData;
        else
            attributes.push_back(attribute);
    }
}

void ParserShaderDeleter::operator()(ParserShader* shader) const
{
    // Must name the label the tree was allocated under, here kMemShader.
    VEXEL_DELETE(shader, kMemShader);
}
} // namespace ShaderKit
