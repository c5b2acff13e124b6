#pragma once

// The property values a material stores: texture placements, floats and colours, each an
// ordered map keyed by property name in signed-ID order. Colours stay in gamma space here;
// the live sheet holds them converted when the project renders in linear space. Stored as
// "VexelPropertySheet" (version 2): three "map"s, each a 32-bit count and pairs whose key is
// a "FastPropertyName" holding its "name" text; a name read twice keeps its first value.
// Main thread.

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace ShaderKit
{
class PropertySheet;
}

template <> struct SerializeTraits<FastPropertyName>
{
    static const char* GetTypeString() { return "FastPropertyName"; }
    static constexpr size_t kMinimumByteSize = 4;
    template <class TransferFunction> static void Transfer(FastPropertyName& data, TransferFunction& transfer)
    {
        core::string name;
        if constexpr (!TransferFunction::IsReading())
            name = data.index != -1 ? data.GetName() : "";
        transfer.Transfer(name, "name");
        if constexpr (TransferFunction::IsReading())
            data.Init(name.c_str());
    }
};

// The texture a reference names, null when it names none (or no texture).
Texture* ResolveTexture(const PPtr<Texture>& reference);

struct SavedTexEnv
{
    DECLARE_SERIALIZE(VexelTexEnv)

    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
};

template <class TransferFunction> void SavedTexEnv::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Texture);
    TRANSFER(m_Scale);
    TRANSFER(m_Offset);
}

template <class T> using SavedPropertyMap = core::map<FastPropertyName, T, kMemShader>;

template <class T> struct SavedPropertyPair
{
    DECLARE_SERIALIZE(pair)

    FastPropertyName first;
    T second;
};

template <class T>
template <class TransferFunction>
void SavedPropertyPair<T>::Transfer(TransferFunction& transfer)
{
    TRANSFER(first);
    TRANSFER(second);
}

// The map moves through an array of pairs; reading inserts them in order, so a repeated
// name keeps its first value, and a remap writes the visited values back (keys never move).
template <class T> struct SerializeTraits<SavedPropertyMap<T>>
{
    static const char* GetTypeString() { return "map"; }
    static constexpr size_t kMinimumByteSize = 4;
    template <class TransferFunction>
    static void Transfer(SavedPropertyMap<T>& data, TransferFunction& transfer)
    {
        core::vector<SavedPropertyPair<T>> pairs;
        if constexpr (!TransferFunction::IsReading())
        {
            pairs.reserve(data.size());
            for (const auto& [name, value] : data)
                pairs.push_back({name, value});
        }
        transfer.TransferSTLStyleArray(pairs, kNoMetaFlags);
        if constexpr (TransferFunction::IsReading())
        {
            data.clear();
            for (const SavedPropertyPair<T>& pair : pairs)
                data.emplace(pair.first, pair.second);
        }
        else if constexpr (TransferFunction::IsRemapPPtrTransfer())
        {
            auto pair = pairs.begin();
            for (auto& entry : data)
                entry.second = (pair++)->second;
        }
    }
};

class SavedPropertySheet
{
public:
    DECLARE_SERIALIZE(VexelPropertySheet)

    // Adds every default of `defaults` missing here: floats, vectors that are not a texture's
    // "_ST" or "_TexelSize" companion, textures with the environment's scale and offset and
    // no texture. Values already saved are kept.
    void FillFromDefaults(const ShaderKit::PropertySheet& defaults);
    // Writes the saved values of the names `sheet` has into it; colours of its colour
    // properties are converted to linear space when `linear` is set.
    void ApplyToSheet(ShaderKit::PropertySheet& sheet, bool linear) const;
    // Adds every entry of `source` whose name is missing here.
    void MergeMissing(const SavedPropertySheet& source);
    void Clear();

    SavedPropertyMap<SavedTexEnv> m_TexEnvs;
    SavedPropertyMap<float> m_Floats;
    SavedPropertyMap<ColorRGBAf> m_Colors;
};

template <class TransferFunction> void SavedPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(m_TexEnvs);
    TRANSFER(m_Floats);
    TRANSFER(m_Colors);
}
