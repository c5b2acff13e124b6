using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace VexelEngine
{
    // The body of a POST and its content type: URL-encoded fields, or a multipart form once
    // a binary field is added. Names, file names and content types are written so that they
    // cannot break the part headers: quotes and backslashes in quoted names are escaped,
    // names that are not plain ASCII become encoded words, content types with a line break
    // are refused.
    public sealed class PostForm
    {
        List<byte[]> values;
        List<string> names;
        List<string> fieldFileNames;
        List<string> contentTypes;
        byte[] boundaryBytes;
        bool hasFiles;

        const string kUrlEncodedType = "application/x-www-form-urlencoded";
        const string kPngType = "image/png";
        const string kBinaryType = "application/octet-stream";

        public PostForm()
        {
            values = new List<byte[]>();
            names = new List<string>();
            fieldFileNames = new List<string>();
            contentTypes = new List<string>();
            boundaryBytes = new byte[40];
            for (int i = 0; i < 40; ++i)
            {
                int value = Random.Range(48, 110);
                if (value > 57)
                    value += 7;
                if (value > 90)
                    value += 6;
                boundaryBytes[i] = (byte)value;
            }
        }

        public void AddText(string fieldName, string value)
        {
            AddText(fieldName, value, Encoding.UTF8);
        }

        public void AddText(string fieldName, string value, Encoding encoding)
        {
            names.Add(fieldName);
            fieldFileNames.Add(null);
            values.Add(encoding.GetBytes(value));
            contentTypes.Add("text/plain; charset=\"" + encoding.WebName + "\"");
        }

        public void AddText(string fieldName, int value)
        {
            AddText(fieldName, value.ToString());
        }

        public void AddBinary(string fieldName, byte[] contents)
        {
            AddBinary(fieldName, contents, null, null);
        }

        public void AddBinary(string fieldName, byte[] contents, string fileName)
        {
            AddBinary(fieldName, contents, fileName, null);
        }

        public void AddBinary(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            if (mimeType != null && (mimeType.IndexOf('\r') != -1 || mimeType.IndexOf('\n') != -1))
                throw new ArgumentException("A content type must not contain a line break", "mimeType");
            hasFiles = true;
            bool png = IsPng(contents);
            if (fileName == null)
                fileName = fieldName + (png ? ".png" : ".dat");
            if (mimeType == null)
                mimeType = png ? kPngType : kBinaryType;
            names.Add(fieldName);
            fieldFileNames.Add(fileName);
            values.Add(contents);
            contentTypes.Add(mimeType);
        }

        // At least 9 bytes that begin with the PNG signature.
        internal static bool IsPng(byte[] contents)
        {
            byte[] signature = { 137, 80, 78, 71, 13, 10, 26, 10 };
            if (contents == null || contents.Length < 9)
                return false;
            for (int i = 0; i < signature.Length; ++i)
                if (contents[i] != signature[i])
                    return false;
            return true;
        }

        public Hashtable requestHeaders
        {
            get
            {
                Hashtable headers = new Hashtable();
                if (hasFiles)
                    headers["Content-Type"] = "multipart/form-data; boundary=\"" + Encoding.UTF8.GetString(boundaryBytes) + "\"";
                else
                    headers["Content-Type"] = kUrlEncodedType;
                return headers;
            }
        }

        public byte[] body
        {
            get { return hasFiles ? MultipartBody() : UrlEncodedBody(); }
        }

        byte[] UrlEncodedBody()
        {
            MemoryStream stream = new MemoryStream(1024);
            for (int i = 0; i < names.Count; ++i)
            {
                if (i > 0)
                    stream.WriteByte((byte)'&');
                Write(stream, TextEscaper.UrlEscape(Encoding.UTF8.GetBytes(names[i])));
                stream.WriteByte((byte)'=');
                Write(stream, TextEscaper.UrlEscape(values[i]));
            }
            return stream.ToArray();
        }

        byte[] MultipartBody()
        {
            MemoryStream stream = new MemoryStream(1024);
            byte[] lineBreak = Encoding.ASCII.GetBytes("\r\n");
            byte[] dashes = Encoding.ASCII.GetBytes("--");
            for (int i = 0; i < names.Count; ++i)
            {
                Write(stream, lineBreak);
                Write(stream, dashes);
                Write(stream, boundaryBytes);
                Write(stream, lineBreak);
                Write(stream, Encoding.ASCII.GetBytes("Content-Type: "));
                Write(stream, Encoding.UTF8.GetBytes(contentTypes[i]));
                Write(stream, lineBreak);
                Write(stream, Encoding.ASCII.GetBytes("Content-disposition: form-data; name=\""));
                Write(stream, Encoding.UTF8.GetBytes(HeaderWord(names[i])));
                Write(stream, Encoding.ASCII.GetBytes("\""));
                if (fieldFileNames[i] != null)
                {
                    Write(stream, Encoding.ASCII.GetBytes("; filename=\""));
                    Write(stream, Encoding.UTF8.GetBytes(HeaderWord(fieldFileNames[i])));
                    Write(stream, Encoding.ASCII.GetBytes("\""));
                }
                Write(stream, lineBreak);
                Write(stream, lineBreak);
                Write(stream, values[i]);
            }
            Write(stream, lineBreak);
            Write(stream, dashes);
            Write(stream, boundaryBytes);
            Write(stream, dashes);
            Write(stream, lineBreak);
            return stream.ToArray();
        }

        // A name as it goes between the quotes of a part header: an encoded word when it is
        // not plain printable ASCII or could be read as one, else with '"' and '\' escaped.
        internal static string HeaderWord(string name)
        {
            if (!TextEscaper.IsSevenBitClean(name) || name.IndexOf("=?", StringComparison.Ordinal) > -1)
                return "=?utf-8?Q?" + TextEscaper.QuotedPrintableEscape(name, Encoding.UTF8) + "?=";
            return name.Replace("\\", "\\\\").Replace("\"", "\\\"");
        }

        static void Write(MemoryStream stream, byte[] bytes)
        {
            stream.Write(bytes, 0, bytes.Length);
        }
    }
}
