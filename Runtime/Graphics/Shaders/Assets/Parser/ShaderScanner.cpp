#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderScanner.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserGlobals.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ScannerKeywords.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderGrammar.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderParser.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"

static_assert(TOK_SHADER == 258 && TOK_SUBSHADER == 276 && TOK_PROPERTIES == 289 && TOK_FOG == 300 &&
                  TOK_CUSTOMEDITOR == 310 && TOK_MODE == 320 && TOK_STENCILZFAIL == 330 &&
                  TOK_IDENTIFIER == 339 && TOK_VAL_BINDTARGET == 349 && TOK_VAL_STENCILOP == 354,
              "the grammar's token codes");
static_assert(sizeof(ShaderKitlval) == 8, "a token value is one 8-byte slot");

namespace ShaderKit
{
namespace
{
constexpr int32_t kMaxLine = std::numeric_limits<int32_t>::max();

// The scan in progress; main thread. The buffer holds the text and two zero bytes after it,
// so that looking one or two characters ahead never leaves the buffer.
struct Scanner
{
    char* buffer = nullptr;
    const char* position = nullptr;
    const char* end = nullptr;
    int32_t line = 1;
    ScannerState state = kScanInitial;
};
Scanner g_Scanner;

enum CharacterClass : uint8_t
{
    kWordStart = 1,
    kWord = 2,
    kDigit = 4,
    kBracketed = 8,
    kMask = 16,
};

struct CharacterClasses
{
    uint8_t classes[256] = {};

    constexpr CharacterClasses()
    {
        for (int c = 0; c < 256; ++c)
        {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            uint8_t bits = 0;
            if (letter || c == '_' || c == '#')
                bits |= kWordStart | kWord | kBracketed;
            if (digit)
                bits |= kDigit | kWord | kBracketed;
            if (c == ' ' || c == '(' || c == ')' || c == ',' || c == '.')
                bits |= kBracketed;
            if (c == 'R' || c == 'G' || c == 'B' || c == 'A' || c == 'r' || c == 'g' || c == 'b' ||
                c == 'a' || c == '0')
                bits |= kMask;
            classes[c] = bits;
        }
    }
};
constexpr CharacterClasses kClasses;

bool Is(char c, CharacterClass characterClass)
{
    return (kClasses.classes[static_cast<unsigned char>(c)] & characterClass) != 0;
}

void AddLines(int64_t count)
{
    g_Scanner.line = static_cast<int32_t>(std::min<int64_t>(int64_t{g_Scanner.line} + count, kMaxLine));
}

// The length of the line end at p ("\r\n" and "\n\r" count as one); 0 for none.
size_t LineEndLength(const char* p)
{
    if (*p == '\n')
        return p[1] == '\r' ? 2 : 1;
    if (*p == '\r')
        return p[1] == '\n' ? 2 : 1;
    return 0;
}

bool IsLineEndCharacter(char c)
{
    return c == '\n' || c == '\r';
}

// Ends the scan: a parse error, then the end of the input.
int FailScan(const char* message)
{
    ShaderKitParseError(message);
    g_Scanner.position = g_Scanner.end;
    return 0;
}

bool MatchesFolded(const char* p, const char* lowerCaseWord)
{
    for (; *lowerCaseWord != '\0'; ++p, ++lowerCaseWord)
    {
        if (p >= g_Scanner.end || FoldKeywordCharacter(static_cast<unsigned char>(*p)) != *lowerCaseWord)
            return false;
    }
    return true;
}

int ReturnText(int token, const char* begin, size_t length, const char* next)
{
    ShaderKitlval.text = AllocateParserText(begin, length);
    g_Scanner.position = next;
    return token;
}

int ReturnInteger(int token, int32_t value, const char* next)
{
    ShaderKitlval.integer = value;
    g_Scanner.position = next;
    return token;
}

int ReturnCharacter(const char* p)
{
    g_Scanner.position = p + 1;
    return static_cast<unsigned char>(*p);
}

// A number at p: digits with an optional "." and more digits, or "." and digits; an
// optional "-" first. The caller has seen that it starts here.
const char* NumberEnd(const char* p)
{
    if (*p == '-')
        ++p;
    while (Is(*p, kDigit))
        ++p;
    if (*p == '.')
    {
        ++p;
        while (Is(*p, kDigit))
            ++p;
    }
    return p;
}

bool StartsNumber(const char* p)
{
    if (*p == '-')
        ++p;
    return Is(*p, kDigit) || (*p == '.' && Is(p[1], kDigit));
}

int ReturnNumber(const char* p)
{
    ShaderKitlval.number = SimpleStringToFloat(p, nullptr);
    g_Scanner.position = NumberEnd(p);
    return TOK_NUMBER;
}

// In kScanColorMask: a run of "R", "G", "B", "A" and "0", when it is at least as long as
// the other token that starts at p (of `otherLength` characters).
bool ScanColorMask(const char* p, size_t otherLength, int& token)
{
    int32_t mask = 0;
    const char* q = p;
    for (; Is(*q, kMask); ++q)
    {
        switch (*q | 0x20)
        {
        case 'a':
            mask |= 1;
            break;
        case 'b':
            mask |= 2;
            break;
        case 'g':
            mask |= 4;
            break;
        case 'r':
            mask |= 8;
            break;
        default:
            break;
        }
    }
    if (q == p || static_cast<size_t>(q - p) < otherLength)
        return false;
    g_Scanner.state = kScanInitial;
    token = ReturnInteger(TOK_VAL_COLORMASK, mask, q);
    return true;
}

// "#line": spaces and tabs are skipped, digits collected (saturating); the first other
// character ends the directive and is consumed, a line end as a whole, so the next line has
// the number written.
void ScanLineDirective(const char* p)
{
    int64_t line = 0;
    for (; p < g_Scanner.end; ++p)
    {
        if (*p == ' ' || *p == '\t')
            continue;
        if (Is(*p, kDigit))
        {
            line = std::min<int64_t>(line * 10 + (*p - '0'), kMaxLine);
            continue;
        }
        p += std::max<size_t>(LineEndLength(p), 1);
        break;
    }
    g_Scanner.line = static_cast<int32_t>(line);
    g_Scanner.position = std::min(p, g_Scanner.end);
}

// "#warning" and "#error": the rest of the line is the message; the line end is scanned
// as usual. False after a scan error.
bool ScanMessageDirective(const char* p, bool warning)
{
    const char* const notTerminated = warning ? "#warning not terminated" : "#error not terminated";
    while (p < g_Scanner.end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p >= g_Scanner.end || IsLineEndCharacter(*p))
    {
        FailScan(notTerminated);
        return false;
    }
    const char* messageEnd = p;
    while (messageEnd < g_Scanner.end && !IsLineEndCharacter(*messageEnd))
        ++messageEnd;
    if (messageEnd >= g_Scanner.end)
    {
        FailScan(notTerminated);
        return false;
    }
    if (ParseErrors* errors = GetParserGlobals().errors)
        ReportError(*errors, core::string_view(p, messageEnd - p), g_Scanner.line, warning, false);
    g_Scanner.position = messageEnd;
    return true;
}

// A nested block comment from p, after its "/*". False at the end of the input.
bool SkipBlockComment(const char* p)
{
    int depth = 1;
    while (p < g_Scanner.end)
    {
        if (*p == '*')
        {
            while (*p == '*')
                ++p;
            if (p < g_Scanner.end && *p == '/')
            {
                ++p;
                if (--depth == 0)
                {
                    g_Scanner.position = p;
                    return true;
                }
            }
        }
        else if (*p == '/' && p[1] == '*')
        {
            ++depth;
            p += 2;
        }
        else if (const size_t lineEnd = LineEndLength(p))
        {
            AddLines(1);
            p += lineEnd;
        }
        else
        {
            ++p;
        }
    }
    return false;
}

// kScanColorMaterial knows only its two modes and skips every other character.
int ScanColorMaterial()
{
    const char* p = g_Scanner.position;
    while (p < g_Scanner.end)
    {
        int32_t mode = 0;
        size_t length = 0;
        if (MatchesFolded(p, "emission"))
        {
            mode = 1;
            length = 8;
        }
        else if (MatchesFolded(p, "ambientanddiffuse"))
        {
            mode = 2;
            length = 17;
        }
        if (mode != 0)
        {
            g_Scanner.state = kScanInitial;
            return ReturnInteger(TOK_VAL_COLORMATERIAL, mode, p + length);
        }
        if (const size_t lineEnd = LineEndLength(p))
        {
            AddLines(1);
            p += lineEnd;
        }
        else
        {
            ++p;
        }
    }
    g_Scanner.position = p;
    return 0;
}

// A word at p: a keyword of the current state, a directive, or an identifier. -1 when a
// directive was read and scanning goes on.
int ScanWord(const char* p)
{
    uint32_t hash = kKeywordHashStart;
    const char* q = p;
    for (; Is(*q, kWord); ++q)
        hash = HashKeywordCharacter(hash, static_cast<unsigned char>(*q));
    const size_t length = static_cast<size_t>(q - p);

    int token = 0;
    if (g_Scanner.state == kScanColorMask && ScanColorMask(p, length, token))
        return token;
    const KeywordAction* actions = FindKeyword(p, length, hash);
    const KeywordAction action = actions != nullptr ? actions[g_Scanner.state] : KeywordAction{};
    switch (action.token)
    {
    case 0:
        return ReturnText(TOK_IDENTIFIER, p, length, q);
    case kDirectiveLine:
        ScanLineDirective(q);
        return -1;
    case kDirectiveWarning:
    case kDirectiveError:
        return ScanMessageDirective(q, action.token == kDirectiveWarning) ? -1 : 0;
    default:
        break;
    }
    int32_t value = action.value;
    // "Texture alpha": exactly one space, then "alpha" in either case.
    if (action.alphaVariant && *q == ' ' && MatchesFolded(q + 1, "alpha"))
    {
        value += 4;
        q += 6;
    }
    if (action.nextState != -1)
        g_Scanner.state = static_cast<ScannerState>(action.nextState);
    return ReturnInteger(action.token, value, q);
}

// A token starting with a digit: "2D" and "3D" where texture dimensions are known, a colour
// mask in kScanColorMask, else a number.
int ScanDigits(const char* p)
{
    const ScannerState state = g_Scanner.state;
    if ((state == kScanInitial || state == kScanTexture) && (*p == '2' || *p == '3') && (p[1] | 0x20) == 'd')
    {
        g_Scanner.state = kScanTexture;
        return ReturnInteger(TOK_VAL_TEXDIM, *p - '0', p + 2);
    }
    int token = 0;
    if (state == kScanColorMask && ScanColorMask(p, static_cast<size_t>(NumberEnd(p) - p), token))
        return token;
    return ReturnNumber(p);
}

int ScanQuotedString(const char* p)
{
    const char* close =
        static_cast<const char*>(std::memchr(p + 1, '"', static_cast<size_t>(g_Scanner.end - (p + 1))));
    if (close == nullptr)
        return ReturnCharacter(p);
    AddLines(std::count(p + 1, close, '\n'));
    return ReturnText(TOK_STRING, p + 1, static_cast<size_t>(close - (p + 1)), close + 1);
}

int ScanBracketed(const char* p)
{
    if (!Is(p[1], kWordStart))
        return ReturnCharacter(p);
    const char* q = p + 2;
    while (Is(*q, kBracketed))
        ++q;
    if (*q != ']')
        return ReturnCharacter(p);
    return ReturnText(TOK_BRACKETED, p + 1, static_cast<size_t>(q - (p + 1)), q + 1);
}
} // namespace

void ScanString(const char* text, size_t length)
{
    DeleteScanBuffer();
    g_Scanner.line = 1;
    g_Scanner.state = kScanInitial;
    char* buffer = static_cast<char*>(VEXEL_MALLOC_NULL(kMemShader, length + 2));
    if (buffer == nullptr)
    {
        ShaderKitParseError("out of dynamic memory in yy_scan_bytes()");
        length = 0;
    }
    else
    {
        if (length != 0)
            std::memcpy(buffer, text, length);
        buffer[length] = buffer[length + 1] = '\0';
    }
    g_Scanner.buffer = buffer;
    g_Scanner.position = buffer;
    g_Scanner.end = buffer + length;
}

void DeleteScanBuffer()
{
    VEXEL_FREE(kMemShader, g_Scanner.buffer);
    g_Scanner.buffer = nullptr;
    g_Scanner.position = g_Scanner.end = nullptr;
}

int32_t GetScannerLine()
{
    return g_Scanner.line;
}

ScannerState GetScannerState()
{
    return g_Scanner.state;
}
} // namespace ShaderKit

using namespace ShaderKit;

int ShaderKitLex()
{
    for (;;)
    {
        const char* p = g_Scanner.position;
        if (p >= g_Scanner.end)
            return 0;
        if (g_Scanner.state == kScanColorMaterial)
            return ScanColorMaterial();

        const char c = *p;
        if (Is(c, kWordStart))
        {
            const int token = ScanWord(p);
            if (token != -1)
                return token;
            continue;
        }
        if (Is(c, kDigit))
            return ScanDigits(p);
        switch (c)
        {
        case ' ':
        case '\t':
            while (*p == ' ' || *p == '\t')
                ++p;
            g_Scanner.position = p;
            continue;
        case '\n':
        case '\r':
            AddLines(1);
            g_Scanner.position = p + LineEndLength(p);
            continue;
        case '"':
            return ScanQuotedString(p);
        case '[':
            return ScanBracketed(p);
        case '-':
        case '.':
            if (StartsNumber(p))
                return ReturnNumber(p);
            return ReturnCharacter(p);
        case '/':
            if (p[1] == '/')
            {
                while (p < g_Scanner.end && !IsLineEndCharacter(*p))
                    ++p;
                g_Scanner.position = p;
                continue;
            }
            if (p[1] == '*')
            {
                if (SkipBlockComment(p + 2))
                    continue;
                return FailScan("Block comment not closed (EOF in comment)");
            }
            return ReturnCharacter(p);
        case '}':
            if (g_Scanner.state == kScanTexture || g_Scanner.state == kScanFog ||
                g_Scanner.state == kScanStencil)
                g_Scanner.state = kScanInitial;
            return ReturnCharacter(p);
        default:
            return ReturnCharacter(p);
        }
    }
}
