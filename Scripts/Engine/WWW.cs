using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Text;

namespace VexelEngine
{
    // One download and what its result becomes: text, bytes, a texture, an audio clip or an
    // asset bundle. The download starts at construction; a coroutine that yields the object
    // resumes once it is done. Dispose cancels it; the finalizer only lets go of it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WWW : IDisposable
    {
        internal IntPtr m_Ptr;

        // The key under which ParseHeaderText keeps the status line.
        internal const string kStatusKey = "STATUS";
        const string kStatusLinePrefix = "HTTP/";
        const string kHeaderSeparator = ": ";
        const string kNotDoneMessage = "WWW is not finished downloading yet";

        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        public WWW(string url, PostForm form)
        {
            InitWWW(url, form.body, FlattenHeaders(form.requestHeaders));
        }

        public WWW(string url, byte[] postData)
        {
            InitWWW(url, postData, null);
        }

        public WWW(string url, byte[] postData, Hashtable headers)
        {
            InitWWW(url, postData, FlattenHeaders(headers));
        }

        public WWW(string url, byte[] postData, Dictionary<string, string> headers)
        {
            InitWWW(url, postData, FlattenHeaders(headers));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern WWW(string url, int version, uint crc);

        public static WWW CreateCached(string url, int version)
        {
            return CreateCached(url, version, 0);
        }

        public static WWW CreateCached(string url, int version, uint crc)
        {
            return new WWW(url, version, crc);
        }

        public void Dispose()
        {
            DestroyWWW(true);
        }

        ~WWW()
        {
            DestroyWWW(false);
        }

        // Key, then value, for each entry in enumeration order; null for null.
        internal static string[] FlattenHeaders(Hashtable headers)
        {
            if (headers == null)
                return null;
            string[] flat = new string[headers.Count * 2];
            int i = 0;
            foreach (DictionaryEntry entry in headers)
            {
                flat[i++] = entry.Key.ToString();
                flat[i++] = entry.Value.ToString();
            }
            return flat;
        }

        internal static string[] FlattenHeaders(Dictionary<string, string> headers)
        {
            if (headers == null)
                return null;
            string[] flat = new string[headers.Count * 2];
            int i = 0;
            foreach (KeyValuePair<string, string> entry in headers)
            {
                flat[i++] = entry.Key;
                flat[i++] = entry.Value;
            }
            return flat;
        }

        // The header text the engine keeps ("Name: value" lines), as a table with the names
        // in upper case; a status line is kept whole under the status key.
        internal static Dictionary<string, string> ParseHeaderText(string text)
        {
            if (text == null)
                throw new ArgumentException("header text must not be null", "text");
            Dictionary<string, string> table = new Dictionary<string, string>();
            string[] lines = text.Split(new char[] { '\n' });
            for (int i = 0; i < lines.Length; ++i)
            {
                string line = lines[i].TrimEnd('\r');
                if (i == 0 && line.StartsWith(kStatusLinePrefix, StringComparison.Ordinal))
                {
                    table[kStatusKey] = line;
                    continue;
                }
                int separator = line.IndexOf(kHeaderSeparator, StringComparison.Ordinal);
                if (separator == -1)
                    continue;
                table[line.Substring(0, separator).ToUpperInvariant()] = line.Substring(separator + kHeaderSeparator.Length);
            }
            return table;
        }

        public static string EscapeUrl(string s)
        {
            return EscapeUrl(s, Encoding.UTF8);
        }

        public static string EscapeUrl(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s == "")
                return "";
            if (e == null)
                return null;
            return TextEscaper.UrlEscape(s, e);
        }

        public static string UnescapeUrl(string s)
        {
            return UnescapeUrl(s, Encoding.UTF8);
        }

        public static string UnescapeUrl(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s.IndexOf('%') == -1 && s.IndexOf('+') == -1)
                return s;
            return TextEscaper.UrlUnescape(s, e);
        }

        public Dictionary<string, string> responseHeaderTable
        {
            get
            {
                if (!isDone)
                    throw new VexelException(kNotDoneMessage);
                return ParseHeaderText(responseHeadersString);
            }
        }

        public string responseText
        {
            get
            {
                if (!isDone)
                    throw new VexelException(kNotDoneMessage);
                byte[] received = bytes;
                if (received == null)
                    return null;
                return GetResponseEncoding().GetString(received, 0, received.Length);
            }
        }

        public string textData
        {
            get { return responseText; }
        }

        public static Encoding defaultEncoding
        {
            get { return Encoding.ASCII; }
        }

        // The charset of the response's content type, else UTF-8.
        Encoding GetResponseEncoding()
        {
            string contentType;
            if (!responseHeaderTable.TryGetValue("CONTENT-TYPE", out contentType))
                return Encoding.UTF8;
            return EncodingOfContentType(contentType);
        }

        internal static Encoding EncodingOfContentType(string contentType)
        {
            int charset = contentType.IndexOf("charset", StringComparison.OrdinalIgnoreCase);
            if (charset == -1)
                return Encoding.UTF8;
            int equals = contentType.IndexOf('=', charset);
            if (equals == -1)
                return Encoding.UTF8;
            // Cut at the next parameter first, so that a quoted name followed by one loses
            // both of its quotes.
            string name = contentType.Substring(equals + 1);
            int semicolon = name.IndexOf(';');
            if (semicolon > -1)
                name = name.Substring(0, semicolon);
            name = name.Trim().Trim(new char[] { '\'', '"' }).Trim();
            try
            {
                return Encoding.GetEncoding(name);
            }
            catch (Exception)
            {
                Debug.Log("Unsupported encoding: '" + name + "'");
                return Encoding.UTF8;
            }
        }

        public Texture2D imageTexture
        {
            get { return GetTexture(false); }
        }

        public Texture2D imageTextureNonReadable
        {
            get { return GetTexture(true); }
        }

        public AudioClip clip
        {
            get { return GetAudioClip(true); }
        }

        public AudioClip GetAudioClip(bool threeD)
        {
            return GetAudioClip(threeD, false);
        }

        public AudioClip GetAudioClip(bool threeD, bool stream)
        {
            return GetAudioClip(threeD, stream, 0);
        }

        public static Texture2D TextureFromUrl(string url)
        {
            return new WWW(url).imageTexture;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void DestroyWWW(bool cancel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitWWW(string url, byte[] postData, string[] headers);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool enforceWebSecurityRestrictions();

        public extern string responseHeadersString { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern int size { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern string error { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Texture2D GetTexture(bool markNonReadable);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern AudioClip GetAudioClip(bool threeD, bool stream, int audioType);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadImageIntoTexture(Texture2D tex);

        public extern bool isDone { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetURL(string url);

        public extern float progress { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern float uploadProgress { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern int bytesDownloaded { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadVexelWeb();

        public extern AudioClip oggVorbis { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern string url { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern AssetBundle assetBundle { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern ThreadPriority threadPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
