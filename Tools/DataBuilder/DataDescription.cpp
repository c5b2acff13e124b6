/*
 * Turns the text of a data description into a DataDescription: files, their externals, their
 * objects and the field values set on those objects. It is a recursive-descent parser over a lexer
 * that keeps one token at a time, so a parsing method starts on its own first token and leaves the
 * following one in place. Statements are one per line and order matters, because an external or
 * object joins the latest file and an assignment joins the latest object. Only the grammar and
 * what can be checked inside one text are judged here; names of classes, fields and referenced
 * objects are stored as written. The first error ends the parse with its source name and line.
 */
#include "Tools/DataBuilder/DataDescription.h"

#include <charconv>

#include "Runtime/Core/Utilities/Format.h"
#include "Tools/DataBuilder/NameIndex.h"

namespace
{
// Deeper nesting is refused: the parser recurses once per level.
constexpr int kMaximumNesting = 64;
// Bounds path IDs and array indices alike. The counters are 64-bit, so adding one to this value
// cannot overflow and the result can still be compared with the limit.
constexpr int64_t kMaximumPathID = 0x7fffffff;

// A newline is a token of its own because it ends a statement; it is produced only outside
// brackets and braces.
enum class TokenType
{
    kEnd,
    kNewline,
    kIdentifier,
    kString,
    kNumber,
    kPunctuation,
};

// For a string, the text is the decoded content without quotes; for punctuation, exactly one
// character; for a newline or the end it is empty. The line is the one the token starts on, which
// error messages use.
struct Token
{
    TokenType type = TokenType::kEnd;
    core::string text;
    int line = 1;
};

// Plain ASCII comparisons keep the result independent of the locale and well defined for negative
// char values, which the standard character functions do not accept.
bool IsIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentifierPart(char c)
{
    return IsIdentifierStart(c) || IsDigit(c);
}

// Gives -1 for a character that is not a hexadecimal digit, so callers must test the sign before
// using the result.
int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Serves a single run over one text. It holds views of the text and source name and a reference to
// the result, so all three must outlive it.
class Parser
{
public:
    Parser(core::string_view text, core::string_view sourceName, DataDescription& out)
        : m_Text(text), m_SourceName(sourceName), m_Out(out)
    {
    }

    bool Run(core::string& error)
    {
        // Set before the first token is read, since Fail takes the source name from here; the copy
        // also gives it the terminated string that formatting needs.
        m_Out.sourceName = core::string(m_SourceName);
        m_Out.files.clear();
        const bool ok = Advance() && ParseStatements();
        if (!ok)
            error = m_Error;
        return ok;
    }

private:
    // Tokens ------------------------------------------------------------------------------

    bool Fail(int line, const core::string& message)
    {
        // The message is kept only if none is set yet, so the failure nearest the cause is the one
        // reported. Returning false lets callers fail and return in one statement.
        if (m_Error.empty())
            m_Error = Format("%s:%d: %s", m_Out.sourceName.c_str(), line, message.c_str());
        return false;
    }

    // Reads the next token into m_Token. Newlines inside brackets and braces are skipped.
    bool Advance()
    {
        for (;;)
        {
            // The carriage return counts as blank space, so lines ending in CR LF read the same as
            // those ending in LF.
            while (m_At < m_Text.size() &&
                   (m_Text[m_At] == ' ' || m_Text[m_At] == '\t' || m_Text[m_At] == '\r'))
                ++m_At;
            // A comment stops before its newline, which is then treated like any other: it ends a
            // statement at nesting 0 and is skipped inside brackets.
            if (m_At < m_Text.size() && m_Text[m_At] == '#')
                while (m_At < m_Text.size() && m_Text[m_At] != '\n')
                    ++m_At;
            // After a skipped newline the loop starts over, because the next line may begin with
            // blanks, a comment or another newline.
            if (m_At < m_Text.size() && m_Text[m_At] == '\n' && m_Nesting > 0)
            {
                ++m_At;
                ++m_Line;
                continue;
            }
            break;
        }
        // The fresh token has type kEnd, so at the end of the text it is returned as it is.
        // Advancing again there is harmless and gives kEnd once more.
        m_Token = Token();
        m_Token.line = m_Line;
        if (m_At >= m_Text.size())
            return true;
        const char c = m_Text[m_At];
        if (c == '\n')
        {
            ++m_At;
            ++m_Line;
            m_Token.type = TokenType::kNewline;
            return true;
        }
        if (c == '"')
            return LexString();
        // A sign starts a number only before a digit, a '.' or the 'i' of "-inf". Without a sign
        // the first character must be a digit, so ".5" is read as the punctuation '.' followed by
        // 5, while "-.5" is one number.
        if (IsDigit(c) || ((c == '-' || c == '+') && m_At + 1 < m_Text.size() &&
                           (IsDigit(m_Text[m_At + 1]) || m_Text[m_At + 1] == '.' || m_Text[m_At + 1] == 'i')))
            return LexNumber();
        if (IsIdentifierStart(c))
        {
            const size_t start = m_At;
            while (m_At < m_Text.size() && IsIdentifierPart(m_Text[m_At]))
                ++m_At;
            m_Token.type = TokenType::kIdentifier;
            m_Token.text.assign(m_Text.substr(start, m_At - start));
            // These two words are numbers even without a sign, so an unquoted nan or inf cannot
            // serve as a field name, class name or label. A field with such a name has to be
            // quoted.
            if (m_Token.text == "nan" || m_Token.text == "inf")
                m_Token.type = TokenType::kNumber;
            return true;
        }
        if (c == '=' || c == '.' || c == ',' || c == '[' || c == ']' || c == '{' || c == '}' || c == '&' ||
            c == ':' || c == '@')
        {
            ++m_At;
            m_Token.type = TokenType::kPunctuation;
            m_Token.text.assign(1, c);
            return true;
        }
        // The cast makes bytes from 0x80 up compare as large values even where char is signed.
        // Control and non-ASCII bytes are reported in hexadecimal, as printing them could garble
        // the message; inside strings and comments such bytes are accepted.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return Fail(m_Line, Format("unexpected byte 0x%02x",
                                       static_cast<unsigned>(static_cast<unsigned char>(c))));
        return Fail(m_Line, Format("unexpected character '%c'", c));
    }

    bool LexString()
    {
        ++m_At;
        m_Token.type = TokenType::kString;
        for (;;)
        {
            // A string must close on the line it opens, even inside brackets. A missing quote is
            // therefore reported on its own line instead of swallowing the lines below.
            if (m_At >= m_Text.size() || m_Text[m_At] == '\n')
                return Fail(m_Token.line, "unterminated string");
            const char c = m_Text[m_At++];
            if (c == '"')
                return true;
            if (c != '\\')
            {
                m_Token.text.push_back(c);
                continue;
            }
            if (m_At >= m_Text.size())
                return Fail(m_Token.line, "unterminated string");
            const char escape = m_Text[m_At++];
            switch (escape)
            {
            case '"':
            case '\\':
                m_Token.text.push_back(escape);
                break;
            case 'n':
                m_Token.text.push_back('\n');
                break;
            case 'r':
                m_Token.text.push_back('\r');
                break;
            case 't':
                m_Token.text.push_back('\t');
                break;
            // This is a single zero byte and not the start of an octal escape: \012 gives a zero
            // byte followed by the characters 1 and 2.
            case '0':
                m_Token.text.push_back('\0');
                break;
            case 'x':
            {
                // Exactly two digits are taken, with the bounds tested before each read. For
                // example \x41 gives 4 * 16 + 1 = 65, the letter A, and in \x414 the last 4 is an
                // ordinary character.
                const int high = m_At < m_Text.size() ? HexValue(m_Text[m_At]) : -1;
                const int low = m_At + 1 < m_Text.size() ? HexValue(m_Text[m_At + 1]) : -1;
                if (high < 0 || low < 0)
                    return Fail(m_Token.line, "\\x needs two hexadecimal digits");
                m_Token.text.push_back(static_cast<char>(high * 16 + low));
                m_At += 2;
                break;
            }
            default:
                return Fail(m_Token.line, Format("unknown escape '\\%c' in a string", escape));
            }
        }
    }

    bool LexNumber()
    {
        const size_t start = m_At;
        if (m_Text[m_At] == '-' || m_Text[m_At] == '+')
            ++m_At;
        // Letters, digits, '.', and a sign right after an exponent mark: validated where the
        // number meets its field's type.
        while (m_At < m_Text.size())
        {
            const char c = m_Text[m_At];
            // In "1e-5" the sign follows an exponent mark and stays in the number. In "0x1e-5" the
            // e is a hexadecimal digit, so the token ends at "0x1e" and "-5" becomes a separate
            // one. Looking back one character is in bounds, because a leading sign was consumed
            // above and any other number starts with a digit.
            const bool exponentSign = (c == '-' || c == '+') &&
                                      (m_Text[m_At - 1] == 'e' || m_Text[m_At - 1] == 'E') &&
                                      !(m_At - start >= 2 && m_Text[start] == '0' &&
                                        (m_Text[start + 1] == 'x' || m_Text[start + 1] == 'X'));
            if (!IsIdentifierPart(c) && c != '.' && !exponentSign)
                break;
            ++m_At;
        }
        m_Token.type = TokenType::kNumber;
        m_Token.text.assign(m_Text.substr(start, m_At - start));
        return true;
    }

    bool IsPunctuation(char c) const
    {
        return m_Token.type == TokenType::kPunctuation && m_Token.text[0] == c;
    }

    // The end of the text counts as a line end, so the last statement needs no newline after it.
    bool AtLineEnd() const { return m_Token.type == TokenType::kNewline || m_Token.type == TokenType::kEnd; }

    // Checks the current token and moves past it; the second argument is the wording for the
    // message.
    bool Expect(char c, const char* what)
    {
        if (!IsPunctuation(c))
            return Fail(m_Token.line, Format("expected %s", what));
        return Advance();
    }

    bool ExpectLineEnd()
    {
        if (!AtLineEnd())
            return Fail(m_Token.line, "expected the end of the line");
        // A newline is consumed, which leaves the next statement's first token ready, while kEnd
        // stays in place to stop the statement loop.
        return m_Token.type == TokenType::kEnd || Advance();
    }

    // Statements --------------------------------------------------------------------------

    bool ParseStatements()
    {
        while (m_Token.type != TokenType::kEnd)
        {
            // Blank lines and lines holding only a comment arrive here as bare newlines.
            if (m_Token.type == TokenType::kNewline)
            {
                if (!Advance())
                    return false;
                continue;
            }
            // The keywords count only as unquoted identifiers. A field that is itself called
            // "file", "external" or "object" can still be set by quoting its name, which makes it
            // a string token and leads to ParseAssignment.
            const bool ok =
                m_Token.type == TokenType::kIdentifier && m_Token.text == "file"       ? ParseFile()
                : m_Token.type == TokenType::kIdentifier && m_Token.text == "external" ? ParseExternal()
                : m_Token.type == TokenType::kIdentifier && m_Token.text == "object"   ? ParseObject()
                                                                                       : ParseAssignment();
            if (!ok)
                return false;
        }
        return true;
    }

    bool ParseFileName(core::string& name, const char* what)
    {
        if (m_Token.type != TokenType::kString || m_Token.text.empty())
            return Fail(m_Token.line, Format("expected the %s's name in double quotes", what));
        name = m_Token.text;
        return Advance();
    }

    bool ParseFile()
    {
        const int line = m_Token.line;
        if (!Advance())
            return false;
        core::string name;
        if (!ParseFileName(name, "file"))
            return false;
        // Catches a repeat within this text only; the set starts empty for each parser.
        if (!m_FileNames.insert(name).second)
            return Fail(line, Format("the file \"%s\" is described twice", name.c_str()));
        DescribedFile& file = m_Out.files.emplace_back();
        file.name = name;
        file.line = line;
        // Numbering, labels and externals belong to one file, so two files may use the same label
        // or path ID without a clash.
        m_NextPathID = 1;
        m_Labels.clear();
        m_PathIDs.clear();
        m_ExternalNames.clear();
        return ExpectLineEnd();
    }

    bool ParseExternal()
    {
        const int line = m_Token.line;
        if (m_Out.files.empty())
            return Fail(line, "\"external\" before the first \"file\"");
        if (!Advance())
            return false;
        core::string name;
        if (!ParseFileName(name, "external file"))
            return false;
        DescribedFile& file = m_Out.files.back();
        if (name == file.name)
            return Fail(line, "a file cannot be its own external file");
        if (!m_ExternalNames.insert(name).second)
            return Fail(line, Format("the external file \"%s\" is listed twice", name.c_str()));
        // The position in this list matters: the builder's file IDs are one more than the index of
        // the external, so reordering these statements changes the IDs written.
        file.externals.push_back(DescribedExternal{name, line});
        return ExpectLineEnd();
    }

    bool ParseObject()
    {
        const int line = m_Token.line;
        if (m_Out.files.empty())
            return Fail(line, "\"object\" before the first \"file\"");
        if (!Advance())
            return false;
        if (m_Token.type != TokenType::kIdentifier)
            return Fail(m_Token.line, "expected a class name after \"object\"");
        DescribedFile& file = m_Out.files.back();
        DescribedObject object;
        object.className = m_Token.text;
        object.line = line;
        if (!Advance())
            return false;
        // The label is optional and stands before any '@'. An object without one can still be
        // referenced by its path ID.
        if (m_Token.type == TokenType::kIdentifier)
        {
            object.label = m_Token.text;
            if (!m_Labels.insert(object.label).second)
                return Fail(line, Format("the label '%s' is used twice in \"%s\"", object.label.c_str(),
                                         file.name.c_str()));
            if (!Advance())
                return false;
        }
        // The default is one more than the previous object's path ID. Three objects written plain,
        // with @10 and plain get 1, 10 and 11.
        object.pathID = m_NextPathID;
        if (IsPunctuation('@'))
        {
            if (!Advance())
                return false;
            int64_t pathID = 0;
            if (!ParseInteger(pathID) || pathID < 1 || pathID > kMaximumPathID)
                return Fail(m_Token.line, "expected a path ID from 1 to 2147483647 after '@'");
            object.pathID = pathID;
            if (!Advance())
                return false;
        }
        // Reached only by the automatic number: after an object at @2147483647 the next one would
        // get 2147483648.
        if (object.pathID > kMaximumPathID)
            return Fail(line, "too many objects: the path IDs run out");
        // An automatic number can collide too. With objects at @2 and then @1, a third without a
        // number gets 2 and is refused.
        if (!m_PathIDs.insert(object.pathID).second)
            return Fail(line, Format("the path ID %lld is used twice in \"%s\"",
                                     static_cast<long long>(object.pathID), file.name.c_str()));
        // Counting goes on from the latest object, not from the highest path ID so far, so an
        // explicit lower number moves it back.
        m_NextPathID = object.pathID + 1;
        file.objects.push_back(std::move(object));
        return ExpectLineEnd();
    }

    // Accepts decimal integers only, and the whole token must be used: "0x10" stops at the x and
    // "1.0" at the dot, so both fail, as do a leading '+' and a value beyond 64 bits. The output
    // may have been written even when the result is false, so use it only on success.
    bool ParseInteger(int64_t& value) const
    {
        if (m_Token.type != TokenType::kNumber)
            return false;
        const char* first = m_Token.text.data();
        const char* last = first + m_Token.text.size();
        const std::from_chars_result result = std::from_chars(first, last, value);
        return result.ec == std::errc() && result.ptr == last;
    }

    // Takes a quoted name as well as a plain one, which allows field names with spaces or other
    // characters an identifier cannot hold.
    bool ParseName(core::string& name, const char* what)
    {
        if (m_Token.type != TokenType::kIdentifier && m_Token.type != TokenType::kString)
            return Fail(m_Token.line, Format("expected %s", what));
        name = m_Token.text;
        return Advance();
    }

    bool ParseAssignment()
    {
        const int line = m_Token.line;
        // Starting a new file empties the object list in view, so fields after a "file" line need
        // an "object" first.
        if (m_Out.files.empty() || m_Out.files.back().objects.empty())
            return Fail(line, "a field is set before the first \"object\"");
        DescriptionAssignment assignment;
        assignment.line = line;
        DescriptionPathComponent& first = assignment.path.emplace_back();
        if (!ParseName(first.name, "a field name"))
            return false;
        // Each step adds one component, a name or an index. The path a.b[2].c becomes four of
        // them: a, b, index 2 and c.
        while (!IsPunctuation('='))
        {
            if (IsPunctuation('.'))
            {
                if (!Advance())
                    return false;
                DescriptionPathComponent& component = assignment.path.emplace_back();
                if (!ParseName(component.name, "a field name after '.'"))
                    return false;
            }
            else if (IsPunctuation('['))
            {
                ++m_Nesting;
                if (!Advance())
                    return false;
                int64_t index = -1;
                if (!ParseInteger(index) || index < 0 || index > kMaximumPathID)
                    return Fail(m_Token.line, "expected an element index");
                if (!Advance())
                    return false;
                // Lowered while ']' is the current token and before moving past it, so that a
                // newline right after the bracket is seen as a token again.
                --m_Nesting;
                if (!Expect(']', "']'"))
                    return false;
                assignment.path.emplace_back().index = index;
            }
            else
                return Fail(m_Token.line, "expected '=' after the field name");
        }
        // The value has to begin on the line of the '=', since a newline is still a token here.
        // Once a bracket or brace opens, it may run over several lines.
        if (!Advance() || !ParseValue(assignment.value, 0))
            return false;
        // Assignments keep their order in the text, and a field set twice gives two entries.
        m_Out.files.back().objects.back().assignments.push_back(std::move(assignment));
        return ExpectLineEnd();
    }

    // Values ------------------------------------------------------------------------------

    bool ParseValue(DescriptionValue& value, int depth)
    {
        value.line = m_Token.line;
        // The outermost value has depth 0, so a number inside 64 brackets is accepted at depth 64
        // and one inside 65 is refused. The limit bounds the use of the stack.
        if (depth > kMaximumNesting)
            return Fail(m_Token.line, "values are nested too deeply");
        switch (m_Token.type)
        {
        case TokenType::kNumber:
            value.kind = DescriptionValue::kNumber;
            // Numbers stay as text, since the type of the field that decides how to convert them
            // is not known yet.
            value.text = m_Token.text;
            return Advance();
        case TokenType::kString:
            value.kind = DescriptionValue::kString;
            value.text = m_Token.text;
            return Advance();
        case TokenType::kIdentifier:
            if (m_Token.text == "true" || m_Token.text == "false")
            {
                value.kind = DescriptionValue::kBool;
                value.boolValue = m_Token.text == "true";
                return Advance();
            }
            if (m_Token.text == "null")
            {
                value.kind = DescriptionValue::kNull;
                return Advance();
            }
            if (m_Token.text == "file")
            {
                if (!Advance())
                    return false;
                if (m_Token.type != TokenType::kString)
                    return Fail(m_Token.line, "expected the file's name in double quotes after 'file'");
                value.kind = DescriptionValue::kFile;
                // Only the name is stored; the file's content is not read during parsing.
                value.text = m_Token.text;
                return Advance();
            }
            return Fail(m_Token.line,
                        Format("unknown value '%s' (references start with '&')", m_Token.text.c_str()));
        case TokenType::kPunctuation:
            if (IsPunctuation('['))
                return ParseArray(value, depth);
            if (IsPunctuation('{'))
                return ParseStruct(value, depth);
            if (IsPunctuation('&'))
                return ParseReference(value);
            break;
        default:
            break;
        }
        return Fail(m_Token.line, "expected a value");
    }

    bool ParseArray(DescriptionValue& value, int depth)
    {
        value.kind = DescriptionValue::kArray;
        // Raised before advancing, because that call may already meet the newline that follows the
        // opening bracket.
        ++m_Nesting;
        if (!Advance())
            return false;
        while (!IsPunctuation(']'))
        {
            // The new element is filled through a reference into the list. That holds because the
            // nested call adds only to the element's own children and not to this list.
            if (!ParseValue(value.elements.emplace_back(), depth + 1))
                return false;
            // After a comma the loop tests for ']' again, so a trailing comma is allowed: [1, 2,]
            // has two elements. An empty array is valid, but [,] fails for want of a value.
            if (IsPunctuation(','))
            {
                if (!Advance())
                    return false;
            }
            else if (!IsPunctuation(']'))
                return Fail(m_Token.line, "expected ',' or ']' in an array");
        }
        --m_Nesting;
        return Advance();
    }

    bool ParseStruct(DescriptionValue& value, int depth)
    {
        value.kind = DescriptionValue::kStruct;
        ++m_Nesting;
        if (!Advance())
            return false;
        while (!IsPunctuation('}'))
        {
            DescriptionValue& member = value.elements.emplace_back();
            core::string name;
            if (!ParseName(name, "a field name in a structure") || !Expect('=', "'=' after the field name") ||
                !ParseValue(member, depth + 1))
                return false;
            // Member names are not compared with one another here; members stay in the order
            // written, repeats included.
            member.name = std::move(name);
            if (IsPunctuation(','))
            {
                if (!Advance())
                    return false;
            }
            else if (!IsPunctuation('}'))
                return Fail(m_Token.line, "expected ',' or '}' in a structure");
        }
        --m_Nesting;
        return Advance();
    }

    // Reads &label, &12, &"name":label or &"name":12. The target is not looked up, so a reference
    // may name an object that is described further down or in another file.
    bool ParseReference(DescriptionValue& value)
    {
        value.kind = DescriptionValue::kReference;
        if (!Advance())
            return false;
        if (m_Token.type == TokenType::kString)
        {
            if (m_Token.text.empty())
                return Fail(m_Token.line, "a referenced file needs a name");
            value.referenceFile = m_Token.text;
            if (!Advance() || !Expect(':', "':' after the referenced file's name"))
                return false;
        }
        if (m_Token.type == TokenType::kIdentifier)
            value.text = m_Token.text;
        else if (!ParseInteger(value.referencePathID) || value.referencePathID < 1 ||
                 value.referencePathID > kMaximumPathID)
            return Fail(m_Token.line, "expected a label or a path ID after '&'");
        return Advance();
    }

    core::string_view m_Text;
    core::string_view m_SourceName;
    DataDescription& m_Out;
    size_t m_At = 0;
    int m_Line = 1;
    // Counts the open brackets and braces; newlines are tokens only while it is 0. It is not
    // restored after a failure, which is harmless because the parse ends there.
    int m_Nesting = 0;
    int64_t m_NextPathID = 1;
    NameSet m_FileNames;
    // The labels, path IDs and declared externals of the file being read.
    NameSet m_Labels;
    core::set<int64_t> m_PathIDs;
    NameSet m_ExternalNames;
    Token m_Token;
    core::string m_Error;
};
} // namespace

// Replaces the files in the result. On failure the result still holds whatever was read before the
// error, so it should be used only when this returns true; the error string is written only on
// failure.
bool ParseDataDescription(core::string_view text, core::string_view sourceName, DataDescription& out,
                          core::string& error)
{
    Parser parser(text, sourceName, out);
    return parser.Run(error);
}

// Joins the components in the notation of the descriptions, with a dot only between a name and
// what precedes it: a, index 2 and c give a[2].c. Quotes are not put back around names that needed
// them.
core::string FormatDescriptionPath(const core::vector<DescriptionPathComponent>& path)
{
    core::string text;
    for (const DescriptionPathComponent& component : path)
    {
        if (component.index >= 0)
            text += Format("[%lld]", static_cast<long long>(component.index));
        else
        {
            if (!text.empty())
                text.push_back('.');
            text += component.name;
        }
    }
    return text;
}
