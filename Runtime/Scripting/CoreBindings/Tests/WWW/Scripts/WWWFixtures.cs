using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.Serialization;
using System.Text;
using VexelEngine;

namespace CoreBindingTests
{
    // The escaping and form rules, each result as a text.
    public static class EscapeCases
    {
        public static string[] Run()
        {
            string plain = "no escapes here";
            return new string[] {
                WWW.EscapeUrl("a b&c"),
                Encoding.ASCII.GetString(TextEscaper.QuotedPrintableEscape(new byte[] { 200 })),
                Encoding.ASCII.GetString(TextEscaper.UrlEscape(new byte[] { 200 })),
                // Either byte of a bad pair gives '?'.
                TextEscaper.UrlUnescape("%zz") + TextEscaper.UrlUnescape("%4g") + TextEscaper.UrlUnescape("%g4"),
                // A lone escape near the end passes through.
                TextEscaper.UrlUnescape("ab%4") + "|" + TextEscaper.UrlUnescape("ab%"),
                object.ReferenceEquals(WWW.UnescapeUrl(plain), plain).ToString(),
                WWW.UnescapeUrl("a+b%26c"),
                WWW.EscapeUrl(null) == null ? "null" : "not null",
                WWW.EscapeUrl("") == "" ? "empty" : "not empty",
                WWW.EscapeUrl("x", null) == null ? "null" : "not null",
                TextEscaper.QuotedPrintableUnescape("a_b=C8").Length.ToString(),
            };
        }
    }

    public static class FormCases
    {
        static readonly byte[] kSignature = { 137, 80, 78, 71, 13, 10, 26, 10 };

        static string Latin(byte[] bytes)
        {
            return Encoding.GetEncoding("iso-8859-1").GetString(bytes);
        }

        static bool IsLetterOrDigitBoundary(string boundary)
        {
            if (boundary.Length != 40)
                return false;
            foreach (char c in boundary)
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                    return false;
            return true;
        }

        static string Boundary(PostForm form)
        {
            string type = (string)form.requestHeaders["Content-Type"];
            int start = type.IndexOf("boundary=\"") + 10;
            return type.Substring(start, type.Length - start - 1);
        }

        public static string[] Run()
        {
            PostForm text = new PostForm();
            text.AddText("x", "1");
            PostForm exact = new PostForm();
            exact.AddBinary("f", kSignature);
            byte[] nine = new byte[9];
            Array.Copy(kSignature, nine, 8);
            PostForm png = new PostForm();
            png.AddBinary("f", nine);
            PostForm names = new PostForm();
            names.AddText("é", "v");
            names.AddBinary("a\"b\\c", new byte[] { 1 }, "q\"uote.bin", "application/x-test");
            PostForm other = new PostForm();
            other.AddText("y", "2");
            PostForm another = new PostForm();
            another.AddBinary("z", new byte[] { 1 });
            string refused;
            try
            {
                new PostForm().AddBinary("f", new byte[] { 1 }, "f.bin", "text/plain\r\nX-Evil: 1");
                refused = "accepted";
            }
            catch (ArgumentException)
            {
                refused = "refused";
            }
            string multipart = Latin(names.body);
            return new string[] {
                Encoding.ASCII.GetString(text.body),
                (string)text.requestHeaders["Content-Type"],
                Latin(exact.body).Contains("filename=\"f.dat\"") + " " + Latin(exact.body).Contains("application/octet-stream"),
                Latin(png.body).Contains("filename=\"f.png\"") + " " + Latin(png.body).Contains("Content-Type: image/png"),
                IsLetterOrDigitBoundary(Boundary(names)) + " " + (Boundary(names) != Boundary(another)),
                multipart.Contains("name=\"=?utf-8?Q?=C3=A9?=\"").ToString(),
                multipart.Contains("name=\"a\\\"b\\\\c\"; filename=\"q\\\"uote.bin\"").ToString(),
                refused,
                multipart.EndsWith("--" + Boundary(names) + "--\r\n").ToString(),
            };
        }
    }

    // One download at a time, started by the native test, which pumps the transfers and then
    // reads the results.
    public static class DownloadCases
    {
        static WWW s_Download;

        public static string[] Start(string url)
        {
            s_Download = new WWW(url);
            return new string[0];
        }

        public static string[] StartPost(string url)
        {
            PostForm form = new PostForm();
            form.AddText("who", "a b&c");
            s_Download = new WWW(url, form);
            return new string[0];
        }

        // The header array of an odd length: its last element is left out.
        public static string[] StartWithOddHeaders(string url)
        {
            s_Download = (WWW)FormatterServices.GetUninitializedObject(typeof(WWW));
            MethodInfo init = typeof(WWW).GetMethod("InitWWW", BindingFlags.NonPublic | BindingFlags.Instance);
            init.Invoke(s_Download, new object[] { url, null, new string[] { "X-Pair", "1", "X-Odd" } });
            return new string[0];
        }

        public static string[] Done()
        {
            return new string[] { s_Download.isDone.ToString() };
        }

        public static string[] Read()
        {
            Dictionary<string, string> headers = s_Download.responseHeaderTable;
            string length;
            headers.TryGetValue("CONTENT-LENGTH", out length);
            return new string[] {
                s_Download.responseText,
                s_Download.error == null ? "no error" : s_Download.error,
                s_Download.progress.ToString(),
                s_Download.bytes.Length.ToString(),
                length == null ? "no length" : length,
                s_Download.url,
            };
        }

        public static string[] Messages()
        {
            string early;
            try
            {
                string unused = s_Download.responseText;
                early = "read " + unused;
            }
            catch (VexelException)
            {
                early = "not done";
            }
            s_Download.Dispose();
            string disposed;
            try
            {
                float unused = s_Download.progress;
                disposed = "read " + unused;
            }
            catch (NullReferenceException e)
            {
                disposed = e.Message;
            }
            s_Download.Dispose();
            return new string[] { early, disposed };
        }

        public static string[] ReadBytes()
        {
            try
            {
                return new string[] { s_Download.bytes.Length.ToString() };
            }
            catch (Exception error)
            {
                return new string[] { error.GetType().FullName, error.Message };
            }
        }

        public static string[] ReadCached()
        {
            return new string[] {
                s_Download.bytes == null ? "null" : "bytes",
                s_Download.imageTexture == null ? "null" : "texture",
                s_Download.size.ToString(),
            };
        }

        // Drops the download without disposing it; the finalizer lets go of it.
        public static string[] Forget()
        {
            s_Download = null;
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return new string[0];
        }
    }

    // A download by URL and version through the cache.
    public static class CachedDownloadCases
    {
        static WWW s_Download;

        public static string[] Start(string url)
        {
            s_Download = WWW.CreateCached(url, 4);
            return new string[0];
        }

        public static string[] IsDone()
        {
            return new string[] { s_Download.isDone.ToString() };
        }

        public static string[] Read()
        {
            AssetBundle bundle = s_Download.assetBundle;
            string[] results = new string[] {
                s_Download.progress.ToString(System.Globalization.CultureInfo.InvariantCulture),
                s_Download.error == null ? "no error" : s_Download.error,
                bundle == null ? "no bundle" : "bundle",
            };
            if (bundle != null)
                bundle.Unload(true);
            s_Download.Dispose();
            s_Download = null;
            return results;
        }
    }

    public static class CachingCases
    {
        public static string[] Run(string cachedUrl)
        {
            List<string> results = new List<string>();
            results.Add(Caching.IsVersionCached(cachedUrl, 3).ToString());
            results.Add(Caching.GetVersionFromCache(cachedUrl).ToString());
            results.Add(Caching.DeleteFromCache(cachedUrl).ToString());
            results.Add((Caching.spaceAvailable == Caching.spaceFree) + " " + (Caching.spaceUsed == Caching.spaceOccupied));
            Caching.maximumAvailableDiskSpace = 1000;
            results.Add(Caching.spaceFree + " " + (Caching.spaceAvailable == Caching.spaceFree));
            Caching.expirationDelay = 20000000;
            results.Add(Caching.expirationDelay.ToString());
            string names = "";
            foreach (CacheIndex entry in Caching.index)
                names += entry.cacheName + ":" + entry.usedBytes + " ";
            results.Add(names.Trim());
            results.Add(Caching.MarkAsUsed(cachedUrl, 3) + " " + Caching.MarkAsUsed(cachedUrl, 4));
            Caching.SetNoBackupFlag(cachedUrl, 3);
            return results.ToArray();
        }

        public static string[] ResetFlag(string cachedUrl)
        {
            Caching.ResetNoBackupFlag(cachedUrl, 3);
            return new string[0];
        }

        public static string[] Clean()
        {
            return new string[] {
                Caching.CleanCache().ToString(),
                Caching.spaceOccupied + " " + Caching.spaceUsed,
                Caching.CleanNamedCache("../escape").ToString(),
                Caching.ready + " " + Caching.enabled,
            };
        }
    }
}

namespace CoreBindingTests
{
    // Waits in a coroutine for a download of the URL set beforehand.
    public class DownloadWaiter : MonoBehaviour
    {
        static string s_Url;
        static string s_Result = "waiting";

        public static string[] SetUrl(string url)
        {
            s_Url = url;
            return new string[0];
        }

        public static string[] Result()
        {
            return new string[] { s_Result };
        }

        public void Begin()
        {
            StartCoroutine(Wait());
        }

        System.Collections.IEnumerator Wait()
        {
            WWW download = new WWW(s_Url);
            yield return download;
            s_Result = download.isDone + " " + download.responseText;
        }
    }
}
