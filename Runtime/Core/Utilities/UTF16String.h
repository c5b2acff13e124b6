#pragma once

// Text as UTF-16 code units, the form the GUI, the text layout and the fonts read. A string
// either owns its units (allocated and freed here, label kMemUTF16String) or borrows the
// characters of a managed string for the length of one call; an empty string has no units
// at all (null text, length 0).

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class UTF16String
{
public:
    UTF16String() = default;
    // The units of UTF-8 text. The owned buffer is sized 2 units per byte; ill-formed text
    // keeps it but gives length 0.
    explicit UTF16String(const char* utf8);
    explicit UTF16String(const core::string& utf8);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Uses count units in place without copying; they must outlive every read of this
    // string. Null or zero units leave the string empty.
    void Borrow(const uint16_t* units, int32_t count);

    const uint16_t* data() const { return m_Text; }
    int32_t length() const { return m_Length; }
    bool owns() const { return m_Owns; }
    // Same length and units; a null text equals any text of the same length.
    bool operator==(const UTF16String& other) const;

private:
    void Release();
    void CopyFrom(const UTF16String& other);
    void AssignUTF8(const char* utf8, size_t byteCount);

    uint16_t* m_Text = nullptr;
    int32_t m_Length = 0;
    bool m_Owns = false;
};
