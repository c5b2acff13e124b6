using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // Scroll areas, drag movers, resize handles, scroll relays, drag camera movers and event
    // relays, driven by handler calls with the event camera's current pointer set by hand: an
    // orthographic camera at z = -10 over a 320 x 480 screen shows one world unit per pixel,
    // world (0, 0) at the screen's centre.
    public static class ScrollAreaCases
    {
        static Camera s_Camera;
        static UICamera.MouseOrTouch s_Touch;
        static int s_Notifications;

        static void Pointer()
        {
            if (s_Camera == null)
            {
                Native.SetScreenSize(320, 480);
                s_Camera = KitScene.Camera("Camera", -1);
                s_Camera.transform.position = new Vector3(0f, 0f, -10f);
                s_Camera.orthographicSize = 240f;
                s_Camera.nearClipPlane = 0.1f;
                s_Camera.farClipPlane = 100f;
            }
            s_Touch = new UICamera.MouseOrTouch();
            UICamera.currentTouch = s_Touch;
            UICamera.currentTouchID = 1;
            UICamera.currentCamera = s_Camera;
            UICamera.currentScheme = UICamera.TouchScheme;
        }

        // The pointer goes down at world (x, y) on the 2D plane.
        static void Down(float x, float y)
        {
            s_Touch.pos = new Vector2(160f + x, 240f + y);
            s_Touch.totalDelta = Vector2.zero;
            UICamera.lastWorldPosition = new Vector3(x, y, 0f);
        }

        static void MoveBy(float dx, float dy)
        {
            s_Touch.pos += new Vector2(dx, dy);
            s_Touch.totalDelta += new Vector2(dx, dy);
        }

        // An area on an object that is inactive while the settings are made, so that Awake
        // sees them; the clip (0, 0, 200, 400) without softness.
        static UIScrollArea Area(string name, UIScrollMovement movement, System.Action<UIScrollArea> settings)
        {
            GameObject go = KitScene.Object(name, null, 0, 0);
            go.SetActive(false);
            UIPanel panel = go.AddComponent<UIPanel>();
            panel.clipping = PanelClipMode.ConstrainOnly;
            panel.clipRegion = new Vector4(0f, 0f, 200f, 400f);
            UIScrollArea area = go.AddComponent<UIScrollArea>();
            area.legacyScale = Vector3.zero;
            area.movement = movement;
            if (settings != null)
                settings(area);
            go.SetActive(true);
            return area;
        }

        // Content x -100..100, y -800..200 in the area's space.
        static UIWidget TallContent(UIScrollArea area)
        {
            return KitScene.Widget("Content", area.gameObject, 0f, -300f, 200, 1000);
        }

        // Results that float arithmetic brings only near a round value: 4 decimals.
        static double Near(float v) { return System.Math.Round((double)v, 4); }

        // Positions after a clamp, which leaves what is under its threshold: 2 decimals.
        static double NearUnit(float v) { return System.Math.Round((double)v, 2); }

        static void AddNear(Vector3 v)
        {
            Add(Near(v.x), Near(v.y), Near(v.z));
        }

        static void Place(UIScrollArea area, float x, float y)
        {
            area.StopSpringBack();
            area.transform.localPosition = new Vector3(x, y, 0f);
            area.panel.SetClipOffset(new Vector2(-x, -y));
            area.momentum = Vector3.zero;
            area.MarkBoundsDirty();
        }

        public static double[] Conversions()
        {
            Begin();
            float[][] scales = { new[] { 1f, 0f }, new[] { 0f, 1f }, new[] { 1f, 1f }, new[] { 0.5f, 2f },
                                 new[] { 0.0001f, 0f } };
            foreach (float[] s in scales)
            {
                GameObject go = KitScene.Object("Legacy", null, 0, 0);
                go.SetActive(false);
                UIPanel panel = go.AddComponent<UIPanel>();
                UIScrollArea area = go.AddComponent<UIScrollArea>();
                area.movement = UIScrollMovement.ScrollVertical;
                area.legacyScale = new Vector3(s[0], s[1], 0f);
                go.SetActive(true);
                Add((int)area.movement);
                Add(area.axisScale);
                Add(area.legacyScale == Vector3.zero);
                Add((int)panel.clipping);
            }
            float[][] resets = { new[] { 0f, 1f }, new[] { 0.3f, 0.9f }, new[] { 0.8f, 0.1f } };
            foreach (float[] r in resets)
            {
                UIScrollArea area = Area("Reset", UIScrollMovement.ScrollVertical,
                                         a => a.legacyResetPosition = new Vector2(r[0], r[1]));
                Add((int)area.contentAlignment);
                Add(area.legacyResetPosition.sqrMagnitude);
            }
            return End();
        }

        static void AddPlacement(UIScrollArea area, UIScrollHandle bar)
        {
            area.RefreshScrollBars();
            Add(area.transform.localPosition.y);
            Add(area.panel.GetClipOffset().y);
            Add(Near(bar.value));
            Add(Near(bar.barSize));
            // The clip centre's world place.
            Add(area.transform.position.y + area.panel.GetFinalClipRegion().y);
        }

        public static double[] Positioning()
        {
            Begin();
            UIScrollHandle bar = KitScene.Object("Bar", null, 500, 0).AddComponent<UIScrollHandle>();
            UIScrollArea area = Area("Tall", UIScrollMovement.ScrollVertical, a => a.verticalBar = bar);
            TallContent(area);
            area.ScrollTo(0f, 0f, false);
            AddPlacement(area, bar);
            area.ScrollTo(0f, 1f, false);
            AddPlacement(area, bar);
            area.ScrollTo(0f, 2f, false);
            AddPlacement(area, bar);
            area.ResetToPivot();
            AddPlacement(area, bar);
            // Bottom alignment, then a disabled area ignores the reset.
            area.contentAlignment = UIPivot.BottomLeft;
            area.ResetToPivot();
            Add(area.transform.localPosition.y);
            area.contentAlignment = UIPivot.TopLeft;
            area.enabled = false;
            area.ResetToPivot();
            Add(area.transform.localPosition.y);
            area.enabled = true;

            UIScrollHandle hbar = KitScene.Object("HBar", null, 500, 0).AddComponent<UIScrollHandle>();
            UIScrollArea narrow = Area("Narrow", UIScrollMovement.ScrollHorizontal, a => a.horizontalBar = hbar);
            KitScene.Widget("Short", narrow.gameObject, 0f, 0f, 100, 100);
            narrow.RefreshScrollBars();
            Add(Near(hbar.value));
            Add(Near(hbar.barSize));

            UIScrollArea flat = Area("Flat", UIScrollMovement.ScrollVertical, null);
            KitScene.Widget("Line", flat.gameObject, 0f, 0f, 100, 0);
            flat.ScrollTo(0f, 1f, false);
            Add(flat.transform.localPosition);
            Add(flat.panel.GetClipOffset());
            return End();
        }

        // One press at the origin and drag steps of (dx, dy) from the placed position; the
        // content's travel.
        static Vector3 Drag(UIScrollArea area, float startY, params float[] steps)
        {
            Place(area, 0f, startY);
            Down(0f, 0f);
            area.HandlePress(true);
            for (int i = 0; i < steps.Length; i += 2)
            {
                MoveBy(steps[i], steps[i + 1]);
                area.HandleDrag();
            }
            return area.transform.localPosition - new Vector3(0f, startY, 0f);
        }

        static void Release(UIScrollArea area)
        {
            area.HandlePress(false);
        }

        public static double[] Dragging()
        {
            Begin();
            Pointer();
            UIScrollArea area = Area("Drag", UIScrollMovement.ScrollVertical, a => a.inertia = UIScrollInertia.Inertia);
            TallContent(area);
            float d = 40f;
            Add(Near(Drag(area, 300f, 0f, d, 0f, 20f).y));
            Release(area);
            area.deferredDragStart = false;
            Add(Near(Drag(area, 300f, 0f, d, 0f, 20f).y));
            Release(area);
            // Free of the view for the axis cases: the content is only as wide as the view.
            area.keepInView = false;
            area.movement = UIScrollMovement.ScrollHorizontal;
            AddNear(Drag(area, 300f, 30f, 20f));
            Release(area);
            area.movement = UIScrollMovement.ScrollCustom;
            area.axisScale = new Vector2(0.5f, 2f);
            AddNear(Drag(area, 300f, 30f, 20f));
            Release(area);
            area.keepInView = true;
            area.movement = UIScrollMovement.ScrollVertical;

            // Past the top end: elastic steps move half the finger's distance.
            area.inertia = UIScrollInertia.InertiaWithSpringBack;
            Vector3 first = Drag(area, 0f, 0f, -40f);
            Add(Near(first.y));
            Vector3 more = Drag(area, -40f, 0f, -20f);
            Add(Near(more.y));
            // Released there: a strength-8 spring to a whole-unit target.
            Release(area);
            UISpringMover spring = area.GetComponent<UISpringMover>();
            Add(spring != null && spring.enabled);
            Add(spring.strength);
            Add(spring.target.y);
            for (int i = 0; i < 100; ++i)
                Frames.Step(0.02f);
            // The spring stops within its snap distance; the momentum's last clamp is skipped
            // under the clamp threshold.
            Add(Mathf.Abs(area.transform.localPosition.y) < 0.1f);
            Add(Mathf.Abs(area.panel.GetClipOffset().y) < 0.1f);

            area.inertia = UIScrollInertia.NoInertia;
            Drag(area, 0f, 0f, -40f);
            Release(area);
            Add(NearUnit(area.transform.localPosition.y));
            Add(NearUnit(area.momentum.x), NearUnit(area.momentum.y), NearUnit(area.momentum.z));
            area.inertia = UIScrollInertia.Inertia;
            Drag(area, 0f, 0f, -40f);
            Release(area);
            Add(NearUnit(area.transform.localPosition.y));
            Add(NearUnit(area.momentum.y));

            // The clamp threshold: a squared offset of 0.1 or less moves nothing.
            Place(area, 0f, -0.3f);
            Add(area.ClampContent(true));
            Add(Near(area.transform.localPosition.y));
            Place(area, 0f, -0.5f);
            Add(area.ClampContent(true));
            Add(Near(area.transform.localPosition.y));

            area.HandleWheel(1f);
            Add(area.wheelAccumulator);
            area.HandleWheel(-1f);
            Add(area.wheelAccumulator);
            area.wheelGain = 0f;
            area.HandleWheel(5f);
            Add(area.wheelAccumulator);
            area.wheelGain = 0.25f;

            // The bounds are walked once per press, whatever the drag frames.
            UIScrollArea.contentBoundsComputations = 0;
            Drag(area, 300f, 0f, 5f, 0f, 5f, 0f, 5f, 0f, 5f, 0f, 5f, 0f, 5f);
            Frames.Step(0.02f);
            Frames.Step(0.02f);
            Add(UIScrollArea.contentBoundsComputations);
            Release(area);
            return End();
        }

        public static double[] LocksBarsAndNotifications()
        {
            Begin();
            Pointer();
            UIScrollHandle bar = KitScene.Object("Bar", null, 500, 0).AddComponent<UIScrollHandle>();
            UIScrollArea fitting = Area("Fitting", UIScrollMovement.ScrollVertical, a =>
            {
                a.lockWhenFitting = true;
                a.verticalBar = bar;
            });
            KitScene.Widget("Small", fitting.gameObject, 0f, 0f, 100, 100);
            fitting.RefreshScrollBars();
            float before = bar.value;
            Add(Near(Drag(fitting, 0f, 0f, 50f, 0f, 50f).y));
            Add(fitting.pressed);
            Add(bar.value == before);
            Release(fitting);

            // Content removed mid-drag: the release still ends the press, once.
            UIScrollArea locked = Area("Locked", UIScrollMovement.ScrollVertical, a => a.lockWhenFitting = true);
            UIWidget content = TallContent(locked);
            int finished = 0;
            locked.onDragFinished = () => ++finished;
            Drag(locked, 0f, 0f, 50f);
            Add(locked.pressed);
            content.enabled = false;
            Release(locked);
            Add(locked.pressed);
            Add(locked.dragStarted);
            Add(finished);
            content.enabled = true;
            Drag(locked, 0f);
            Release(locked);
            Add(finished);
            Object.Destroy(locked.gameObject);
            Object.Destroy(fitting.gameObject);

            // Bars while moving: idle bars fade at 3 a second, dragged ones grow at 6.
            UIScrollHandle vbar = KitScene.Object("VBar", null, 500, 0).AddComponent<UIScrollHandle>();
            UIScrollArea faded = Area("Faded", UIScrollMovement.ScrollVertical, a =>
            {
                a.verticalBar = vbar;
                a.barVisibility = UIScrollBarVisibility.BarsWhileMoving;
                a.inertia = UIScrollInertia.NoInertia;
                a.deferredDragStart = false;
            });
            TallContent(faded);
            vbar.SetForeground(KitScene.Widget("Fill", vbar.gameObject, 0f, 0f, 10, 100));
            vbar.SetAlpha(1f);
            Frames.Step(0.1f);
            Add(Near(vbar.GetAlpha()));
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            Add(Near(vbar.GetAlpha()));
            Drag(faded, 300f, 0f, 10f);
            Frames.Step(0.1f);
            Add(Near(vbar.GetAlpha()));
            Release(faded);

            // The stopped-moving callback: once, when momentum is spent and no spring runs.
            int stopped = 0;
            faded.onStoppedMoving = () => ++stopped;
            faded.inertia = UIScrollInertia.InertiaWithSpringBack;
            Drag(faded, 0f, 0f, -30f);
            Release(faded);
            Frames.Step(0.02f);
            Add(stopped);
            for (int i = 0; i < 150; ++i)
                Frames.Step(0.02f);
            Add(stopped);
            Frames.Step(0.02f);
            Add(stopped);
            return End();
        }

        public static double[] DragMovers()
        {
            Begin();
            Pointer();
            UIPanel panel = KitScene.Panel("Panel", null, 0, 0);
            panel.clipping = PanelClipMode.ConstrainOnly;
            panel.clipRegion = new Vector4(0f, 0f, 200f, 200f);
            UIWidget box = KitScene.Widget("Box", panel.gameObject, 0f, 0f, 50, 50);
            UIDragMover mover = KitScene.Object("Handle", null, 0, 0).AddComponent<UIDragMover>();
            mover.target = box.transform;
            mover.FindPanel();
            mover.StopMotion();
            mover.MoveBy(new Vector3(2.5f, 0f, 0f));
            Add(box.transform.localPosition.x);
            box.transform.localPosition = Vector3.zero;
            mover.StopMotion();
            mover.MoveBy(new Vector3(3.5f, 0f, 0f));
            Add(box.transform.localPosition.x);
            box.transform.localPosition = Vector3.zero;

            mover.OnUIScroll(1f);
            Add(mover.scrollMomentum);
            mover.scrollMovement = new Vector3(0f, 100f, 0f);
            mover.OnUIScroll(1f);
            Add(mover.scrollMomentum);
            mover.scrollMomentum = Vector3.zero;
            mover.scrollMovement = Vector3.zero;

            // GlideSpringBack follows past the clip and springs back; Glide stops at the edge.
            mover.restrictWithinPanel = true;
            mover.contentWidget = box;
            MotionStep[] styles = { new MotionStep(UIDragMover.MotionStyle.GlideSpringBack),
                                    new MotionStep(UIDragMover.MotionStyle.Glide) };
            foreach (MotionStep style in styles)
            {
                mover.motionStyle = style.style;
                box.transform.localPosition = Vector3.zero;
                Down(0f, 0f);
                mover.OnUIPress(true);
                MoveBy(0f, 0f);
                mover.OnUIDrag(Vector2.zero);
                Add(box.transform.localPosition.x);
                MoveBy(200f, 0f);
                mover.OnUIDrag(Vector2.zero);
                Add(box.transform.localPosition.x);
                // A second pointer neither moves nor releases.
                UICamera.currentTouchID = 2;
                MoveBy(20f, 0f);
                mover.OnUIDrag(Vector2.zero);
                mover.OnUIPress(false);
                Add(mover.pressed);
                Add(box.transform.localPosition.x);
                UICamera.currentTouchID = 1;
                mover.OnUIPress(false);
                Add(mover.pressed);
                for (int i = 0; i < 100; ++i)
                    Frames.Step(0.02f);
                Add(box.transform.localPosition.x);
            }

            // Movement scale (1, 1, 0) keeps the target off its own z axis, also under a
            // perspective camera and with a turned target.
            Object.Destroy(panel.gameObject);
            Camera persp = KitScene.Camera("Perspective", -1);
            persp.orthographic = false;
            persp.transform.position = new Vector3(0f, 0f, -100f);
            UICamera.currentCamera = persp;
            GameObject free = KitScene.Object("Free", null, 0, 0);
            free.transform.rotation = Quaternion.Euler(0f, 40f, 0f);
            mover.target = free.transform;
            mover.panel = null;
            mover.restrictWithinPanel = false;
            mover.motionStyle = UIDragMover.MotionStyle.NoGlide;
            Down(0f, 0f);
            mover.OnUIPress(true);
            mover.OnUIDrag(Vector2.zero);
            MoveBy(30f, 10f);
            mover.OnUIDrag(Vector2.zero);
            Vector3 moved = free.transform.position;
            Add(moved.sqrMagnitude > 1f);
            Add(Near(Vector3.Dot(moved, free.transform.forward)));
            mover.OnUIPress(false);
            UICamera.currentCamera = s_Camera;
            return End();
        }

        struct MotionStep
        {
            public UIDragMover.MotionStyle style;
            public MotionStep(UIDragMover.MotionStyle s) { style = s; }
        }

        public static double[] ResizeHandles()
        {
            Begin();
            Pointer();
            UIWidget target = KitScene.Widget("Window", null, 0f, 0f, 100, 100);
            UIResizeHandle handle = KitScene.Object("Corner", null, 0, 0).AddComponent<UIResizeHandle>();
            handle.target = target;
            Down(50f, -50f);
            handle.OnUIDragStart();
            Add(handle.dragging);
            float[] moves = { 30f, -20f, -30f, 20f, -50f, 50f, 50f, -50f };
            for (int i = 0; i < moves.Length; i += 2)
            {
                MoveBy(moves[i], moves[i + 1]);
                handle.OnUIDrag(Vector2.zero);
                Add(target.width, target.height);
                Add(target.transform.localPosition);
            }
            handle.OnUIDragEnd();
            Add(handle.dragging);

            // A widget seen edge-on: the ray runs along its plane.
            UIWidget edge = KitScene.Widget("Edge", null, 0f, 0f, 100, 100);
            edge.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
            handle.target = edge;
            Down(20f, 0f);
            handle.OnUIDragStart();
            Add(handle.dragging);
            MoveBy(30f, 30f);
            handle.OnUIDrag(Vector2.zero);
            Add(edge.width, edge.height);
            Add(edge.transform.localPosition);
            return End();
        }

        public static double[] Relays()
        {
            Begin();
            Pointer();
            UIScrollArea a = Area("A", UIScrollMovement.ScrollVertical, null);
            TallContent(a);
            UIScrollArea b = Area("B", UIScrollMovement.ScrollVertical, null);
            TallContent(b);
            GameObject item = KitScene.Object("Item", a.gameObject, 0, 0);
            UIScrollRelay relay = item.AddComponent<UIScrollRelay>();
            Frames.Step(0.02f);
            Add(relay.scrollArea == a);
            Add(relay.foundAutomatically);
            relay.scrollArea = b;
            Down(0f, 0f);
            relay.OnUIPress(true);
            Add(b.pressed);
            relay.OnUIPress(false);
            Add(relay.scrollArea == b);
            Add(relay.foundAutomatically);
            relay.enabled = false;
            relay.enabled = true;
            Add(relay.scrollArea == b);
            // Scroll and drag pass through while the relay runs only.
            relay.OnUIScroll(1f);
            Add(b.wheelAccumulator);
            relay.enabled = false;
            relay.OnUIScroll(1f);
            Add(b.wheelAccumulator);

            GameObject old = KitScene.Object("Old", null, 0, 0);
            old.SetActive(false);
            UIScrollRelay former = old.AddComponent<UIScrollRelay>();
            former.formerScrollArea = a;
            old.SetActive(true);
            Add(former.scrollArea == a);
            Add(former.formerScrollArea == null);

            // Event relay: a message sent from inside a callback runs nothing; a throwing
            // callback leaves the next message working.
            UIEventRelay events = KitScene.Object("Events", null, 0, 0).AddComponent<UIEventRelay>();
            s_Notifications = 0;
            UICallbackEntry.AddToList(events.onPress, () =>
            {
                ++s_Notifications;
                events.OnUIClick();
                Add(UIEventRelay.current == events);
            });
            UICallbackEntry.AddToList(events.onClick, () => s_Notifications += 100);
            events.OnUIPress(true);
            Add(s_Notifications);
            Add(UIEventRelay.current == null);
            events.OnUIClick();
            Add(s_Notifications);
            UICallbackEntry.AddToList(events.onRelease, () => { throw new System.InvalidOperationException("release"); });
            events.OnUIPress(false);
            Add(UIEventRelay.current == null);
            events.OnUIClick();
            Add(s_Notifications);
            return End();
        }

        public static double[] CameraMovers()
        {
            Begin();
            Pointer();
            GameObject lost = KitScene.Object("Lost", null, 0, 0);
            lost.AddComponent<Camera>();
            UIDragCameraMover orphan = lost.AddComponent<UIDragCameraMover>();
            Frames.Step(0.02f);
            Add(orphan.enabled);
            // Called directly (as a forwarder does) while disabled: nothing.
            orphan.OnUIPress(true);
            orphan.OnUIDrag(new Vector2(10f, 0f));
            orphan.OnUIScroll(1f);
            Add(orphan.pressed);
            Add(lost.transform.position);
            Add(orphan.scroll);

            GameObject root = KitScene.Object("Map", null, 0, 0);
            KitScene.Widget("Land", root, 0f, 0f, 2000, 2000);
            GameObject eye = KitScene.Object("Eye", null, 0, 0);
            Camera cam = eye.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 240f;
            UIDragCameraMover mover = eye.AddComponent<UIDragCameraMover>();
            mover.rootForBounds = root.transform;
            mover.scrollFactor = 1f;
            Frames.Step(0.02f);
            Add(mover.enabled);
            mover.OnUIPress(true);
            mover.OnUIDrag(new Vector2(10f, 0f));
            Add(eye.transform.localPosition.x);
            mover.OnUIDrag(new Vector2(10f, 5f));
            Add(eye.transform.localPosition);
            mover.OnUIPress(false);
            mover.OnUIPress(true);
            mover.OnUIDrag(new Vector2(10f, 0f));
            Add(eye.transform.localPosition.x);
            mover.OnUIPress(false);

            mover.scroll = 0f;
            mover.OnUIScroll(1f);
            mover.OnUIScroll(1f);
            Add(mover.scroll);
            mover.OnUIScroll(-1f);
            Add(mover.scroll);
            return End();
        }

        // Touches through the event camera (2D event mode over a real 2D box) onto a scroll
        // relay on the content's collider: the finger moves the drag threshold, then 20 px.
        public static double[] TouchDrags()
        {
            return TouchDrags(2);
        }

        // The same in the 3D widget mode over a real box collider.
        public static double[] TouchDrags3D()
        {
            return TouchDrags(1);
        }

        static double[] TouchDrags(int eventType)
        {
            Begin();
            Native.SetScreenSize(320, 480);
            Camera cam = KitScene.Camera("Events", -1);
            cam.transform.position = new Vector3(0f, 0f, -10f);
            cam.orthographicSize = 240f;
            UICamera events = cam.gameObject.AddComponent<UICamera>();
            events.eventType = eventType;
            UIScrollArea area = Area("Touched", UIScrollMovement.ScrollVertical, null);
            TallContent(area);
            GameObject hit = KitScene.Object("Hit", area.gameObject, 0, 0);
            // Tall enough to stay under the finger wherever the content is placed.
            if (eventType == 2)
            {
                Native.SetOverlapArea(hit.AddComponent<BoxCollider2D>(), 0, -100f, -400f, 100f, 400f);
            }
            else
            {
                BoxCollider box = hit.AddComponent<BoxCollider>();
                box.size = new Vector3(200f, 800f, 1f);
            }
            hit.AddComponent<UIScrollRelay>();
            Frames.Step(0.02f);
            Frames.Step(0.02f);
            // Just past the threshold, where the drag begins.
            float threshold = events.touchDragThreshold + 1f;
            bool[] deferred = { true, false };
            foreach (bool d in deferred)
            {
                area.deferredDragStart = d;
                Place(area, 0f, 300f);
                Frames.Step(0.5f);
                Native.PushTouch(1, 0, 160f, 240f, 1);
                Frames.Step(0.02f);
                Native.PushTouch(1, 1, 160f, 240f + threshold, 1);
                Frames.Step(0.02f);
                Native.PushTouch(1, 1, 160f, 240f + threshold + 20f, 1);
                Frames.Step(0.02f);
                Add(Near(area.transform.localPosition.y - 300f));
                Add(area.IsDragging());
                Native.PushTouch(1, 3, 160f, 240f + threshold + 20f, 1);
                Frames.Step(0.02f);
                Add(area.pressed);
            }
            return End();
        }
    }
}
