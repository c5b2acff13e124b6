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
    }
}
