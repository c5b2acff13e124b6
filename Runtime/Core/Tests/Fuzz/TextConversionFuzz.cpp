// Feeds arbitrary bytes to the functions that read text from outside the engine (version
// texts, hexadecimal keys, numbers, UTF-8 and UTF-16 text) and checks what must hold for
// every input: no read past the text, and UTF-8 that converts comes back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/UTF8.h"
#include "Runtime/Core/Utilities/Word.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    VersionStringToNumber(text.c_str());
    int consumed = 0;
    SimpleStringToFloat(text.c_str(), &consumed);
    if (consumed < 0 || static_cast<size_t>(consumed) > text.size())
        std::abort();
    std::vector<unsigned char> bytes(size / 2 + 1);
    HexStringToBytes(text.c_str(), bytes.size(), bytes.data());
    core::vector<core::string> pieces;
    SplitString(pieces, text.data(), text.size(), ',');

    std::vector<uint16_t> units(size);
    size_t unitCount = 0;
    if (ConvertUTF8ToUTF16(text.data(), size, units.data(), unitCount))
    {
        // The conversion stops only at a sequence cut off by the end: what came out is a
        // prefix of the input that converts back to exactly those bytes.
        const core::string back = UTF16ToUTF8String(units.data(), unitCount);
        if (back.size() > size || back.compare(0, back.size(), text.data(), back.size()) != 0 ||
            size - back.size() > 3)
            std::abort();
    }
    else if (unitCount != 0)
    {
        std::abort();
    }

    const std::vector<uint16_t> raw(reinterpret_cast<const uint16_t*>(data),
                                    reinterpret_cast<const uint16_t*>(data) + size / 2);
    const core::string utf8 = UTF16ToUTF8String(raw.data(), raw.size());
    // Every UTF-16 input gives well-formed UTF-8.
    std::vector<uint16_t> check(utf8.size());
    size_t checkCount = 0;
    if (!ConvertUTF8ToUTF16(utf8.data(), utf8.size(), check.data(), checkCount) ||
        UTF16ToUTF8String(check.data(), checkCount) != utf8)
        std::abort();
    return 0;
}
