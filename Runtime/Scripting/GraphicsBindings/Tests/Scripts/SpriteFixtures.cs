using System;
using System.Globalization;
using VexelEngine;
using VexelEngine.Sprites;

namespace BindingTests
{
    public static class Sprites
    {
        static string F(float value) { return value.ToString("0.###", CultureInfo.InvariantCulture); }
        static string Of(Rect r) { return F(r.x) + "," + F(r.y) + "," + F(r.width) + "," + F(r.height); }
        static string Of(Vector2 v) { return F(v.x) + "," + F(v.y); }
        static string Of(Vector4 v) { return F(v.x) + "," + F(v.y) + "," + F(v.z) + "," + F(v.w); }
        static string Of(Color c) { return F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a); }

        // A sprite over the texture's 8 x 4 corner, pivot at its centre; null stays null.
        public static Sprite Create(Texture2D texture)
        {
            return Sprite.Create(texture, new Rect(0, 0, 8, 4), new Vector2(0.5f, 0.5f));
        }

        // Each rectangle property and packing property, or what reading it raised.
        public static string Rectangles(Sprite sprite)
        {
            string rect = null, textureRect = null, offset = null, mode = null, rotation = null, texture = null;
            string rectOutcome = Outcomes.Of(() => rect = Of(sprite.rect));
            string textureRectOutcome = Outcomes.Of(() => textureRect = Of(sprite.textureRect));
            string offsetOutcome = Outcomes.Of(() => offset = Of(sprite.textureRectOffset));
            string modeOutcome = Outcomes.Of(() => mode = sprite.packingMode.ToString());
            string rotationOutcome = Outcomes.Of(() => rotation = sprite.packingRotation.ToString());
            string textureOutcome = Outcomes.Of(() => texture = sprite.texture == null ? "none" : sprite.texture.name);
            return (rect ?? rectOutcome) + "|" + (textureRect ?? textureRectOutcome) + "|" + (offset ?? offsetOutcome) +
                   "|" + (mode ?? modeOutcome) + "|" + (rotation ?? rotationOutcome) + "|" +
                   (texture ?? textureOutcome) + "|" + sprite.packed;
        }

        public static string Data(Sprite sprite)
        {
            return Of(DataUtility.GetOuterUV(sprite)) + "|" + Of(DataUtility.GetInnerUV(sprite)) + "|" +
                   Of(DataUtility.GetPadding(sprite)) + "|" + Of(DataUtility.GetMinSize(sprite)) + "|" +
                   Of(sprite.border);
        }

        // The sprite set, read back, cleared and read back; then a tint set and read back.
        public static string Renderer(SpriteRenderer renderer, Sprite sprite)
        {
            renderer.sprite = sprite;
            string set = renderer.sprite == sprite ? "same" : "other";
            renderer.sprite = null;
            string cleared = renderer.sprite == null ? "null" : "kept";
            renderer.sprite = sprite;
            renderer.color = new Color(1, 0, 0.5f, 0.25f);
            return set + "|" + cleared + "|" + Of(renderer.color);
        }

        public static string Raised(SpriteRenderer renderer, Sprite sprite)
        {
            return Outcomes.Of(() => DataUtility.GetOuterUV(null)) + "|" +
                   Outcomes.Of(() => { Rect r = sprite.rect; }) + "|" +
                   Outcomes.Of(() => { Color c = renderer.color; });
        }
    }
}
