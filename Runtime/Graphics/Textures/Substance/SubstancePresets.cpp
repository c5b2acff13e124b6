// Presets: a procedural material's input values as a small XML text, written and read line by
// line. Numbers are formatted and parsed in the "C" locale whatever LC_NUMERIC says, so a
// preset reads back the same on every machine. Main thread.

#include <charconv>
#include <cstring>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/SubstancePresets.h"

namespace
{
// The 24 bytes hold the longest value, -9223372036854775808 with its 20 characters, so the
// conversion cannot run out of room.
void AppendInt(core::string& out, int64_t value)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    out.append(text, result.ptr);
}

// As "%f": fixed notation, six decimals.
void AppendFixed(core::string& out, float value)
{
    // The largest float takes 39 digits, the point, six decimals and a sign, 47 characters in all,
    // so 64 bytes are enough for any value.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof(text), double(value), std::chars_format::fixed, 6);
    if (result.ec == std::errc())
        out.append(text, result.ptr);
}

// As atoi and atof: leading blanks skipped, the longest number read, 0 when there is none.
template <class T> T ParseNumber(const core::string& text)
{
    const char* first = text.c_str();
    while (*first == ' ' || *first == '\t')
        ++first;
    // from_chars accepts a minus sign but no plus sign, so a leading plus has to be stepped over
    // here.
    if (*first == '+')
        ++first;
    // from_chars leaves its target untouched when it finds no number or one out of range, so this
    // zero is the result in both cases.
    T value = 0;
    std::from_chars(first, text.c_str() + text.size(), value);
    return value;
}

void AppendValue(core::string& out, const SubstanceInput& input)
{
    const int count = SubstanceComponentCount(input.internalType);
    const bool integer = IsSubstanceIntegerType(input.internalType);
    for (int c = 0; c < count; ++c)
    {
        // Components are joined by commas without blanks, the form ParsePresetAttribute splits
        // again: a float2 of 0.5 and 2 becomes 0.500000,2.000000.
        if (c > 0)
            out += ',';
        if (integer)
            AppendInt(out, DoubleToIntSaturated(input.value.scalar[c]));
        else
            AppendFixed(out, input.value.scalar[c]);
    }
}
} // namespace

int ParsePresetAttribute(core::vector<core::string>& values, const char* name, const core::string& line)
{
    values.clear();
    size_t position = line.find(name);
    if (position == core::string::npos)
        return 0;
    position += std::strlen(name);
    // At least three characters must follow the name: the equals sign, the opening quote and one
    // more. The subtraction cannot wrap, because find placed the name inside the line.
    if (line.size() - position < 3 || line[position] != '=' || line[position + 1] != '"')
        return 0;
    core::string current;
    for (position += 2; position < line.size() && line[position] != '"'; ++position)
    {
        if (line[position] == ',')
        {
            values.push_back(current);
            current.clear();
        }
        else
            current += line[position];
    }
    // An empty last part is not counted, so "1,2," gives two values and "" gives none, while
    // "1,,2" gives three with an empty one in the middle.
    if (!current.empty())
        values.push_back(current);
    return static_cast<int>(values.size());
}

core::string ProceduralMaterial::GetPreset() const
{
    core::string text = "<sbspresets formatversion=\"1.0\" count=\"1\">\n"
                        " <sbspreset pkgurl=\"\" description=\"\" label=\"\">\n";
    // The lock is held over the whole loop, so the text shows the inputs as they were at one
    // moment.
    Mutex::AutoLock lock(GetSubstanceInputsMutex());
    for (const SubstanceInput& input : m_Inputs)
    {
        text += " <presetinput identifier=\"";
        text += input.name;
        text += "\" uid=\"";
        // The identifier is written signed, so 0xFFFFFFFF appears as -1. SetPreset finds inputs by
        // name and does not read this field.
        AppendInt(text, static_cast<int32_t>(input.internalIdentifier));
        text += "\" type=\"";
        AppendInt(text, input.internalType);
        text += "\" value=\"";
        AppendValue(text, input);
        text += "\"/>\n";
    }
    text += " </sbspreset>\n</sbspresets>\n";
    return text;
}

bool ProceduralMaterial::SetPreset(const core::string& text)
{
    size_t end = text.find('\n');
    const core::string head = text.substr(0, end);
    if (head.find("formatversion=\"1.0\"") == core::string::npos)
        return false;
    core::vector<core::string> values;
    while (end != core::string::npos)
    {
        const size_t start = end + 1;
        end = text.find('\n', start);
        const core::string line =
            text.substr(start, end == core::string::npos ? core::string::npos : end - start);
        if (line.find("presetinput") != core::string::npos &&
            ParsePresetAttribute(values, "identifier", line) == 1)
        {
            // The name is copied because the next ParsePresetAttribute call clears and refills
            // values.
            const core::string name = values.front();
            int32_t internalType = -1;
            {
                Mutex::AutoLock lock(GetSubstanceInputsMutex());
                if (const SubstanceInput* input = FindInput(name))
                    internalType = input->internalType;
            }
            // The order of these tests matters: each call refills values, so the type must be
            // compared before the value attribute is read. A line that fails any test is skipped
            // and the remaining lines still apply. The two named inputs and images keep their
            // present state.
            if (internalType >= 0 && name != "$normalformat" && name != "$outputsize" &&
                ParsePresetAttribute(values, "type", line) == 1 &&
                ParseNumber<int>(values.front()) == internalType && internalType != kSubstanceInputImage &&
                ParsePresetAttribute(values, "value", line) == SubstanceComponentCount(internalType))
            {
                float scalars[4] = {0, 0, 0, 0};
                for (size_t c = 0; c < values.size() && c < 4; ++c)
                    scalars[c] = ParseNumber<float>(values[c]);
                SetValueByName(name, scalars);
            }
        }
        // This also matches the closing sbspresets tag, so reading ends after the first preset of
        // the text.
        if (line.find("/sbspreset") != core::string::npos)
            break;
    }
    RebuildTextures();
    return true;
}
