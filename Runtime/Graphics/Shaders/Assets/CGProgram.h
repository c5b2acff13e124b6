#pragma once

// A shader program's source kept as a text asset of its own class: the text and path of a
// text asset, read and written as one. Main thread.

#include "Runtime/Core/Objects/Named/TextAsset.h"

class CGProgram : public TextAsset
{
public:
    static constexpr int32_t kClassID = ClassID::CGProgram;

    explicit CGProgram(MemoryLabel label) : TextAsset(label) {}

    int32_t GetClassID() const override { return kClassID; }
    // Empty: nothing names a program from its text yet.
    const core::string& GetAssetName() const override { return m_AssetName; }

private:
    // Not serialized.
    core::string m_AssetName;
};
