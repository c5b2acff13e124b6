/*
 * Parses a subset of XML property lists into a PropertyListValue tree by recursive descent.
 * ParsePropertyList clears the root and runs a PropertyListReader once: Read skips the prologue
 * and the optional plist wrapper, then ReadValue chooses by tag name and recurses through
 * ReadArray and ReadDictionary. The methods share the offset m_At, and a failure is logged by Fail
 * and passed up as false without any recovery.
 */
#include "Classes/Vexel/PropertyList.h"

#include <charconv>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
class PropertyListReader
{
public:
    PropertyListReader(core::string_view text, core::string_view fileName)
        : m_Text(text), m_FileName(fileName)
    {
    }

    bool Read(PropertyListValue& root)
    {
        SkipMisc();
        bool inPlist = false;
        if (StartsWith("<plist"))
        {
            if (!SkipPast(">"))
                return Fail("unterminated <plist>");
            // m_At is just past the '>', so two back is the character before it: '/' for
            // "<plist/>". The matched prefix guarantees that it exists.
            inPlist = m_Text[m_At - 2] != '/';
            if (!inPlist)
                return Fail("empty <plist>");
            SkipMisc();
        }
        if (!ReadValue(root, 0))
            return false;
        SkipMisc();
        if (inPlist && !Consume("</plist>"))
            return Fail("expected </plist>");
        SkipMisc();
        return m_At == m_Text.size() || Fail("text after the property list");
    }

private:
    bool Fail(const char* what)
    {
        // Only the first failure is printed, with the offset reached by then. The constant false
        // lets callers fail and return in one expression.
        if (!m_Failed)
            ErrorString(Format("%.*s: %s at offset %zu", static_cast<int>(m_FileName.size()),
                               m_FileName.data(), what, m_At));
        m_Failed = true;
        return false;
    }

    bool StartsWith(core::string_view prefix) const { return m_Text.substr(m_At).starts_with(prefix); }

    bool Consume(core::string_view prefix)
    {
        if (!StartsWith(prefix))
            return false;
        m_At += prefix.size();
        return true;
    }

    bool SkipPast(core::string_view end)
    {
        // When the end marker is missing m_At stays put, and the caller decides what that means.
        const size_t found = m_Text.find(end, m_At);
        if (found == core::string_view::npos)
            return false;
        m_At = found + end.size();
        return true;
    }

    void SkipSpace()
    {
        while (m_At < m_Text.size() &&
               (m_Text[m_At] == ' ' || m_Text[m_At] == '\t' || m_Text[m_At] == '\n' || m_Text[m_At] == '\r'))
            ++m_At;
    }

    // Spaces, comments, the declaration and the document type.
    void SkipMisc()
    {
        for (;;)
        {
            SkipSpace();
            if (StartsWith("<!--"))
            {
                // An unterminated comment swallows the rest of the text. The loop then stops, and
                // the caller reports whatever it still expected.
                if (!SkipPast("-->"))
                    m_At = m_Text.size();
            }
            else if (StartsWith("<?") || StartsWith("<!DOCTYPE"))
            {
                if (!SkipPast(">"))
                    m_At = m_Text.size();
            }
            else
                return;
        }
    }

    // Reads "<name>" or "<name/>"; the name is what stands between "<" and ">" or "/>".
    bool ReadOpenTag(core::string_view& name, bool& empty)
    {
        if (!Consume("<"))
            return Fail("expected an element");
        // For "<true/>" the name becomes "true" and empty is set. Attributes stay part of the
        // name, so "<dict a="b">" matches no element in ReadValue and is refused.
        const size_t close = m_Text.find('>', m_At);
        if (close == core::string_view::npos)
            return Fail("unterminated element");
        empty = close > m_At && m_Text[close - 1] == '/';
        name = m_Text.substr(m_At, close - m_At - (empty ? 1 : 0));
        m_At = close + 1;
        return true;
    }

    // The element's text up to its closing tag, with the entities decoded.
    bool ReadText(core::string_view name, core::string& text)
    {
        // Text ends at the first '<', which must open the closing tag; a comment, CDATA section or
        // nested element inside it therefore fails in ReadCloseTag.
        const size_t end = m_Text.find('<', m_At);
        if (end == core::string_view::npos)
            return Fail("unterminated text");
        const core::string_view raw = m_Text.substr(m_At, end - m_At);
        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] != '&')
            {
                text.push_back(raw[i]);
                continue;
            }
            static constexpr struct
            {
                const char* entity;
                char character;
            } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool known = false;
            for (const auto& entity : kEntities)
            {
                if (raw.substr(i).starts_with(entity.entity))
                {
                    text.push_back(entity.character);
                    // The loop's own ++i takes the last character: for "&lt;" i moves 3 here and 1
                    // there.
                    i += std::char_traits<char>::length(entity.entity) - 1;
                    known = true;
                    break;
                }
            }
            // Numeric references such as "&#10;" end here too. m_At has not moved yet, so the
            // message gives the offset where the text began.
            if (!known)
                return Fail("unknown entity");
        }
        m_At = end;
        return ReadCloseTag(name);
    }

    bool ReadCloseTag(core::string_view name)
    {
        if (!Consume("</") || !Consume(name) || !Consume(">"))
            return Fail("expected the closing tag");
        return true;
    }

    bool ReadValue(PropertyListValue& value, int depth)
    {
        // The root has depth 0 and each container reads its children at depth + 1, which bounds
        // the recursion and with it the stack.
        if (depth >= kMaxPropertyListDepth)
            return Fail("nesting too deep");
        core::string_view name;
        bool empty = false;
        if (!ReadOpenTag(name, empty))
            return false;
        if (name == "true" || name == "false")
        {
            // Both "<true/>" and "<true></true>" are accepted.
            value.kind = PropertyListValue::Kind::kBoolean;
            value.boolean = name == "true";
            return empty || ReadCloseTag(name);
        }
        if (name == "string")
        {
            value.kind = PropertyListValue::Kind::kString;
            return empty || ReadText(name, value.string);
        }
        if (name == "integer")
            return !empty ? ReadInteger(value) : Fail("empty integer");
        if (name == "array")
        {
            value.kind = PropertyListValue::Kind::kArray;
            return empty || ReadArray(value, depth);
        }
        if (name == "dict")
        {
            value.kind = PropertyListValue::Kind::kDictionary;
            return empty || ReadDictionary(value, depth);
        }
        return Fail("unsupported element");
    }

    bool ReadInteger(PropertyListValue& value)
    {
        core::string text;
        if (!ReadText("integer", text))
            return false;
        value.kind = PropertyListValue::Kind::kInteger;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        // from_chars skips no spaces and takes no '+', and the test of ptr refuses leftovers:
        // "-12" parses, while " 12", "+12" and "12a" are bad integers, as is a number out of the
        // field's range.
        const auto parsed = std::from_chars(begin, end, value.integer);
        return (!text.empty() && parsed.ec == std::errc() && parsed.ptr == end) || Fail("bad integer");
    }

    bool ReadArray(PropertyListValue& value, int depth)
    {
        for (;;)
        {
            SkipMisc();
            if (Consume("</array>"))
                return true;
            // Without this test, text that ends early would be reported by ReadOpenTag as a
            // missing element.
            if (m_At >= m_Text.size())
                return Fail("unterminated array");
            // The element is read in place. The recursion grows only that element's own
            // containers, so the reference from back() stays valid.
            value.array.emplace_back();
            if (!ReadValue(value.array.back(), depth + 1))
                return false;
        }
    }

    bool ReadDictionary(PropertyListValue& value, int depth)
    {
        for (;;)
        {
            SkipMisc();
            if (Consume("</dict>"))
                return true;
            if (!Consume("<key>"))
                return Fail("expected a key");
            core::string key;
            if (!ReadText("key", key))
                return false;
            SkipMisc();
            PropertyListValue entry;
            if (!ReadValue(entry, depth + 1))
                return false;
            // The first entry of a key wins; a later duplicate must still parse but is dropped.
            // Keys and values are pushed together because Find pairs them by index.
            if (value.Find(key) == nullptr)
            {
                value.keys.push_back(std::move(key));
                value.values.push_back(std::move(entry));
            }
        }
    }

    core::string_view m_Text;
    // Named in the messages.
    core::string_view m_FileName;
    // Offset of the next unread character. It advances only over matched or bounds-checked text,
    // so it never passes m_Text.size(), beyond which the substr in StartsWith would throw.
    size_t m_At = 0;
    bool m_Failed = false;
};
} // namespace

const PropertyListValue* PropertyListValue::Find(core::string_view key) const
{
    // A linear search in document order. The pointer refers into values, so adding an entry can
    // invalidate it; a value without keys gives null.
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (keys[i] == key)
            return &values[i];
    }
    return nullptr;
}

bool ParsePropertyList(core::string_view text, core::string_view fileName, PropertyListValue& root)
{
    // Reading appends to the containers, so old content must go first. After a failure the root
    // may still hold what was read before the error.
    root = PropertyListValue{};
    return PropertyListReader(text, fileName).Read(root);
}
