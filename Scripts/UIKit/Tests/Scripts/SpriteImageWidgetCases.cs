using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    public static class SpriteImageWidgetCases
    {
        // An untrimmed engine sprite over a real texture: its rect and texture rect
        // are the same, so only the odd-size rule makes a padding.
        static Sprite EngineSprite(int width, int height)
        {
            return Sprite.Create(new Texture2D(64, 64), new Rect(0, 0, width, height), new Vector2(0.5f, 0.5f),
                                 100f, 0, SpriteMeshType.FullRect);
        }

        static UISpriteImageWidget Widget(string name, Sprite sprite, int width, int height, bool fitAspect)
        {
            UISpriteImageWidget w = KitScene.Object(name, null, 0, 0).AddComponent<UISpriteImageWidget>();
            w.sprite = sprite;
            w.width = width;
            w.height = height;
            w.fitAspect = fitAspect;
            return w;
        }

        static void AddRounded(Vector4 v)
        {
            Add(System.Math.Round((double)v.x, 6), System.Math.Round((double)v.y, 6), System.Math.Round((double)v.z, 6),
                System.Math.Round((double)v.w, 6));
        }

        public static double[] Layout()
        {
            Begin();
            Sprite wide = EngineSprite(64, 32);
            UISpriteImageWidget square = Widget("Square", wide, 100, 100, true);
            square.Update();
            AddRounded(square.GetDrawArea());
            UISpriteImageWidget broad = Widget("Broad", wide, 300, 100, true);
            broad.Update();
            AddRounded(broad.GetDrawArea());

            // 33 x 20 on 66 x 40: the odd width takes one sprite pixel (two widget pixels) off
            // the right edge of the drawing area; the fitted aspect and the snapped size keep 33.
            Sprite odd = EngineSprite(33, 20);
            UISpriteImageWidget stretched = Widget("Odd", odd, 66, 40, false);
            Add(stretched.GetDrawingArea());
            UISpriteImageWidget fitted = Widget("OddFitted", odd, 66, 66, true);
            fitted.Update();
            AddRounded(fitted.GetDrawArea());
            stretched.SnapToPixels();
            Add(stretched.width);
            Add(stretched.height);
            return End();
        }

        // The same sprite again keeps the widget's batch; a widget without sprite or material
        // has no texture and fills nothing; fit aspect drops the border from the drawing area.
        public static double[] Sprites()
        {
            Begin();
            Sprite wide = EngineSprite(64, 32);
            UIPanel panel = KitScene.Panel("SpritePanel", null, 0, 0);
            UISpriteImageWidget shown = KitScene.Object("Shown", panel.gameObject, 0, 0).AddComponent<UISpriteImageWidget>();
            shown.sprite = wide;
            shown.shader = Native.NewShader();
            shown.width = 100;
            shown.height = 100;
            Frames.Step(0.02f);
            UIDrawBatch batch = shown.drawBatch;
            Add(batch != null);
            shown.SetSprite(wide);
            Add(shown.drawBatch == batch && shown.panel == panel);

            UISpriteImageWidget empty = Widget("Empty", null, 10, 10, false);
            Add(empty.GetMainTexture() == null);
            BetterList<Vector3> vertices = new BetterList<Vector3>();
            empty.FillGeometry(vertices, new BetterList<Vector2>(), new BetterList<Color32>());
            Add(vertices.count);

            UISpriteImageWidget bordered = Widget("Bordered", wide, 100, 100, false);
            bordered.drawMode = SpriteDrawMode.NineSlice;
            bordered.border = new Vector4(4, 4, 4, 4);
            bordered.drawArea = new Vector4(0.25f, 0.25f, 0.75f, 0.75f);
            Add(bordered.GetDrawingArea().x);
            bordered.fitAspect = true;
            Add(bordered.GetDrawingArea().x);
            Object.DestroyImmediate(panel.gameObject);
            return End();
        }
    }
}
