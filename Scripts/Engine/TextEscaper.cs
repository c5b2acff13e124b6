using System.IO;
using System.Text;

namespace VexelEngine
{
    // URL and quoted-printable escaping of bytes and texts: a space becomes the space byte,
    // bytes outside 32..126 and the forbidden printable ones become the escape byte and two
    // hex digits; unescaping reverses it, a malformed pair giving '?' and a lone escape byte
    // at the end passing through.
    public static class TextEscaper
    {
        static byte[] s_QuotedPrintableHexDigits;
        static byte[] s_UrlHexDigits;
        static byte s_UrlEscapeByte;
        static byte s_UrlSpaceByte;
        static byte[] s_UrlForbidden;
        static byte s_QuotedPrintableEscapeByte;
        static byte s_QuotedPrintableSpaceByte;
        static byte[] s_QuotedPrintableForbidden;

        static TextEscaper()
        {
            s_QuotedPrintableHexDigits = Encoding.ASCII.GetBytes("0123456789ABCDEF");
            s_UrlHexDigits = Encoding.ASCII.GetBytes("0123456789abcdef");
            s_UrlEscapeByte = 37;
            s_UrlSpaceByte = 43;
            // Reserved and unsafe characters of URLs.
            s_UrlForbidden = Encoding.ASCII.GetBytes("@&;:<>=?\"'/\\!#%+$,{}|^[]`");
            s_QuotedPrintableEscapeByte = 61;
            s_QuotedPrintableSpaceByte = 95;
            // What an encoded word may not hold unescaped.
            s_QuotedPrintableForbidden = Encoding.ASCII.GetBytes("&;=?\"'%+_");
        }

        public static string UrlEscape(string text)
        {
            return UrlEscape(text, Encoding.UTF8);
        }

        public static string UrlEscape(string text, Encoding encoding)
        {
            return Encoding.ASCII.GetString(UrlEscape(encoding.GetBytes(text)));
        }

        public static byte[] UrlEscape(byte[] input)
        {
            return EscapeBytes(input, s_UrlEscapeByte, s_UrlSpaceByte, s_UrlForbidden, false);
        }

        public static string UrlUnescape(string text)
        {
            return UrlUnescape(text, Encoding.UTF8);
        }

        public static string UrlUnescape(string text, Encoding encoding)
        {
            byte[] bytes = UrlUnescape(Encoding.ASCII.GetBytes(text));
            return encoding.GetString(bytes, 0, bytes.Length);
        }

        public static byte[] UrlUnescape(byte[] input)
        {
            return UnescapeBytes(input, s_UrlEscapeByte, s_UrlSpaceByte);
        }

        public static string QuotedPrintableEscape(string text)
        {
            return QuotedPrintableEscape(text, Encoding.UTF8);
        }

        public static string QuotedPrintableEscape(string text, Encoding encoding)
        {
            return Encoding.ASCII.GetString(QuotedPrintableEscape(encoding.GetBytes(text)));
        }

        public static byte[] QuotedPrintableEscape(byte[] input)
        {
            return EscapeBytes(input, s_QuotedPrintableEscapeByte, s_QuotedPrintableSpaceByte,
                               s_QuotedPrintableForbidden, true);
        }

        public static string QuotedPrintableUnescape(string text)
        {
            return QuotedPrintableUnescape(text, Encoding.UTF8);
        }

        public static string QuotedPrintableUnescape(string text, Encoding encoding)
        {
            byte[] bytes = QuotedPrintableUnescape(Encoding.ASCII.GetBytes(text));
            return encoding.GetString(bytes, 0, bytes.Length);
        }

        public static byte[] QuotedPrintableUnescape(byte[] input)
        {
            return UnescapeBytes(input, s_QuotedPrintableEscapeByte, s_QuotedPrintableSpaceByte);
        }

        public static bool IsSevenBitClean(string text)
        {
            return IsSevenBitClean(text, Encoding.UTF8);
        }

        public static bool IsSevenBitClean(string text, Encoding encoding)
        {
            return IsSevenBitClean(encoding.GetBytes(text));
        }

        public static bool IsSevenBitClean(byte[] input)
        {
            for (int i = 0; i < input.Length; ++i)
                if (input[i] < 32 || input[i] > 126)
                    return false;
            return true;
        }

        internal static byte HexPairToByte(byte[] bytes, int offset)
        {
            int high = HexDigitValue(bytes[offset]);
            int low = HexDigitValue(bytes[offset + 1]);
            if (high < 0 || low < 0)
                return 63;
            return (byte)(high * 16 + low);
        }

        static int HexDigitValue(byte digit)
        {
            if (digit >= '0' && digit <= '9')
                return digit - '0';
            if (digit >= 'A' && digit <= 'F')
                return digit - 'A' + 10;
            if (digit >= 'a' && digit <= 'f')
                return digit - 'a' + 10;
            return -1;
        }

        internal static byte[] ByteToHexPair(byte value, byte[] table)
        {
            return new byte[] { table[value >> 4], table[value & 15] };
        }

        internal static byte[] EscapeBytes(byte[] input, byte escape, byte space, byte[] forbidden, bool quotedPrintable)
        {
            MemoryStream output = new MemoryStream(input.Length * 2);
            byte[] table = quotedPrintable ? s_QuotedPrintableHexDigits : s_UrlHexDigits;
            for (int i = 0; i < input.Length; ++i)
            {
                byte value = input[i];
                if (value == 32)
                {
                    output.WriteByte(space);
                }
                else if (value < 32 || value > 126 || ContainsByte(forbidden, value))
                {
                    output.WriteByte(escape);
                    output.Write(ByteToHexPair(value, table), 0, 2);
                }
                else
                {
                    output.WriteByte(value);
                }
            }
            return output.ToArray();
        }

        internal static byte[] UnescapeBytes(byte[] input, byte escape, byte space)
        {
            MemoryStream output = new MemoryStream(input.Length);
            for (int i = 0; i < input.Length; ++i)
            {
                byte value = input[i];
                if (value == space)
                {
                    output.WriteByte(32);
                }
                else if (value == escape && i + 2 < input.Length)
                {
                    output.WriteByte(HexPairToByte(input, i + 1));
                    i += 2;
                }
                else
                {
                    output.WriteByte(value);
                }
            }
            return output.ToArray();
        }

        internal static bool ContainsByte(byte[] set, byte value)
        {
            for (int i = 0; i < set.Length; ++i)
                if (set[i] == value)
                    return true;
            return false;
        }
    }
}
