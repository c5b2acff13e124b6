#pragma once

// The asset of a block of text or raw bytes from the game's data files. The content may hold
// zero bytes and bytes above 127; scripts read it as a string (up to the first zero byte,
// empty when that part is not well-formed UTF-8) or as all its bytes. Main thread.

#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"

class TextAsset : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::TextAsset;

    explicit TextAsset(MemoryLabel label) : NamedObject(label) {}
    DECLARE_OBJECT_SERIALIZE(TextAsset)

    int32_t GetClassID() const override { return kClassID; }

    // Stores the text. Unless it reads as well-formed UTF-8 up to its first zero byte, or
    // verbatim is set, only its bytes 0 to 126 are kept, in order. Always true.
    virtual bool SetScriptChecked(const core::string& text, bool verbatim);
    virtual bool SetScript(const core::string& text) { return SetScriptChecked(text, false); }
    // The script class's name; a plain text asset has none.
    virtual const core::string& GetScriptClassName() const;
    // The name the asset's text gives it; a plain text asset has none.
    virtual const core::string& GetAssetName() const;

    // Stores the text as it is, for subclasses that parse it themselves.
    void AssignScript(const core::string& text) { m_Script = text; }
    const core::string& GetScript() const { return m_Script; }
    const core::string& GetPathName() const { return m_PathName; }

private:
    core::string m_Script;
    core::string m_PathName;
};

template <class TransferFunction> void TextAsset::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kContentMetaFlags = 1;
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", kContentMetaFlags);
    transfer.Transfer(m_PathName, "m_PathName", kContentMetaFlags);
}

// Whether the bytes up to the first zero byte (or the end) are well-formed UTF-8: no stray
// continuation bytes, no overlong forms, no surrogates, nothing above U+10FFFF and no
// sequence cut off by the end.
bool IsWellFormedUTF8Prefix(const char* bytes, size_t length);

// The length of the text up to its first zero byte (all of it without one).
size_t TextAssetPrefixLength(const core::string& text);
