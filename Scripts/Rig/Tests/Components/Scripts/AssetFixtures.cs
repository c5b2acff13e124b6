using System;
using Rig;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class AssetFixtures
    {
        const string kSkeleton = "{'bones':[{'name':'root'}],'slots':[{'name':'body','bone':'root','show':'p'}]," +
                                 "'sets':{'base':{'body':{'p':{'width':2,'height':2}}}}," +
                                 "'motions':{'a':{},'b':{},'c':{}}}";

        static RigSkeletonAsset MakeAsset()
        {
            string atlas = RigScene.Page("page.png", "size: 4, 4\n", RigScene.Piece("p", 0));
            return RigScene.Skeleton(RigScene.Atlas(atlas, RigScene.PageMaterial("page")), kSkeleton);
        }

        // Level, whether the context is the given object, and whether the text is expected.
        static void AddLog(int index, LogContextOf context, string text)
        {
            Add(Native.LogLevel(index));
            Add(Native.LogContext(index) == (context.target == null ? 0 : context.target.GetInstanceID()));
            Add(Native.LogText(index) == text);
        }

        struct LogContextOf
        {
            public VexelEngine.Object target;
            public LogContextOf(VexelEngine.Object target) { this.target = target; }
        }

        public static double[] Caches()
        {
            Begin();
            Native.ClearLog();
            RigSkeletonAsset asset = MakeAsset();
            SkelSetup first = asset.GetSetupData(false);
            CrossfadeTable firstTable = asset.crossfadeCache;
            Add(first != null);
            Add(ReferenceEquals(first, asset.GetSetupData(false)) && ReferenceEquals(firstTable, asset.crossfadeCache));
            asset.ForgetCaches();
            Add(asset.setupCache == null && asset.crossfadeCache == null);
            SkelSetup second = asset.GetSetupData(false);
            Add(second != null && !ReferenceEquals(first, second) && !ReferenceEquals(firstTable, asset.crossfadeCache));
            // The table comes with the setup data when it is asked for first.
            asset.ForgetCaches();
            Add(asset.GetCrossfadeTable() != null && asset.setupCache != null);
            Add(Native.LogCount());
            return End();
        }

        public static double[] CrossfadeRows()
        {
            Begin();
            Native.ClearLog();
            RigSkeletonAsset fallback = MakeAsset();
            fallback.fallbackMix = 0.2f;
            SkelSetup setup = fallback.GetSetupData(false);
            CrossfadeTable table = fallback.crossfadeCache;
            Add(table.FadeFor(setup.AnimationNamed("a"), setup.AnimationNamed("b")));
            Add(table.FadeFor(setup.AnimationNamed("c"), setup.AnimationNamed("a")));

            // Rows: set; empty target, skipped; unknown name, logged and skipped; set after it;
            // a row past the end of the targets and durations, logged and skipped.
            RigSkeletonAsset rows = MakeAsset();
            rows.mixFrom = new[] { "a", "a", "a", "b", "c" };
            rows.mixTo = new[] { "b", "", "zzz", "c" };
            rows.mixDurations = new[] { 0.3f, 0.4f, 0.5f, 0.6f };
            setup = rows.GetSetupData(false);
            table = rows.crossfadeCache;
            Add(setup != null);
            Add(table.FadeFor(setup.AnimationNamed("a"), setup.AnimationNamed("b")));
            Add(table.FadeFor(setup.AnimationNamed("a"), setup.AnimationNamed("c")));
            Add(table.FadeFor(setup.AnimationNamed("b"), setup.AnimationNamed("c")));
            Add(Native.LogCount());
            AddLog(0, new LogContextOf(rows), RigMessages.AnimationNotFound + "zzz");
            AddLog(1, new LogContextOf(null), RigMessages.CrossfadeRowOutOfRange + 4);
            return End();
        }

        public static double[] Pages()
        {
            Begin();
            Native.ClearLog();
            Material plain = RigScene.PageMaterial("plain");
            Material hero = RigScene.PageMaterial("hero", 16, 8);
            string text = RigScene.Page("dir/hero.png", "", RigScene.Piece("h", 0)) + "\n" +
                          RigScene.Page("plain.png", "size: 64, 32\n", RigScene.Piece("q", 0));
            RigAtlasAsset atlas = RigScene.Atlas(text, plain, hero);
            PageAtlas pages = atlas.ObtainAtlas();
            Add(ReferenceEquals(pages.pages[0].pageHandle, hero));
            Add(pages.pages[0].pageWidth, pages.pages[0].pageHeight);
            Add(ReferenceEquals(pages.pages[1].pageHandle, plain));
            Add(pages.pages[1].pageWidth, pages.pages[1].pageHeight);
            Add(ReferenceEquals(pages, atlas.ObtainAtlas()));
            Add(Native.LogCount());

            // A material without main texture met first: F, and that page gets no handle; the
            // page nothing matches: G and H.
            Native.ClearLog();
            Material bare = RigScene.PageMaterial(null);
            RigAtlasAsset broken = RigScene.Atlas(RigScene.Page("hero.png", "size: 4, 4\n", RigScene.Piece("h", 0)),
                                                  bare, hero);
            Add(broken.ObtainAtlas().pages[0].pageHandle == null);
            RigAtlasAsset unmatched = RigScene.Atlas(RigScene.Page("none.png", "size: 4, 4\n", RigScene.Piece("h", 0)),
                                                     hero);
            Add(unmatched.ObtainAtlas().pages[0].pageHandle == null);
            Add(Native.LogCount());
            AddLog(0, new LogContextOf(bare), RigMessages.PageMaterialWithoutTexture + bare.name);
            AddLog(1, new LogContextOf(unmatched),
                   RigMessages.PageMaterialNotFound + "none" + RigMessages.PageMaterialNotFoundInAsset + "atlas");
            return End();
        }

        public static double[] Errors()
        {
            Begin();
            Native.ClearLog();
            RigAtlasAsset noText = RigScene.Atlas(null, RigScene.PageMaterial("page"));
            Add(noText.ObtainAtlas() == null);
            RigAtlasAsset noMaterials = RigScene.Atlas(RigScene.Page("page.png", "", RigScene.Piece("p", 0)));
            Add(noMaterials.ObtainAtlas() == null);

            // C and D drop both caches even after a successful load.
            RigSkeletonAsset noAtlas = MakeAsset();
            Add(noAtlas.GetSetupData(false) != null);
            noAtlas.atlasAsset = null;
            Add(noAtlas.GetSetupData(false) == null && noAtlas.setupCache == null && noAtlas.crossfadeCache == null);
            RigSkeletonAsset noSkeleton = MakeAsset();
            Add(noSkeleton.GetSetupData(false) != null);
            noSkeleton.skeletonText = null;
            Add(noSkeleton.GetSetupData(false) == null && noSkeleton.setupCache == null);
            // Quiet: nothing logged.
            Add(noSkeleton.GetSetupData(true) == null);

            Add(Native.LogCount());
            AddLog(0, new LogContextOf(noText), RigMessages.AtlasTextMissing + "atlas");
            AddLog(1, new LogContextOf(noMaterials), RigMessages.AtlasMaterialsMissing + "atlas");
            AddLog(2, new LogContextOf(noAtlas), RigMessages.SkeletonAtlasMissing + "skeleton");
            AddLog(3, new LogContextOf(noSkeleton), RigMessages.SkeletonTextMissing + "skeleton");
            return End();
        }

        public static double[] BrokenSkeletonText()
        {
            Begin();
            Native.ClearLog();
            RigSkeletonAsset asset = MakeAsset();
            asset.skeletonText = Native.NewTextAsset("bad", "{\"bones\":[{\"name\":\"a\",\"parent\":\"nobody\"}]}");
            Add(asset.GetSetupData(false) == null);
            Add(asset.GetSetupData(true) == null);
            Add(Native.LogCount());
            string text = Native.LogText(0);
            string head = RigMessages.SkeletonTextFailed + "skeleton" + RigMessages.ErrorPartSeparator;
            Add(Native.LogLevel(0));
            Add(Native.LogContext(0) == asset.GetInstanceID());
            Add(text.StartsWith(head, StringComparison.Ordinal));
            // Message, separator, then the stack trace, which names the loader.
            string rest = text.Substring(Math.Min(head.Length, text.Length));
            int separator = rest.IndexOf(RigMessages.ErrorPartSeparator, StringComparison.Ordinal);
            Add(separator > 0);
            Add(separator > 0 && rest.Substring(separator).Contains("SkeletonFileLoader"));
            return End();
        }
    }
}
