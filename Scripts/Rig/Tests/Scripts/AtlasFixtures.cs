using System;
using System.Collections.Generic;
using System.IO;
using Rig;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class AtlasFixtures
    {
        // Remembers the last line the atlas took.
        sealed class LineReader : StringReader
        {
            public string last;
            public LineReader(string text) : base(text) { }
            public override string ReadLine() { return last = base.ReadLine(); }
        }

        // Records every call as a line (with the last line read, when it has the reader); a
        // page the text gave no size gets 64 x 64.
        sealed class RecordingLoader : ITexturePageLoader
        {
            public readonly List<string> calls = new List<string>();
            public readonly List<AtlasPageInfo> loaded = new List<AtlasPageInfo>();
            public LineReader reader;

            public void LoadPage(AtlasPageInfo page, string path)
            {
                calls.Add("load " + path + (reader == null ? "" : " after " + reader.last));
                page.pageHandle = "handle of " + page.imageName;
                if (page.pageWidth == 0)
                {
                    page.pageWidth = 64;
                    page.pageHeight = 64;
                }
                loaded.Add(page);
            }

            public void UnloadPage(object handle) { calls.Add("unload " + handle); }
        }

        // Page one: sized, a rotated and an unrotated piece, a piece with a split and no pad,
        // and one with both. Page two: no size line, keys of any words.
        const string kTwoPages = "one.png\n" +
                                 "size: 100, 200\n" +
                                 "format: Rgba8\n" +
                                 "filter: Linear, Nearest\n" +
                                 "repeat: x\n" +
                                 "turned\n" +
                                 "  rotate: true\n" +
                                 "  xy: 10, 20\n" +
                                 "  size: 30, 40\n" +
                                 "  orig: 64, 64\n" +
                                 "  offset: 2, 5\n" +
                                 "  index: -1\n" +
                                 "upright\n" +
                                 "  rotate: FALSE\n" +
                                 "  xy: 10, 20\n" +
                                 "  size: -30, 40\n" +
                                 "  split: 1, 2, 3, 4\n" +
                                 "  orig: 30, 40\n" +
                                 "  offset: 0, 0\n" +
                                 "  index: 3\n" +
                                 "padded\n" +
                                 "  rotate: false\n" +
                                 "  xy: 0, 0\n" +
                                 "  size: 1, 1\n" +
                                 "  split: 1, 2, 3, 4\n" +
                                 "  pad: 5, 6, 7, 8\n" +
                                 "  orig: 1, 1\n" +
                                 "  offset: 0, 0\n" +
                                 "  index: 0\n" +
                                 "\n" +
                                 "two.png\n" +
                                 "any: Alpha8\n" +
                                 "words: NearestMipNearest, LinearMipLinear\n" +
                                 "here: xy\n" +
                                 "turned\n" +
                                 "  a: false\n" +
                                 "  b: 16, 32\n" +
                                 "  c: 16, 16\n" +
                                 "  d: 16, 16\n" +
                                 "  e: 0, 0\n" +
                                 "  f: 0\n";

        static void AddInts(int[] values)
        {
            if (values == null)
                Add(-1);
            else
                foreach (int value in values)
                    Add(value);
        }

        static PageAtlas Read(string text, string folder, RecordingLoader loader)
        {
            return new PageAtlas(new StringReader(text), folder, loader);
        }

        public static double[] Reading()
        {
            Begin();
            RecordingLoader loader = new RecordingLoader();
            PageAtlas atlas = Read(kTwoPages, "art/rig", loader);
            AtlasPageInfo one = atlas.pages[0], two = atlas.pages[1];
            Add(atlas.pages.Count, atlas.pieces.Count);
            Add(one.imageName == "one.png" && one.pixelFormat == PagePixelFormat.Rgba8 &&
                one.shrinkFilter == PageFilter.Linear && one.growFilter == PageFilter.Nearest);
            Add(one.pageWidth, one.pageHeight);
            AtlasPieceInfo turned = atlas.pieces[0], upright = atlas.pieces[1], padded = atlas.pieces[2];
            Add(turned.rotated && turned.page == one);
            Add(turned.texU, turned.texV, turned.texU2, turned.texV2);
            Add(turned.pixelX, turned.pixelY, turned.pixelWidth, turned.pixelHeight);
            Add(turned.sourceWidth, turned.sourceHeight, turned.offsetX, turned.offsetY, turned.frameIndex);
            Add(turned.stretchSplits == null && turned.stretchPads == null);
            Add(upright.rotated);
            Add(upright.texU2, upright.texV2, upright.pixelWidth);
            AddInts(upright.stretchSplits);
            Add(upright.stretchPads == null && upright.sourceWidth == 30 && upright.frameIndex == 3);
            AddInts(padded.stretchSplits);
            AddInts(padded.stretchPads);
            Add(two.pixelFormat == PagePixelFormat.Alpha8 && two.shrinkFilter == PageFilter.NearestMipNearest &&
                two.growFilter == PageFilter.LinearMipLinear);
            Add(two.pageWidth, two.pageHeight);
            Add(atlas.pieces[3].texU, atlas.pieces[3].texV);
            Add(atlas.FindPiece("turned") == turned && atlas.FindPiece("Turned") == null);
            Add(atlas.pageLoader == loader);
            return End();
        }

        // The loader sees each page once, right after its own lines, by its folder-joined
        // path, and gets every handle back on release; an atlas of two lists releases nothing.
        public static double[] Loading()
        {
            Begin();
            RecordingLoader loader = new RecordingLoader();
            loader.reader = new LineReader(kTwoPages);
            PageAtlas atlas = new PageAtlas(loader.reader, "art", loader);
            atlas.ReleasePages();
            Add(string.Join("|", loader.calls) == "load art/one.png after repeat: x|load art/two.png after here: xy|" +
                                                      "unload handle of one.png|unload handle of two.png");
            RecordingLoader bare = new RecordingLoader();
            Read(kTwoPages, "", bare);
            Add(bare.calls[0] == "load one.png" && bare.loaded[0].pageHandle as string == "handle of one.png");
            List<AtlasPageInfo> pages = new List<AtlasPageInfo>();
            List<AtlasPieceInfo> pieces = new List<AtlasPieceInfo>();
            PageAtlas lists = new PageAtlas(pages, pieces);
            lists.ReleasePages();
            Add(lists.pages == pages && lists.pieces == pieces && lists.pageLoader == null);
            return End();
        }

        // Tuples, repeat words, flips, and the blank line after a repeat line.
        public static double[] Fields()
        {
            Begin();
            string[] tuple = new string[4];
            tuple[3] = "old";
            Add(PageAtlas.ReadFieldTuple(new StringReader("k: a, b, c, d, e"), tuple, "r"));
            Add(tuple[0] == "a" && tuple[1] == "b" && tuple[2] == "c" && tuple[3] == "d, e");
            Add(PageAtlas.ReadFieldTuple(new StringReader("k:  p ,q "), tuple, "r"));
            Add(tuple[0] == "p" && tuple[1] == "q" && tuple[2] == "c" && tuple[3] == "d, e");
            Add(PageAtlas.ReadFieldValue(new StringReader("key: a: b "), "r") == "a: b");

            string[] repeats = {"x", "y", "xy", "none", "X"};
            foreach (string repeat in repeats)
            {
                PageAtlas atlas = Read("p\nsize: 4, 4\nformat: Rgb8\nfilter: Linear, Linear\nrepeat: " + repeat + "\n", "",
                                       new RecordingLoader());
                Add((int)atlas.pages[0].wrapU, (int)atlas.pages[0].wrapV);
            }

            PageAtlas blank = Read("p\nsize: 4, 4\nformat: Rgb8\nfilter: Linear, Linear\nrepeat: none\n  \n" +
                                       "q\nformat: Rgb8\nfilter: Linear, Linear\nrepeat: none\n",
                                   "", new RecordingLoader());
            Add(blank.pages.Count == 2 && blank.pages[1].imageName == "q" && blank.pieces.Count == 0);

            PageAtlas flipped = Read(kTwoPages, "", new RecordingLoader());
            flipped.FlipPiecesVertically();
            Add(flipped.pieces[0].texV, flipped.pieces[0].texV2, flipped.pieces[3].texV, flipped.pieces[3].texV2);
            flipped.FlipPiecesVertically();
            Add(flipped.pieces[0].texV, flipped.pieces[0].texV2, flipped.pieces[3].texV, flipped.pieces[3].texV2);
            return End();
        }

        // Each bad text raises its own error and keeps what it read before.
        public static double[] Errors()
        {
            Begin();
            Add(RaisesNull(() => Read("p\n", "", null), "loader"));
            Add(RaisesNull(() => new PageAtlas("missing.atlas", null), "loader"));
            Add(RaisesWith<RigException>(() => Read("p\nsize 4, 4\n", "", new RecordingLoader()),
                                         RigMessages.AtlasLineWithoutColon + "size 4, 4"));
            Add(RaisesWith<RigException>(() => Read("p\nsize: 4, 4\nformat: Rgb8\n", "", new RecordingLoader()),
                                         RigMessages.AtlasRecordCutOff + "p"));
            RecordingLoader kept = new RecordingLoader();
            string cutPiece = "p\nsize: 4, 4\nformat: Rgb8\nfilter: Linear, Linear\nrepeat: none\npiece\n  rotate: true\n";
            Add(RaisesWith<RigException>(() => Read(cutPiece, "", kept), RigMessages.AtlasRecordCutOff + "piece"));
            Add(kept.loaded.Count);
            Add(RaisesWith<ArgumentException>(() => Read("p\nformat: rgba8\n", "", new RecordingLoader()),
                                              RigMessages.AtlasWordUnknown + "rgba8\nParameter name: word"));
            Add(Raises<ArgumentException>(() => Read("p\nformat: 7\n", "", new RecordingLoader())));
            Add(RaisesWith<RigException>(() => Read(cutPiece.Replace("true", "yes"), "", new RecordingLoader()),
                                            RigMessages.AtlasWordUnknown + "yes"));
            Add(RaisesWith<RigException>(() => Read("p\nsize: 4.5, 4\n", "", new RecordingLoader()),
                                         RigMessages.AtlasNumberBad + "4.5" + RigMessages.AtlasInRecord + "p"));
            Add(RaisesWith<RigException>(() => Read("p\nsize: 0x4, 4\n", "", new RecordingLoader()),
                                         RigMessages.AtlasNumberBad + "0x4" + RigMessages.AtlasInRecord + "p"));
            // One value where two stand: the second slot still holds the filter line's.
            Add(RaisesWith<RigException>(() => Read(cutPiece + "  xy: 1\n", "", new RecordingLoader()),
                                         RigMessages.AtlasNumberBad + "Linear" + RigMessages.AtlasInRecord + "piece"));
            Add(RaisesWith<ArgumentException>(() => Read("p\nformat: Rgb8\nfilter: Linear\n", "", new RecordingLoader()),
                                              RigMessages.AtlasWordUnknown + "nothing\nParameter name: word"));
            Add(RaisesWith<RigException>(() => Read("../p\nformat: Rgb8\nfilter: Linear, Linear\nrepeat: none\n", "art",
                                                    new RecordingLoader()),
                                         RigMessages.AtlasPageOutsideFolder + "../p"));
            Add(RaisesWith<RigException>(() => Read("/etc/p\nformat: Rgb8\nfilter: Linear, Linear\nrepeat: none\n", "",
                                                    new RecordingLoader()),
                                         RigMessages.AtlasPageOutsideFolder + "/etc/p"));
            return End();
        }

        // By path: UTF-8 with a byte-order mark, the file's folder for the pages, a failed
        // read wrapped with the path and a failed open as it is.
        public static double[] Files()
        {
            Begin();
            string folder = Path.Combine(Path.GetTempPath(), "rig-atlas-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            try
            {
                string good = Path.Combine(folder, "good.atlas");
                File.WriteAllText(good, "p\u00e9.png\nformat: Rgb8\nfilter: Linear, Linear\nrepeat: none\n",
                                  new System.Text.UTF8Encoding(true));
                RecordingLoader loader = new RecordingLoader();
                PageAtlas atlas = new PageAtlas(good, loader);
                Add(atlas.pages.Count == 1 && atlas.pages[0].imageName == "p\u00e9.png" &&
                    loader.calls[0] == "load " + Path.Combine(folder, "p\u00e9.png"));
                string bad = Path.Combine(folder, "bad.atlas");
                File.WriteAllText(bad, "p\nsize 1\n");
                RigException wrapped = Raised<RigException>(() => new PageAtlas(bad, new RecordingLoader()));
                Add(wrapped != null && wrapped.Message == RigMessages.AtlasFileUnreadable + bad &&
                    wrapped.InnerException is RigException &&
                    wrapped.InnerException.Message == RigMessages.AtlasLineWithoutColon + "size 1");
                Add(Raises<FileNotFoundException>(
                    () => new PageAtlas(Path.Combine(folder, "absent.atlas"), new RecordingLoader())));
            }
            finally
            {
                Directory.Delete(folder, true);
            }
            return End();
        }

        // The factory copies a piece into the attachment whose path names it.
        public static double[] Factory()
        {
            Begin();
            PageAtlas atlas = Read(kTwoPages, "", new RecordingLoader());
            AtlasAttachmentFactory factory = new AtlasAttachmentFactory(atlas);
            AtlasPieceInfo turned = atlas.FindPiece("turned");
            QuadAttachment quad = factory.NewQuadAttachment(null, "q", "turned");
            QuadAttachment direct = new QuadAttachment("d");
            direct.SetCornerUVs(turned.texU, turned.texV, turned.texU2, turned.texV2, true);
            bool sameCorners = true;
            for (int i = 0; i < 8; i++)
                sameCorners &= quad.cornerUVs[i] == direct.cornerUVs[i];
            Add(sameCorners && quad.name == "q");
            Add(quad.pieceWidth, quad.pieceHeight, quad.pieceSourceWidth, quad.pieceSourceHeight, quad.pieceOffsetX,
                quad.pieceOffsetY);
            MeshedAttachment mesh = factory.NewMeshedAttachment(null, "m", "turned");
            Add(mesh.pieceRotated);
            Add(mesh.pieceU, mesh.pieceV, mesh.pieceU2, mesh.pieceV2);
            Add(mesh.pieceWidth, mesh.pieceHeight, mesh.pieceSourceWidth, mesh.pieceSourceHeight, mesh.pieceOffsetX,
                mesh.pieceOffsetY);
            WeightedMeshAttachment weighted = factory.NewWeightedMeshAttachment(null, "w", "upright");
            Add(weighted.pieceRotated);
            Add(weighted.pieceU2, weighted.pieceWidth);
            Add(quad.drawHandle == turned && mesh.drawHandle == turned && weighted.drawHandle == atlas.FindPiece("upright"));

            Add(RaisesWith<RigException>(() => factory.NewQuadAttachment(null, "q", "gone"),
                                         RigMessages.PieceNotFound + "gone" + RigMessages.PieceNotFoundForQuad + "q" +
                                             RigMessages.PieceNotFoundEnd));
            Add(RaisesWith<RigException>(() => factory.NewMeshedAttachment(null, "q", "gone"),
                                         RigMessages.PieceNotFound + "gone" + RigMessages.PieceNotFoundForMesh + "q" +
                                             RigMessages.PieceNotFoundEnd));
            Add(RaisesWith<RigException>(() => factory.NewWeightedMeshAttachment(null, "q", "gone"),
                                         RigMessages.PieceNotFound + "gone" + RigMessages.PieceNotFoundForWeightedMesh +
                                             "q" + RigMessages.PieceNotFoundEnd));
            AtlasAttachmentFactory empty =
                new AtlasAttachmentFactory(new PageAtlas(new List<AtlasPageInfo>(), new List<AtlasPieceInfo>()));
            HitPolygonAttachment hit = empty.NewHitPolygonAttachment(null, "hit");
            Add(hit != null && hit.name == "hit");
            Add(RaisesNull(() => new AtlasAttachmentFactory(null), "atlas"));
            Add(RaisesNull(() => factory.NewQuadAttachment(null, null, "turned"), "name"));
            return End();
        }
    }
}
