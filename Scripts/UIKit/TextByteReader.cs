using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using VexelEngine;

// Reads text held as UTF-8 bytes from front to back: lines, key/value pairs (one "key = value"
// a line) or comma-separated records whose quoted fields may span lines. Main thread only: the
// record list is shared by every reader.
public class TextByteReader
{
    static readonly BetterList<string> csvFields = new BetterList<string>();

    public readonly byte[] bytes;
    // The next unread byte; it only moves forward.
    public int position { get; private set; }

    public TextByteReader(byte[] bytes)
    {
        this.bytes = bytes;
    }

    public TextByteReader(TextAsset asset)
    {
        bytes = asset.bytes;
    }

    // A reader over the whole file. Opening and reading errors reach the caller; a file beyond
    // the 32-bit range raises an overflow error. A read may deliver less than asked, so reading
    // goes on until the length is reached or the file gives nothing more, and only the bytes
    // read are kept.
    public static TextByteReader FromFile(string path)
    {
        using (FileStream stream = new FileStream(path, FileMode.Open, FileAccess.Read, FileShare.Read))
        {
            int length = checked((int)stream.Seek(0, SeekOrigin.End));
            stream.Seek(0, SeekOrigin.Begin);
            byte[] data = new byte[length];
            int read = 0;
            while (read < length)
            {
                int got = stream.Read(data, read, length - read);
                if (got <= 0)
                    break;
                read += got;
            }
            if (read < length)
                Array.Resize(ref data, read);
            return new TextByteReader(data);
        }
    }

    public bool HasMore()
    {
        return bytes != null && position < bytes.Length;
    }

    public static string DecodeLine(byte[] data, int start, int count)
    {
        return Encoding.UTF8.GetString(data, start, count);
    }

    public string NextLine()
    {
        return NextLine(true);
    }

    // The next line without its terminator (LF or CR), or null at the end. Skipping passes
    // every control byte first: empty lines, the LF of a CR LF pair and leading tabs.
    public string NextLine(bool skip)
    {
        int n = bytes == null ? 0 : bytes.Length;
        if (skip)
            while (position < n && bytes[position] < 32)
                ++position;
        if (position >= n)
        {
            position = n;
            return null;
        }
        int end = position;
        while (end < n && bytes[end] != 10 && bytes[end] != 13)
            ++end;
        string line = DecodeLine(bytes, position, end - position);
        position = end < n ? end + 1 : n;
        return line;
    }

    // "key = value" lines; comment lines and lines without text on both sides of the first
    // equals sign are passed over, a later value of a key replaces the earlier one, and the
    // escape for a line break becomes one.
    public Dictionary<string, string> ReadKeyValuePairs()
    {
        Dictionary<string, string> pairs = new Dictionary<string, string>(StringComparer.Ordinal);
        char[] separator = { '=' };
        while (HasMore())
        {
            string line = NextLine();
            if (line == null)
                break;
            if (line.StartsWith(UIKitTexts.CommentMarker, StringComparison.CurrentCulture))
                continue;
            string[] parts = line.Split(separator, 2, StringSplitOptions.RemoveEmptyEntries);
            if (parts.Length != 2)
                continue;
            pairs[parts[0].Trim()] = parts[1].Trim().Replace(UIKitTexts.LineBreakEscape, "\n");
        }
        return pairs;
    }

    // The next record's fields, or null when the data ends first (also inside a quoted field).
    // The list is shared: it stays valid until the next call on any reader.
    public BetterList<string> ReadCsvRecord()
    {
        csvFields.Clear();
        string line = "";
        bool inQuotes = false;
        int start = 0;
        while (HasMore())
        {
            if (inQuotes)
            {
                // The line break inside a quoted field is one newline, a CR LF pair included.
                if (position > 0 && position < bytes.Length && bytes[position - 1] == 13 && bytes[position] == 10)
                    ++position;
                string next = NextLine(false);
                if (next == null)
                    return null;
                line = line + "\n" + next.Replace(UIKitTexts.LineBreakEscape, "\n");
            }
            else
            {
                line = NextLine(true);
                if (line == null)
                    return null;
                line = line.Replace(UIKitTexts.LineBreakEscape, "\n");
                start = 0;
            }

            for (int i = start, max = line.Length; i < max; ++i)
            {
                char ch = line[i];
                if (ch == ',')
                {
                    if (!inQuotes)
                    {
                        csvFields.Add(line.Substring(start, i - start));
                        start = i + 1;
                    }
                }
                else if (ch == '"')
                {
                    if (!inQuotes)
                    {
                        start = i + 1;
                        inQuotes = true;
                    }
                    else if (i + 1 >= max)
                    {
                        csvFields.Add(Unquote(line.Substring(start, i - start)));
                        return csvFields;
                    }
                    else if (line[i + 1] == '"')
                    {
                        ++i;
                    }
                    else
                    {
                        csvFields.Add(Unquote(line.Substring(start, i - start)));
                        inQuotes = false;
                        // Whatever stands between the closing quote and the next comma is
                        // not part of any field.
                        int comma = line.IndexOf(',', i + 1);
                        i = comma < 0 ? max : comma;
                        start = i + 1;
                    }
                }
            }

            if (start < line.Length)
            {
                if (inQuotes)
                    continue;
                csvFields.Add(line.Substring(start));
            }
            return csvFields;
        }
        return null;
    }

    static string Unquote(string text)
    {
        return text.Replace("\"\"", "\"");
    }
}
