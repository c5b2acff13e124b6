#pragma once

// Shader texts scanned and parsed by the parser tests, and what they read back: tokens as
// short texts, error entries as (message, line, warning).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserGlobals.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderGrammar.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderParser.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderScanner.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"

// The OpenGL ES 2.0 device's renderer kind, whose sub-programs are named "gles ".
constexpr int32_t kRendererGLES20 = 8;

struct ErrorEntry
{
    std::string message;
    int32_t line;
    bool warning;
    bool operator==(const ErrorEntry&) const = default;
};

inline std::vector<ErrorEntry> EntriesOf(const ParseErrors& errors)
{
    std::vector<ErrorEntry> entries;
    for (const ParseErrors::Entry& entry : errors.GetEntries())
        entries.push_back({entry.message.c_str(), entry.line, entry.warning});
    return entries;
}

inline void PrintTo(const ErrorEntry& entry, std::ostream* out)
{
    *out << "{\"" << entry.message << "\", line " << entry.line << (entry.warning ? ", warning}" : "}");
}

inline int32_t PropertyID(const char* name)
{
    return FastPropertyName().Init(name);
}

// One token as a short text: the code, then "=" and the integer of a VAL_ token, ":" and the
// number of NUMBER, or the quoted text; a character token as the character in quotes.
inline std::string Token(int code)
{
    if (code > 0 && code < 256)
        return std::string("'") + static_cast<char>(code) + "'";
    return std::to_string(code);
}
inline std::string Token(int code, int value)
{
    return Token(code) + "=" + std::to_string(value);
}
inline std::string Token(int code, const char* text)
{
    return Token(code) + " \"" + text + "\"";
}
inline std::string Number(float value)
{
    return Token(TOK_NUMBER) + ":" + std::to_string(value);
}

// Scans a text on its own, with the parse's string allocator and error set in place.
class ScannedText
{
public:
    explicit ScannedText(const std::string& text) : m_Strings(0x8000, "ALLOC_TEMP_STRINGS")
    {
        ShaderKit::ParserGlobals& globals = ShaderKit::GetParserGlobals();
        globals.strings = &m_Strings;
        globals.errors = &m_Errors;
        ShaderKit::ScanString(text.data(), text.size());
    }
    ~ScannedText()
    {
        ShaderKit::DeleteScanBuffer();
        ShaderKit::GetParserGlobals().strings = nullptr;
        ShaderKit::GetParserGlobals().errors = nullptr;
    }

    // The next token as Token() writes it, with the line it ended on when `withLine`.
    std::string Next(bool withLine = false)
    {
        const int code = ShaderKitLex();
        m_LastCode = code;
        std::string token;
        if (code == TOK_IDENTIFIER || code == TOK_STRING || code == TOK_BRACKETED)
        {
            token = Token(code, ShaderKitlval.text);
            ShaderKit::ReleaseParserText(ShaderKitlval.text);
        }
        else if (code == TOK_NUMBER)
        {
            token = Number(ShaderKitlval.number);
        }
        else if (code >= TOK_VAL_CULL && code <= TOK_VAL_STENCILOP)
        {
            token = Token(code, ShaderKitlval.integer);
        }
        else
        {
            token = Token(code);
        }
        if (withLine)
            token += " @" + std::to_string(ShaderKit::GetScannerLine());
        return token;
    }
    // Every token up to the end of the input (not included).
    std::vector<std::string> All(bool withLines = false)
    {
        std::vector<std::string> tokens;
        for (std::string token = Next(withLines); m_LastCode != 0; token = Next(withLines))
            tokens.push_back(token);
        return tokens;
    }
    const ParseErrors& Errors() const { return m_Errors; }

private:
    StackAllocator m_Strings;
    ParseErrors m_Errors;
    int m_LastCode = 0;
};

// A parse of a shader text, for the OpenGL ES 2.0 renderer unless told otherwise.
struct ParsedText
{
    explicit ParsedText(const std::string& text, int32_t renderer = kRendererGLES20)
        : shader(ShaderKit::ParseShaderText(text.data(), text.size(), renderer, errors))
    {
    }

    ParseErrors errors;
    ShaderKit::ParserShaderPtr shader;
};

// The text of a shader whose one sub-shader has one pass with `passBody` inside it.
inline std::string InPass(const std::string& passBody)
{
    return "Shader \"T\" { SubShader { Pass { " + passBody + " } } }";
}
