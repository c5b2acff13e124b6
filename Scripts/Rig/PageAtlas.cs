using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

namespace Rig
{
    // A text atlas: pages and the pieces packed into them, read line by line. A page record
    // is its name, an optional size line, format, filter and repeat lines; its pieces follow,
    // each a name, rotate, position, size, optional split and pad, source size, offset and
    // index lines. A line blank after trimming ends the page. Fields are known by their place
    // in the record: the key before the colon is never looked at. A failed read keeps what it
    // read before the failure, pages loaded.
    public class PageAtlas
    {
        public readonly List<AtlasPageInfo> pages;
        public readonly List<AtlasPieceInfo> pieces;
        public readonly ITexturePageLoader pageLoader;

        // Reads the file as UTF-8 (a byte-order mark picks another Unicode form). A failure to
        // open the file reaches the caller as it is; a failure while reading it is wrapped
        // with the path. The file is closed whatever happens.
        public PageAtlas(string path, ITexturePageLoader loader)
        {
            pages = new List<AtlasPageInfo>();
            pieces = new List<AtlasPieceInfo>();
            if (loader == null)
                throw new ArgumentNullException("loader");
            pageLoader = loader;
            using (StreamReader reader = new StreamReader(path, new UTF8Encoding(false), true))
            {
                try
                {
                    ParseText(reader, Path.GetDirectoryName(path) ?? "", loader);
                }
                catch (Exception error)
                {
                    throw new RigException(RigMessages.AtlasFileUnreadable + path, error);
                }
            }
        }

        public PageAtlas(TextReader reader, string imageFolder, ITexturePageLoader loader)
        {
            pages = new List<AtlasPageInfo>();
            pieces = new List<AtlasPieceInfo>();
            if (loader == null)
                throw new ArgumentNullException("loader");
            pageLoader = loader;
            ParseText(reader, imageFolder, loader);
        }

        // Keeps the two lists themselves; there is no loader to release pages to.
        public PageAtlas(List<AtlasPageInfo> pages, List<AtlasPieceInfo> pieces)
        {
            this.pages = pages;
            this.pieces = pieces;
        }

        void ParseText(TextReader reader, string imageFolder, ITexturePageLoader loader)
        {
            if (reader == null)
                throw new ArgumentNullException("reader");
            string[] tuple = new string[4];
            AtlasPageInfo page = null;
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                if (line.Trim().Length == 0)
                {
                    page = null;
                    continue;
                }
                if (page == null)
                {
                    page = new AtlasPageInfo();
                    page.imageName = line;
                    if (ReadFieldTuple(reader, tuple, line) == 2)
                    {
                        page.pageWidth = ParseInt(tuple[0], line);
                        page.pageHeight = ParseInt(tuple[1], line);
                        ReadFieldTuple(reader, tuple, line);
                    }
                    page.pixelFormat = ParseWord(tuple[0], s_PixelFormats);
                    ReadFieldTuple(reader, tuple, line);
                    page.shrinkFilter = ParseWord(tuple[0], s_Filters);
                    page.growFilter = ParseWord(tuple[1], s_Filters);
                    string repeat = ReadFieldValue(reader, line);
                    page.wrapU = PageWrap.Clamp;
                    page.wrapV = PageWrap.Clamp;
                    if (repeat == RigKeys.RepeatAcross)
                        page.wrapU = PageWrap.Repeat;
                    else if (repeat == RigKeys.RepeatDown)
                        page.wrapV = PageWrap.Repeat;
                    else if (repeat == RigKeys.RepeatBoth)
                        page.wrapU = page.wrapV = PageWrap.Repeat;
                    loader.LoadPage(page, PagePath(imageFolder, line));
                    pages.Add(page);
                    continue;
                }
                AtlasPieceInfo piece = new AtlasPieceInfo();
                piece.pieceName = line;
                piece.page = page;
                piece.rotated = ParseBool(ReadFieldValue(reader, line));
                ReadFieldTuple(reader, tuple, line);
                int x = ParseInt(tuple[0], line), y = ParseInt(tuple[1], line);
                ReadFieldTuple(reader, tuple, line);
                int width = ParseInt(tuple[0], line), height = ParseInt(tuple[1], line);
                piece.texU = (float)x / page.pageWidth;
                piece.texV = (float)y / page.pageHeight;
                // A rotated piece lies turned in the page: its height runs along u.
                if (piece.rotated)
                {
                    piece.texU2 = (float)(x + height) / page.pageWidth;
                    piece.texV2 = (float)(y + width) / page.pageHeight;
                }
                else
                {
                    piece.texU2 = (float)(x + width) / page.pageWidth;
                    piece.texV2 = (float)(y + height) / page.pageHeight;
                }
                piece.pixelX = x;
                piece.pixelY = y;
                piece.pixelWidth = Math.Abs(width);
                piece.pixelHeight = Math.Abs(height);
                if (ReadFieldTuple(reader, tuple, line) == 4)
                {
                    piece.stretchSplits = ParseInts(tuple, line);
                    if (ReadFieldTuple(reader, tuple, line) == 4)
                    {
                        piece.stretchPads = ParseInts(tuple, line);
                        ReadFieldTuple(reader, tuple, line);
                    }
                }
                piece.sourceWidth = ParseInt(tuple[0], line);
                piece.sourceHeight = ParseInt(tuple[1], line);
                ReadFieldTuple(reader, tuple, line);
                piece.offsetX = ParseInt(tuple[0], line);
                piece.offsetY = ParseInt(tuple[1], line);
                piece.frameIndex = ParseInt(ReadFieldValue(reader, line), line);
                pieces.Add(piece);
            }
        }

        public AtlasPieceInfo FindPiece(string name)
        {
            foreach (AtlasPieceInfo piece in pieces)
                if (piece.pieceName == name)
                    return piece;
            return null;
        }

        public void FlipPiecesVertically()
        {
            foreach (AtlasPieceInfo piece in pieces)
            {
                piece.texV = 1 - piece.texV;
                piece.texV2 = 1 - piece.texV2;
            }
        }

        public void ReleasePages()
        {
            if (pageLoader == null)
                return;
            foreach (AtlasPageInfo page in pages)
                pageLoader.UnloadPage(page.pageHandle);
        }

        // A value line of the record that begins with the line record: the text after the
        // first colon, trimmed.
        public static string ReadFieldValue(TextReader reader, string record)
        {
            string line = ReadFieldLine(reader, record);
            return line.Substring(line.IndexOf(':') + 1).Trim();
        }

        // A tuple line: after the first colon, up to four trimmed values cut at the first
        // three commas (the fourth keeps any further commas). Slots past the returned count
        // keep what an earlier line left.
        public static int ReadFieldTuple(TextReader reader, string[] tuple, string record)
        {
            string line = ReadFieldLine(reader, record);
            int start = line.IndexOf(':') + 1, count = 0;
            for (; count < 3; count++)
            {
                int comma = line.IndexOf(',', start);
                if (comma < 0)
                    break;
                tuple[count] = line.Substring(start, comma - start).Trim();
                start = comma + 1;
            }
            tuple[count] = line.Substring(start).Trim();
            return count + 1;
        }

        static string ReadFieldLine(TextReader reader, string record)
        {
            string line = reader.ReadLine();
            if (line == null)
                throw new RigException(RigMessages.AtlasRecordCutOff + record);
            if (line.IndexOf(':') < 0)
                throw new RigException(RigMessages.AtlasLineWithoutColon + line);
            return line;
        }

        // The page's image path stays inside the image folder: a rooted name or a ".."
        // component would reach any file.
        static string PagePath(string imageFolder, string name)
        {
            if (Path.IsPathRooted(name))
                throw new RigException(RigMessages.AtlasPageOutsideFolder + name);
            foreach (string part in name.Split('/', '\\'))
                if (part == "..")
                    throw new RigException(RigMessages.AtlasPageOutsideFolder + name);
            return string.IsNullOrEmpty(imageFolder) ? name : Path.Combine(imageFolder, name);
        }

        // Decimal with an optional sign in the int range. A field line of fewer values than its
        // record needs leaves a slot null (or what an earlier line left).
        static int ParseInt(string text, string record)
        {
            int value;
            if (text == null || !int.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out value))
                throw new RigException(RigMessages.AtlasNumberBad + (text ?? "nothing") + RigMessages.AtlasInRecord + record);
            return value;
        }

        static int[] ParseInts(string[] tuple, string record)
        {
            return new int[] {ParseInt(tuple[0], record), ParseInt(tuple[1], record), ParseInt(tuple[2], record),
                              ParseInt(tuple[3], record)};
        }

        static bool ParseBool(string text)
        {
            if (string.Equals(text, RigKeys.JsonTrue, StringComparison.OrdinalIgnoreCase))
                return true;
            if (string.Equals(text, RigKeys.JsonFalse, StringComparison.OrdinalIgnoreCase))
                return false;
            throw new RigException(RigMessages.AtlasWordUnknown + text);
        }

        static readonly PagePixelFormat[] s_PixelFormats = (PagePixelFormat[])Enum.GetValues(typeof(PagePixelFormat));
        static readonly PageFilter[] s_Filters = (PageFilter[])Enum.GetValues(typeof(PageFilter));

        // Exactly a member name (Enum.Parse would also take numbers, blanks and lists).
        static T ParseWord<T>(string word, T[] members)
        {
            foreach (T member in members)
                if (member.ToString() == word)
                    return member;
            throw new ArgumentException(RigMessages.AtlasWordUnknown + (word ?? "nothing"), "word");
        }
    }
}
