using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

namespace Rig
{
    // JSON text to a tree of plain values and back. Objects read as JsonMap (key order kept),
    // arrays as List<object>, strings as string, every number as float, the keywords as bool
    // or null. The reader is lenient: commas are optional, a malformed object or array reads
    // as null, an unparsable number as 0, an unknown escape vanishes. Only characters raise: a
    // \u escape with a non-hex digit a FormatException, one cut off by the end an
    // OverflowException; nesting past RigKeys.JsonMaxDepth a RigException. The source is
    // closed whatever happens.
    public static class JsonText
    {
        public static object ReadValue(TextReader source)
        {
            if (source == null)
                return null;
            return Reader.Run(source);
        }

        public static string WriteValue(object value) { return Writer.Run(value); }

        public sealed class Reader : IDisposable
        {
            public enum TokenKind
            {
                End = 0,
                ObjectOpen = 1,
                ObjectClose = 2,
                ArrayOpen = 3,
                ArrayClose = 4,
                Colon = 5,
                Comma = 6,
                Text = 7,
                Number = 8,
                True = 9,
                False = 10,
                Null = 11,
            }

            // Skipped between tokens; a bare word ends at one of these or a structural
            // character.
            const string kBlanks = " \t\n\r\f\v\u00a0\ufeff";
            const string kWordBreaks = " \t\n\r\f\v\u00a0\ufeff{}[],:\"";

            static Dictionary<string, TokenKind> s_Keywords;

            TextReader m_Source;
            int m_Depth;
            readonly StringBuilder m_Word = new StringBuilder();

            Reader(TextReader source) { m_Source = source; }

            public static object Run(TextReader source)
            {
                using (Reader reader = new Reader(source))
                    return reader.ReadNextValue();
            }

            public void Dispose()
            {
                if (m_Source != null)
                {
                    m_Source.Dispose();
                    m_Source = null;
                }
            }

            static Dictionary<string, TokenKind> Keywords()
            {
                if (s_Keywords == null)
                {
                    Dictionary<string, TokenKind> table = new Dictionary<string, TokenKind>(StringComparer.Ordinal);
                    table.Add(RigKeys.JsonFalse, TokenKind.False);
                    table.Add(RigKeys.JsonTrue, TokenKind.True);
                    table.Add(RigKeys.JsonNull, TokenKind.Null);
                    s_Keywords = table;
                }
                return s_Keywords;
            }

            // The next character, or -1 at the end of the text.
            int PeekedChar() { return m_Source.Peek(); }
            int TakeChar() { return m_Source.Read(); }

            void SkipBlanks()
            {
                int c;
                while ((c = PeekedChar()) >= 0 && kBlanks.IndexOf((char)c) >= 0)
                    TakeChar();
            }

            string TakeWord()
            {
                m_Word.Length = 0;
                int c;
                while ((c = PeekedChar()) >= 0 && kWordBreaks.IndexOf((char)c) < 0)
                    m_Word.Append((char)TakeChar());
                return m_Word.ToString();
            }

            TokenKind ScanToken()
            {
                SkipBlanks();
                int c = PeekedChar();
                switch (c)
                {
                    case -1: return TokenKind.End;
                    case '{': return TokenKind.ObjectOpen;
                    case '}': TakeChar(); return TokenKind.ObjectClose;
                    case '[': return TokenKind.ArrayOpen;
                    case ']': TakeChar(); return TokenKind.ArrayClose;
                    case ',': TakeChar(); return TokenKind.Comma;
                    case '"': return TokenKind.Text;
                    case ':': return TokenKind.Colon;
                }
                if (c == '-' || (c >= '0' && c <= '9'))
                    return TokenKind.Number;
                TokenKind keyword;
                return Keywords().TryGetValue(TakeWord(), out keyword) ? keyword : TokenKind.End;
            }

            object ReadNextValue() { return ReadTokenValue(ScanToken()); }

            object ReadTokenValue(TokenKind token)
            {
                switch (token)
                {
                    case TokenKind.ObjectOpen: return ReadObject();
                    case TokenKind.ArrayOpen: return ReadArray();
                    case TokenKind.Text: return ReadQuoted();
                    case TokenKind.Number: return ReadNumber();
                    case TokenKind.True: return true;
                    case TokenKind.False: return false;
                    default: return null;
                }
            }

            // Each nested object or array takes a level; past the limit the read stops rather
            // than the stack.
            void Enter()
            {
                if (++m_Depth > RigKeys.JsonMaxDepth)
                    throw new RigException(RigMessages.JsonTooDeep);
            }

            JsonMap ReadObject()
            {
                Enter();
                JsonMap map = new JsonMap();
                TakeChar();
                while (true)
                {
                    TokenKind token = ScanToken();
                    if (token == TokenKind.End)
                        return null;
                    if (token == TokenKind.ObjectClose)
                        break;
                    if (token == TokenKind.Comma)
                        continue;
                    string key = ReadQuoted();
                    if (ScanToken() != TokenKind.Colon)
                        return null;
                    TakeChar();
                    // A repeated key keeps its first place with the later value.
                    map[key] = ReadNextValue();
                }
                m_Depth--;
                return map;
            }

            List<object> ReadArray()
            {
                Enter();
                List<object> list = new List<object>();
                TakeChar();
                while (true)
                {
                    TokenKind token = ScanToken();
                    if (token == TokenKind.ArrayClose)
                        break;
                    if (token == TokenKind.Comma)
                        continue;
                    // A colon is never consumed by the token scan: the array is abandoned so
                    // that the read moves on instead of appending nulls for ever.
                    if (token == TokenKind.End || token == TokenKind.Colon)
                        return null;
                    list.Add(ReadTokenValue(token));
                }
                m_Depth--;
                return list;
            }

            string ReadQuoted()
            {
                TakeChar();
                StringBuilder text = new StringBuilder();
                while (true)
                {
                    int c = TakeChar();
                    if (c < 0 || c == '"')
                        break;
                    if (c != '\\')
                    {
                        text.Append((char)c);
                        continue;
                    }
                    int e = TakeChar();
                    if (e < 0)
                        break;
                    switch (e)
                    {
                        case '"':
                        case '\\':
                        case '/': text.Append((char)e); break;
                        case 'b': text.Append('\b'); break;
                        case 'f': text.Append('\f'); break;
                        case 'n': text.Append('\n'); break;
                        case 'r': text.Append('\r'); break;
                        case 't': text.Append('\t'); break;
                        case 'u': text.Append(ReadEscapedCode()); break;
                    }
                }
                return text.ToString();
            }

            char ReadEscapedCode()
            {
                int code = 0;
                for (int i = 0; i < 4; i++)
                {
                    int c = TakeChar();
                    if (c < 0)
                        throw new OverflowException(RigMessages.JsonEscapeCutOff);
                    int digit = HexDigit(c);
                    if (digit < 0)
                        throw new FormatException(RigMessages.JsonEscapeNotHex + (char)c);
                    code = code * 16 + digit;
                }
                return (char)code;
            }

            object ReadNumber()
            {
                string word = TakeWord();
                float value;
                if (!IsNumberWord(word) ||
                    !float.TryParse(word, NumberStyles.Float, CultureInfo.InvariantCulture, out value) ||
                    float.IsInfinity(value))
                    return 0f;
                return value;
            }

            // Optional blanks, a sign, digits with at most one decimal point (one digit at
            // least), an optional exponent with its own sign and digits, optional blanks: the
            // float parser alone would also take the infinity and not-a-number words.
            static bool IsNumberWord(string word)
            {
                int i = 0, n = word.Length;
                while (i < n && char.IsWhiteSpace(word[i]))
                    i++;
                while (n > i && char.IsWhiteSpace(word[n - 1]))
                    n--;
                if (i < n && (word[i] == '+' || word[i] == '-'))
                    i++;
                int digits = 0;
                bool point = false;
                for (; i < n; i++)
                {
                    char c = word[i];
                    if (c >= '0' && c <= '9')
                        digits++;
                    else if (c == '.' && !point)
                        point = true;
                    else
                        break;
                }
                if (digits == 0)
                    return false;
                if (i < n && (word[i] == 'e' || word[i] == 'E'))
                {
                    i++;
                    if (i < n && (word[i] == '+' || word[i] == '-'))
                        i++;
                    int exponentDigits = 0;
                    for (; i < n && word[i] >= '0' && word[i] <= '9'; i++)
                        exponentDigits++;
                    if (exponentDigits == 0)
                        return false;
                }
                return i == n;
            }
        }

        public sealed class Writer
        {
            readonly StringBuilder m_Text = new StringBuilder();

            public static string Run(object value)
            {
                Writer writer = new Writer();
                writer.WriteAny(value);
                return writer.m_Text.ToString();
            }

            void WriteAny(object value)
            {
                if (value == null)
                    m_Text.Append(RigKeys.JsonNull);
                else if (value is string)
                    WriteQuoted((string)value);
                else if (value is bool)
                    m_Text.Append((bool)value ? RigKeys.JsonTrue : RigKeys.JsonFalse);
                else if (value is IList)
                    WriteArray((IList)value);
                else if (value is IDictionary<string, object>)
                    WriteObject((IDictionary<string, object>)value);
                else if (value is IDictionary)
                    WriteObject((IDictionary)value);
                else if (value is char)
                    WriteQuoted(new string((char)value, 1));
                else
                    WriteScalar(value);
            }

            void WriteObject(IDictionary<string, object> map)
            {
                m_Text.Append('{');
                bool first = true;
                foreach (KeyValuePair<string, object> entry in map)
                {
                    if (!first)
                        m_Text.Append(',');
                    first = false;
                    WriteQuoted(entry.Key);
                    m_Text.Append(':');
                    WriteAny(entry.Value);
                }
                m_Text.Append('}');
            }

            void WriteObject(IDictionary map)
            {
                m_Text.Append('{');
                bool first = true;
                foreach (DictionaryEntry entry in map)
                {
                    if (!first)
                        m_Text.Append(',');
                    first = false;
                    WriteQuoted(entry.Key.ToString());
                    m_Text.Append(':');
                    WriteAny(entry.Value);
                }
                m_Text.Append('}');
            }

            void WriteArray(IList list)
            {
                m_Text.Append('[');
                for (int i = 0; i < list.Count; i++)
                {
                    if (i > 0)
                        m_Text.Append(',');
                    WriteAny(list[i]);
                }
                m_Text.Append(']');
            }

            void WriteQuoted(string text)
            {
                m_Text.Append('"');
                foreach (char c in text)
                {
                    switch (c)
                    {
                        case '"': m_Text.Append("\\\""); break;
                        case '\\': m_Text.Append("\\\\"); break;
                        case '\b': m_Text.Append("\\b"); break;
                        case '\f': m_Text.Append("\\f"); break;
                        case '\n': m_Text.Append("\\n"); break;
                        case '\r': m_Text.Append("\\r"); break;
                        case '\t': m_Text.Append("\\t"); break;
                        default:
                            if (c >= ' ' && c <= '~')
                                m_Text.Append(c);
                            else
                                m_Text.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                            break;
                    }
                }
                m_Text.Append('"');
            }

            // Numbers in the invariant culture; floats and doubles in their round-trip form,
            // so that reading the text back gives the same value.
            void WriteScalar(object value)
            {
                if (value is float)
                    m_Text.Append(((float)value).ToString("R", CultureInfo.InvariantCulture));
                else if (value is double)
                    m_Text.Append(((double)value).ToString("R", CultureInfo.InvariantCulture));
                else if (value is sbyte || value is byte || value is short || value is ushort || value is int ||
                         value is uint || value is long || value is ulong || value is decimal)
                    m_Text.Append(((IFormattable)value).ToString(null, CultureInfo.InvariantCulture));
                else
                    WriteQuoted(value.ToString());
            }
        }

        static int HexDigit(int c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }
    }
}
