using System.Collections.Generic;
using VexelEngine;

namespace GameDataTests
{
    // The interface as the game starts it: which screens are up, whether the opening screen
    // lies over all of them; and the label font's glyphs as a label of the
    // opening screen draws them, read back from the atlas texture.
    public static class StartScreenCases
    {
        static InterfaceDirector director;

        static string Flag(bool value)
        {
            return value ? "yes" : "no";
        }

        public static string[] Start()
        {
            director = InterfaceDirector.GetInstance();
            return new string[0];
        }

        static bool Under(Transform t, Transform root)
        {
            for (; t != null; t = t.parent)
                if (t == root)
                    return true;
            return false;
        }

        // The screens whose own flag is up; the opening screen (the backdrop) and the cover;
        // whether every shown widget of the opening screen is drawn over every other shown
        // widget but the cover's.
        public static string[] Shown()
        {
            var texts = new List<string>();
            var up = new List<string>();
            foreach (Component screen in new Component[] {director.battleHud, director.skillBar, director.statusPanel,
                                                          director.menuPanelA, director.optionsPanel,
                                                          director.menuPanelB, director.stagePanel})
                if (screen != null && screen.gameObject.activeSelf)
                    up.Add(screen.GetType().Name);
            texts.Add(string.Join(" ", up.ToArray()));

            UIRectBase backdrop = director.backdrop;
            bool opening = backdrop != null && backdrop.GetComponent<OpeningScreenPanel>() != null;
            texts.Add("opening " + Flag(opening && backdrop.gameObject.activeInHierarchy));
            texts.Add("cover " + Flag(director.IsCoverActive()));
            if (!opening)
                return texts.ToArray();

            Transform openingRoot = backdrop.transform;
            Transform cover = director.screenCover != null ? director.screenCover.transform : null;
            int lowestOpening = int.MaxValue;
            int highestOther = int.MinValue;
            string highestName = "";
            foreach (UIWidget widget in director.uiRoot.GetComponentsInChildren<UIWidget>())
            {
                if (Under(widget.transform, openingRoot))
                    lowestOpening = Mathf.Min(lowestOpening, widget.depth);
                else if (widget.transform != cover && widget.depth > highestOther)
                {
                    highestOther = widget.depth;
                    highestName = widget.name;
                }
            }
            // Depths order the widgets of one panel: the screens draw in the root's, but for the
            // two pop-ups that open over a battle, in panels of their own, and the cover in one
            // above all.
            string panels = "";
            foreach (UIPanel panel in director.uiRoot.GetComponentsInChildren<UIPanel>(true))
                panels += (panels.Length == 0 ? "" : ", ") + panel.name + " " + panel.depth;
            texts.Add("panels " + panels);
            texts.Add(lowestOpening > highestOther ? "over yes"
                                                   : "over no: " + highestName + " " + highestOther + " against " +
                                                         lowestOpening);

            return texts.ToArray();
        }

        // Where a widget comes in the drawing: its panel's depth first, then its own.
        static long DrawOrder(UIWidget widget)
        {
            UIPanel panel = UITools.FindComponentUpwards<UIPanel>(widget.gameObject);
            return ((long)(panel != null ? panel.depth : 0) << 32) + widget.depth;
        }

        static void DepthRange(Component screen, out long low, out long high)
        {
            low = long.MaxValue;
            high = long.MinValue;
            foreach (UIWidget widget in screen.GetComponentsInChildren<UIWidget>(true))
            {
                low = System.Math.Min(low, DrawOrder(widget));
                high = System.Math.Max(high, DrawOrder(widget));
            }
        }

        // Per pair of screens that can be open one over the other: whether every widget of the
        // lower is drawn under every widget of the upper (by panel, then by depth).
        public static string[] Stacking()
        {
            var texts = new List<string>();
            Component[,] pairs = {{director.statusPanel, director.menuPanelB}, {director.battleHud, director.menuPanelA},
                                  {director.skillBar, director.optionsPanel}, {director.menuPanelA, director.stagePanel},
                                  {director.menuPanelB, director.stagePanel}, {director.optionsPanel, director.stagePanel},
                                  {director.statusPanel, director.optionsPanel}};
            for (int i = 0; i < pairs.GetLength(0); ++i)
            {
                long lowA, highA, lowB, highB;
                DepthRange(pairs[i, 0], out lowA, out highA);
                DepthRange(pairs[i, 1], out lowB, out highB);
                texts.Add(pairs[i, 0].GetType().Name + " under " + pairs[i, 1].GetType().Name + " " +
                          (highA < lowB ? "yes" : "no: " + highA + " against " + lowB));
            }
            return texts.ToArray();
        }

        // One line per glyph quad of the opening screen's prompt: "ok" when the quad's texture
        // rectangle has the glyph's size and holds only the glyph's white texels, with ink.
        public static string[] Glyphs()
        {
            var texts = new List<string>();
            UITextLabel label = director.backdrop.GetComponentInChildren<UITextLabel>();
            UIBitmapFont font = label.font;
            Texture2D atlas = font.atlas.GetTexture() as Texture2D;
            if (atlas == null)
                return new[] {"no atlas texture"};
            var vertices = new BetterList<Vector3>();
            var uvs = new BetterList<Vector2>();
            var colours = new BetterList<Color32>();
            label.FillGeometry(vertices, uvs, colours);
            string printed = label.text.Replace(" ", "");
            texts.Add(label.text + ": " + uvs.count / 4 + " quads for " + printed.Length + " letters");
            for (int q = 0; q < uvs.count / 4 && q < printed.Length; ++q)
            {
                float uMin = 1f, uMax = 0f, vMin = 1f, vMax = 0f;
                for (int k = 0; k < 4; ++k)
                {
                    Vector2 uv = uvs.items[q * 4 + k];
                    uMin = Mathf.Min(uMin, uv.x);
                    uMax = Mathf.Max(uMax, uv.x);
                    vMin = Mathf.Min(vMin, uv.y);
                    vMax = Mathf.Max(vMax, uv.y);
                }
                // Texture rows count from the bottom, as the uvs do.
                int x0 = Mathf.RoundToInt(uMin * atlas.width), x1 = Mathf.RoundToInt(uMax * atlas.width);
                int y0 = Mathf.RoundToInt(vMin * atlas.height), y1 = Mathf.RoundToInt(vMax * atlas.height);
                BMGlyph glyph = font.fontData.GetGlyph(printed[q]);
                bool sized = glyph != null && x1 - x0 == glyph.width && y1 - y0 == glyph.height;
                int foreign = 0;
                float ink = 0f;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                    {
                        Color p = atlas.GetPixel(x, y);
                        if (p.a > 0f && (p.r < 0.99f || p.g < 0.99f || p.b < 0.99f))
                            ++foreign;
                        ink = Mathf.Max(ink, p.a);
                    }
                bool ok = sized && foreign == 0 && ink > 0.5f;
                texts.Add(printed[q] + (ok ? " ok"
                                           : " " + (x1 - x0) + "x" + (y1 - y0) + " of " +
                                                 (glyph == null ? "none" : glyph.width + "x" + glyph.height) +
                                                 ", foreign " + foreign + ", ink " + ink.ToString("0.00")));
            }
            return texts.ToArray();
        }
    }
}
