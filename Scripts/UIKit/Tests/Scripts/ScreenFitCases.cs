using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    public static class ScreenFitCases
    {
        static void AddRounded(float value)
        {
            Add(System.Math.Round((double)value, 4));
        }

        static void AddRounded(Vector2 v)
        {
            AddRounded(v.x);
            AddRounded(v.y);
        }

        // A UI root that keeps an active height of 720 on landscape screens.
        static UIScreenRoot Root()
        {
            UIScreenRoot root = KitScene.Object("Root", null, 0, 0).AddComponent<UIScreenRoot>();
            root.scalingStyle = 1;
            root.manualWidth = 1280;
            root.manualHeight = 720;
            root.fitHeight = true;
            root.fitWidth = false;
            return root;
        }

        static void AddRounded(Rect r)
        {
            AddRounded(r.x);
            AddRounded(r.y);
            AddRounded(r.width);
            AddRounded(r.height);
        }

        public static double[] Anchors()
        {
            Begin();
            // Centre of a 960 x 640 screen through an orthographic camera; placed once.
            Native.SetScreenSize(960, 640);
            Camera cam = KitScene.Camera("Camera", 1);
            cam.orthographicSize = 320;
            UIScreenAnchor centre = KitScene.Object("Centre", null, 5, 5).AddComponent<UIScreenAnchor>();
            centre.uiCamera = cam;
            Frames.Step(0.02f);
            AddRounded((Vector2)cam.WorldToScreenPoint(centre.transform.position));
            Add(centre.enabled);
            // A screen size change places it again, once.
            Native.SetScreenSize(480, 320);
            centre.transform.position = new Vector3(50, 50, 0);
            centre.HandleScreenResize();
            AddRounded((Vector2)cam.WorldToScreenPoint(centre.transform.position));
            Add(centre.enabled);
            Frames.Step(0.02f);
            centre.transform.position = new Vector3(50, 50, 0);
            Frames.Step(0.02f);
            AddRounded(centre.transform.position.x);

            // Top right of an unclipped panel under a root of active height 720 on 1136 x 640.
            Native.SetScreenSize(1136, 640);
            UIScreenRoot root = Root();
            UIPanel panel = KitScene.Panel("Panel", root.gameObject, 0, 0);
            UIScreenAnchor corner = KitScene.Object("Corner", panel.gameObject, 0, 0).AddComponent<UIScreenAnchor>();
            corner.container = panel.gameObject;
            corner.side = 4;
            corner.pixelOffset = new Vector2(-10, -10);
            Frames.Step(0.02f);
            Rect work = corner.GetWorkRect();
            AddRounded(new Vector2(work.xMax, work.yMax));
            AddRounded((Vector2)panel.transform.InverseTransformPoint(corner.transform.position));
            Object.DestroyImmediate(root.gameObject);
            Object.DestroyImmediate(cam.gameObject);
            return End();
        }

        public static double[] Stretches()
        {
            Begin();
            // Style 3, half the width, through a camera under a root adjusting by 720 / 640.
            Native.SetScreenSize(960, 640);
            Camera cam = KitScene.Camera("Camera", 1);
            UIScreenRoot root = Root();
            UIWidget half = KitScene.Widget("Half", root.gameObject, 0, 0, 10, 10);
            UIStretchToScreen stretch = half.gameObject.AddComponent<UIStretchToScreen>();
            stretch.uiCamera = cam;
            stretch.style = 3;
            stretch.relativeSize = new Vector2(0.5f, 1f);
            Frames.Step(0.02f);
            Add(half.width);
            Add(half.height);
            Object.DestroyImmediate(root.gameObject);

            // Styles 5 (cover) and 6 (fit inside) keep 16 x 9 on a 1024 x 768 rectangle.
            Native.SetScreenSize(1024, 768);
            for (int style = 5; style <= 6; ++style)
            {
                UIWidget w = KitScene.Widget("Ratio", null, 0, 0, 10, 10);
                UIStretchToScreen s = w.gameObject.AddComponent<UIStretchToScreen>();
                s.uiCamera = cam;
                s.style = style;
                s.designedSize = new Vector2(16, 9);
                Frames.Step(0.02f);
                Add(w.width);
                Add(w.height);
                Object.DestroyImmediate(w.gameObject);
            }
            Object.DestroyImmediate(cam.gameObject);
            return End();
        }

        static int ResizeListeners()
        {
            return UICamera.onScreenResize == null ? 0 : UICamera.onScreenResize.GetInvocationList().Length;
        }

        static Animation PlayingClip(GameObject go)
        {
            Animation animation = go.AddComponent<Animation>();
            Native.AddClipState(animation, "slide", 1f, 1f);
            animation.Play("slide");
            return animation;
        }

        public static double[] Listeners()
        {
            Begin();
            Native.SetScreenSize(960, 640);
            Camera cam = KitScene.Camera("Camera", 1);
            cam.orthographicSize = 320;
            UICamera events = cam.gameObject.AddComponent<UICamera>();
            events.eventType = 2;
            Frames.Step(0.02f);

            // Anchor and stretch join the event camera's resize listener and leave it when destroyed.
            int before = ResizeListeners();
            UIScreenAnchor anchor = KitScene.Object("Anchor", null, 5, 5).AddComponent<UIScreenAnchor>();
            anchor.uiCamera = cam;
            UIWidget widget = KitScene.Widget("Stretched", null, 0, 0, 10, 10);
            UIStretchToScreen stretch = widget.gameObject.AddComponent<UIStretchToScreen>();
            stretch.uiCamera = cam;
            stretch.style = 3;
            Add(ResizeListeners() - before);
            Frames.Step(0.02f);
            AddRounded((Vector2)cam.WorldToScreenPoint(anchor.transform.position));
            Add(widget.width);
            Add(anchor.enabled);

            // A screen size change seen by the event camera places and sizes them again, once.
            anchor.transform.position = new Vector3(50, 50, 0);
            Native.SetScreenSize(480, 320);
            Frames.Step(0.02f);
            AddRounded((Vector2)cam.WorldToScreenPoint(anchor.transform.position));
            Add(widget.width);
            anchor.transform.position = new Vector3(50, 50, 0);
            widget.SetWidth(10);
            Frames.Step(0.02f);
            AddRounded(anchor.transform.position.x);
            Add(widget.width);
            Object.DestroyImmediate(anchor.gameObject);
            Object.DestroyImmediate(widget.gameObject);
            Add(ResizeListeners() - before);

            // While their object's animation plays they leave it alone; a disabled one does not count.
            GameObject heldObject = KitScene.Object("Held", null, 5, 5);
            Animation heldClip = PlayingClip(heldObject);
            UIScreenAnchor held = heldObject.AddComponent<UIScreenAnchor>();
            held.uiCamera = cam;
            held.runOnlyOnce = false;
            UIWidget heldWidget = KitScene.Widget("Held widget", null, 0, 0, 10, 10);
            Animation widgetClip = PlayingClip(heldWidget.gameObject);
            UIStretchToScreen heldStretch = heldWidget.gameObject.AddComponent<UIStretchToScreen>();
            heldStretch.uiCamera = cam;
            heldStretch.style = 3;
            heldStretch.runOnlyOnce = false;
            Frames.Step(0.02f);
            AddRounded(held.transform.position.x);
            Add(heldWidget.width);
            heldClip.enabled = false;
            widgetClip.enabled = false;
            Frames.Step(0.02f);
            AddRounded((Vector2)cam.WorldToScreenPoint(held.transform.position));
            Add(heldWidget.width);
            Object.DestroyImmediate(held.gameObject);
            Object.DestroyImmediate(heldWidget.gameObject);

            // An atlas sprite takes the margin in atlas pixels; without an atlas one pixel is one unit.
            UISpriteAtlas atlas = KitScene.Object("Atlas", null, 0, 0).AddComponent<UISpriteAtlas>();
            atlas.pixelSize = 2f;
            for (int withAtlas = 1; withAtlas >= 0; --withAtlas)
            {
                GameObject go = KitScene.Object("Sprite", null, 0, 0);
                UIAtlasSprite sprite = go.AddComponent<UIAtlasSprite>();
                if (withAtlas == 1)
                    sprite.atlas = atlas;
                UIStretchToScreen s = go.AddComponent<UIStretchToScreen>();
                s.uiCamera = cam;
                s.style = 3;
                s.borderMargin = new Vector2(10, 20);
                Frames.Step(0.02f);
                Add(sprite.width);
                Add(sprite.height);
                AddRounded(go.transform.localScale.x);
                Object.DestroyImmediate(go);
            }
            Object.DestroyImmediate(atlas.gameObject);
            Object.DestroyImmediate(events);
            Object.DestroyImmediate(cam.gameObject);
            Native.SetScreenSize(960, 640);
            return End();
        }

        public static double[] Cameras()
        {
            Begin();
            // The viewport between two world points seen through the source camera.
            Native.SetScreenSize(400, 500);
            Camera source = KitScene.Camera("Source", 1);
            source.orthographicSize = 250;
            Transform topLeft = KitScene.Object("TopLeft", null, 0, 0).transform;
            Transform bottomRight = KitScene.Object("BottomRight", null, 0, 0).transform;
            topLeft.position = source.ScreenToWorldPoint(new Vector3(100, 400, 5));
            bottomRight.position = source.ScreenToWorldPoint(new Vector3(300, 100, 5));
            Camera own = KitScene.Camera("Own", 2);
            UIViewportFit fit = own.gameObject.AddComponent<UIViewportFit>();
            fit.sourceCamera = source;
            fit.topLeft = topLeft;
            fit.bottomRight = bottomRight;
            Frames.Step(0.02f);
            AddRounded(own.rect);
            AddRounded(own.orthographicSize);
            // A screen of size 0 leaves the viewport and the size alone.
            own.rect = new Rect(0.1f, 0.1f, 0.5f, 0.5f);
            own.orthographicSize = 3;
            Native.SetScreenSize(0, 0);
            Frames.Step(0.02f);
            AddRounded(own.rect);
            Add(own.orthographicSize);
            Object.DestroyImmediate(own.gameObject);

            // Half the viewport's pixel height at world scale 1.
            Native.SetScreenSize(960, 640);
            Camera pixel = KitScene.Camera("Pixel", 4);
            pixel.orthographic = false;
            pixel.gameObject.AddComponent<UIOrthoCameraFit>();
            Frames.Step(0.02f);
            Add(pixel.orthographic);
            Add(pixel.orthographicSize);
            Object.DestroyImmediate(pixel.gameObject);
            Object.DestroyImmediate(source.gameObject);
            return End();
        }
    }
}
