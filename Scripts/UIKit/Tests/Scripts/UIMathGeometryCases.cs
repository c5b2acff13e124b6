using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // UIMath's geometric half in the order of the driver's tables.
    public static class UIMathGeometryCases
    {
        public static double[] Rectangles()
        {
            Begin();
            for (int pivot = -1; pivot <= 9; ++pivot)
                Add(UIMath.PivotToOffset((UIPivot)pivot));
            Add((int)UIMath.OffsetToPivot(new Vector2(0.5f, 0.5f)));
            Add((int)UIMath.OffsetToPivot(new Vector2(0.3f, 1)));
            Add((int)UIMath.OffsetToPivot(new Vector2(1, 0.0001f)));
            Add((int)UIMath.OffsetToPivot(new Vector2(0, 0)));
            Add((int)UIMath.OffsetToPivot(new Vector2(1, 1)));

            Rect uv = UIMath.PixelRectToUV(new Rect(0, 0, 32, 16), 128, 64);
            Add(uv);
            Add(UIMath.PixelRectToUV(new Rect(0, 0, 32, 16), 0, 64));
            Add(UIMath.UVRectToPixels(uv, 128, 64, false));
            Add(UIMath.UVRectToPixels(new Rect(0.5f / 128, 0, 1.5f / 128 - 0.5f / 128, 1), 128, 64, true));
            Add(UIMath.SnapUVRectToTexels(new Rect(1.4f / 128, 0.5f, 30.2f / 128, 0.25f), 128, 64));

            Add(UIMath.GetConstrainOffset(new Vector2(-100, 20), new Vector2(0, 30), new Vector2(10, 10),
                                          new Vector2(60, 60)));
            Add(UIMath.GetConstrainOffset(new Vector2(50, 0), new Vector2(150, 100), new Vector2(10, 10),
                                          new Vector2(60, 60)));
            Add(UIMath.GetConstrainOffset(new Vector2(20, 20), new Vector2(30, 30), new Vector2(10, 10),
                                          new Vector2(60, 60)));

            Vector2[] square = { new Vector2(0, 0), new Vector2(0, 10), new Vector2(10, 10), new Vector2(10, 0) };
            Add(UIMath.DistanceToQuad(square, new Vector2(5, 5)));
            Add(UIMath.DistanceToQuad(square, new Vector2(15, 5)));
            Add(UIMath.DistanceToQuad(square, new Vector2(13, 14)));
            Vector2[] point = { new Vector2(1, 1), new Vector2(1, 1), new Vector2(1, 1), new Vector2(1, 1) };
            Add(UIMath.DistanceToQuad(point, new Vector2(4, 5)));
            return End();
        }

        // Content at the origin holds: a widget of 100 x 50; a disabled one at (500, 0); an
        // inactive child at (0, 300) with a 20 x 20 widget and a disabled 2000 x 2000 one; a
        // clipping panel at (0, -200) whose 40 x 20 clip region holds a 400 x 400 widget; a
        // disabled panel at (300, 300) with a widget and a clipping panel of 2000 x 2000 (left
        // out with it); a panel that does not clip at (-300, 0) with a 10 x 10 widget.
        public static double[] WidgetBounds()
        {
            GameObject content = KitScene.Object("Content", null, 0, 0);
            KitScene.Widget("Shown", content, 0, 0, 100, 50);
            UIWidget disabled = KitScene.Widget("Disabled", content, 500, 0, 10, 10);
            disabled.enabled = false;
            GameObject hidden = KitScene.Object("Hidden", content, 0, 300);
            KitScene.Widget("HiddenWidget", hidden, 0, 0, 20, 20);
            KitScene.Widget("HiddenDisabled", hidden, 0, 0, 2000, 2000).enabled = false;
            hidden.SetActive(false);
            UIPanel clipper = KitScene.Panel("Clipper", content, 0, -200);
            clipper.clipping = PanelClipMode.SoftClip;
            clipper.clipRegion = new Vector4(0, 0, 40, 20);
            KitScene.Widget("Clipped", clipper.gameObject, 0, 0, 400, 400);
            UIPanel off = KitScene.Panel("Off", content, 300, 300);
            off.enabled = false;
            KitScene.Widget("UnderOff", off.gameObject, 0, 0, 10, 10);
            UIPanel offClipper = KitScene.Panel("OffClipper", off.gameObject, 0, 0);
            offClipper.clipping = PanelClipMode.SoftClip;
            offClipper.clipRegion = new Vector4(0, 0, 2000, 2000);
            UIPanel plain = KitScene.Panel("Plain", content, -300, 0);
            KitScene.Widget("UnderPlain", plain.gameObject, 0, 0, 10, 10);
            GameObject empty = KitScene.Object("Empty", null, 7, 8);

            Begin();
            Add(UIMath.GetWidgetBounds(content.transform));
            Add(UIMath.GetWidgetBoundsEx(content.transform, true));
            Add(UIMath.GetWidgetBounds(clipper.transform));
            Add(UIMath.GetWidgetBoundsRelative(clipper.transform, content.transform));
            Add(UIMath.GetWidgetBounds(empty.transform));
            Add(UIMath.GetWidgetBounds(disabled.transform));
            Add(UIMath.GetWidgetBounds(null));
            Add(UIMath.GetWorldWidgetBounds(content.transform));
            Add(UIMath.GetWorldWidgetBounds(disabled.transform));
            Add(UIMath.GetWorldWidgetBounds(empty.transform));
            Add(UIMath.GetWorldWidgetBounds(null));
            return End();
        }

        // A widget on layer 5, which no camera renders.
        public static double[] PlacementWithoutCamera()
        {
            GameObject go = KitScene.Object("Unseen", null, 3, 4);
            go.layer = 5;
            GameObject target = KitScene.Object("Target", null, 9, 9);
            Begin();
            Add(UIMath.ScreenToLocalPixels(new Vector2(12, 34), go.transform));
            UIMath.PlaceOverTarget(go.transform, target.transform);
            UIMath.PlaceOverWorldPointAuto(go.transform, new Vector3(1, 2, 3), null);
            Add(go.transform.localPosition);
            return End();
        }
    }
}
