using System.Collections.Generic;
using VexelEngine;

namespace UIKitTests
{
    // Logs every UI event message its object receives as "message(arg)→object".
    public class EventRecorder : MonoBehaviour
    {
        public static readonly List<string> log = new List<string>();
        public static GameObject selectOnClick;
        public static GameObject selectOnKey;
        public static bool notifyOnClick;

        void Add(string message, object arg)
        {
            string text = arg == null ? "" : (arg is GameObject ? ((GameObject)arg).name : arg.ToString());
            log.Add(message + (arg == null ? "" : "(" + text + ")") + "→" + gameObject.name);
        }

        void OnUIHover(bool state) { Add("OnUIHover", state); }
        void OnUIPress(bool state) { Add("OnUIPress", state); }
        void OnUISelect(bool state) { Add("OnUISelect", state); }
        void OnUIClick()
        {
            Add("OnUIClick", null);
            if (notifyOnClick)
                UICamera.Notify(gameObject, "OnUIKey", KeyCode.Tab);
            if (selectOnClick != null)
                UICamera.Select(selectOnClick);
        }
        void OnUIDoubleClick() { Add("OnUIDoubleClick", null); }
        void OnUIDragStart() { Add("OnUIDragStart", null); }
        void OnUIDrag(Vector2 delta) { log.Add("OnUIDrag((" + delta.x + "," + delta.y + "))→" + gameObject.name); }
        void OnUIDragOver(GameObject dragged) { Add("OnUIDragOver", dragged); }
        void OnUIDragOut(GameObject dragged) { Add("OnUIDragOut", dragged); }
        void OnUIDragEnd() { Add("OnUIDragEnd", null); }
        void OnUIDrop(GameObject dragged) { Add("OnUIDrop", dragged); }
        void OnUIKey(KeyCode key)
        {
            Add("OnUIKey", (int)key);
            if (selectOnKey != null)
                UICamera.Select(selectOnKey);
        }
        void OnUIScroll(float delta) { Add("OnUIScroll", delta); }
        void OnUITooltip(bool state) { Add("OnUITooltip", state); }
    }

    // Marks the frame's late update in the recorder's log.
    public class FrameOrderRecorder : MonoBehaviour
    {
        void LateUpdate() { EventRecorder.log.Add("LateUpdate"); }
    }

    // The event camera over real 2D boxes: a camera of orthographic size 1 on the 960 x 640
    // screen, 10 units in front of the 2D plane, puts world x at (screen x − 480) / 320. A holds world x in [−1, 0) (screen 160 to
    // 480), B [0, 1) (screen 480 to 800); both span the camera's height.
    public static class EventCameraCases
    {
        const int MouseButton0 = 323;
        static UICamera s_EventCamera;
        static GameObject s_A;
        static GameObject s_B;

        static GameObject Target(string name, float x0, float x1)
        {
            GameObject go = KitScene.Object(name, null, 0, 0);
            BoxCollider2D box = go.AddComponent<BoxCollider2D>();
            Native.SetOverlapArea(box, 0, x0, -1f, x1, 1f);
            go.AddComponent<EventRecorder>();
            return go;
        }

        static void Build()
        {
            if (s_EventCamera != null)
                return;
            Camera cam = KitScene.Camera("EventCamera", -1);
            // In front of the 2D plane, so that its rays cross it.
            cam.transform.position = new Vector3(0f, 0f, -10f);
            s_EventCamera = cam.gameObject.AddComponent<UICamera>();
            s_EventCamera.eventType = 2;
            s_A = Target("A", -1f, 0f);
            s_B = Target("B", 0f, 1f);
            Native.SetMousePosition(100, 320);
            Frames.Step(0.01f);
            Frames.Step(0.01f);
        }

        static void Move(float x)
        {
            Native.SetMousePosition(x, 320);
            Frames.Step(0.01f);
        }

        static void Button(int state, float x)
        {
            Native.SetMousePosition(x, 320);
            Native.SetKeyState(MouseButton0, state);
            Frames.Step(0.01f);
        }

        // Presses over A at x0, moves through the positions, releases at the last one; the
        // log of the whole gesture, one message a line.
        static string Gesture(float x0, float[] moves)
        {
            return Gesture(x0, moves, null, 0.4f);
        }

        // As above, with the given object selected before the press (null: nothing), after a
        // rest of the given seconds (longer than a double click, unless asked for one).
        static string Gesture(float x0, float[] moves, GameObject selected, float rest)
        {
            Build();
            Frames.Step(rest);
            // Away from both, so every gesture starts alike.
            Move(100);
            UICamera.Select(selected);
            Frames.Step(0.01f);
            EventRecorder.log.Clear();
            Move(x0);
            Button(1, x0);
            float x = x0;
            for (int i = 0; i < moves.Length; ++i)
            {
                x = moves[i];
                Move(x);
            }
            Button(0, x);
            string text = string.Join(" ", EventRecorder.log.ToArray());
            EventRecorder.log.Clear();
            return text;
        }

        public static string Tap() { return Gesture(300, new float[0]); }
        public static string MouseThreePixels() { return Gesture(300, new float[] { 303 }); }
        public static string MouseFivePixels() { return Gesture(300, new float[] { 305 }); }
        public static string MouseTwelvePixelsAndBack() { return Gesture(300, new float[] { 312, 300 }); }
        public static string DragAToB() { return Gesture(300, new float[] { 600 }); }

        // Two clicks on A, the given seconds apart: the second gesture's rest, then its five
        // frames of 0.01 s up to its click.
        public static string TwoClicks(float apart)
        {
            Gesture(300, new float[0]);
            return Gesture(300, new float[0], null, apart - 0.05f);
        }

        public static string ClicksApart300() { return TwoClicks(0.3f); }
        // Just past the double-click window (0.35 s exactly sits on the clock's rounding).
        public static string ClicksApart360() { return TwoClicks(0.36f); }

        public static string PressOnTheSelectedObject() { return Gesture(300, new float[0], s_A, 0.4f); }

        public static string ClickHandlerNotifies()
        {
            EventRecorder.notifyOnClick = true;
            string text = Gesture(300, new float[0]);
            EventRecorder.notifyOnClick = false;
            return text;
        }

        // A click handler selects B: the change lands at the end of the frame.
        public static string ClickHandlerSelects()
        {
            Build();
            EventRecorder.selectOnClick = s_B;
            string text = Gesture(300, new float[0]);
            EventRecorder.selectOnClick = null;
            Frames.Step(0.01f);
            text += " | " + string.Join(" ", EventRecorder.log.ToArray());
            EventRecorder.log.Clear();
            return text;
        }

        // The selection's pending state: a request for a layer no event camera renders is
        // dropped and does not hold back the next one; a camera disabled while its change is
        // pending lets go of it; a second request in one frame replaces the first.
        public static string SelectionRequests()
        {
            Build();
            UICamera.Select(null);
            Frames.Step(0.01f);
            EventRecorder.log.Clear();
            var parts = new List<string>();
            GameObject unseen = KitScene.Object("Unseen", null, 0, 0);
            unseen.layer = 30;
            s_EventCamera.GetComponent<Camera>().cullingMask = ~(1 << 30);
            UICamera.Select(unseen);
            parts.Add("unseen pending " + UICamera.IsSelectionPending());
            UICamera.Select(s_A);
            Frames.Step(0.01f);
            parts.Add("then A: " + string.Join(" ", EventRecorder.log.ToArray()));
            EventRecorder.log.Clear();
            UICamera.Select(s_B);
            s_EventCamera.enabled = false;
            parts.Add("disabled pending " + UICamera.IsSelectionPending());
            Frames.Step(0.01f);
            s_EventCamera.enabled = true;
            parts.Add("after disable: " + string.Join(" ", EventRecorder.log.ToArray()));
            EventRecorder.log.Clear();
            UICamera.Select(s_B);
            UICamera.Select(null);
            UICamera.Select(s_B);
            Frames.Step(0.01f);
            parts.Add("B, none, B: " + string.Join(" ", EventRecorder.log.ToArray()));
            EventRecorder.log.Clear();
            s_EventCamera.GetComponent<Camera>().cullingMask = -1;
            Object.Destroy(unseen);
            return string.Join(" | ", parts.ToArray());
        }

        // Screen x 800 to 960 (world x 1 to 1.5) holds neither A nor B; its 64-pixel bands
        // hold the hit-finding scenes, one each.
        static float BandY(int band) { return (64f * band - 320f) / 320f; }

        static GameObject InBand(GameObject go, int band)
        {
            go.AddComponent<BoxCollider2D>();
            Native.SetOverlapArea(go.GetComponent<BoxCollider2D>(), go.layer, 1f, BandY(band), 1.5f, BandY(band + 1));
            return go;
        }

        static GameObject BandWidget(string name, GameObject parent, int band, int depth)
        {
            UIWidget w = KitScene.Widget(name, parent, 1.25f, BandY(band) + 0.1f, 1, 1);
            w.depth = depth;
            return InBand(w.gameObject, band);
        }

        static string HitAt(int band)
        {
            return UICamera.FindHitObject(new Vector2(880f, 64f * band + 32f)) ? UICamera.hoveredObject.name : "none";
        }

        static string Hovered()
        {
            return UICamera.hoveredObject == null ? "none" : UICamera.hoveredObject.name;
        }

        // The widget hit mode over the 2D world: the winner by camera order, widget depth,
        // query order, alpha and clip areas; then a point no camera covers.
        public static string[] HitFinding()
        {
            Build();
            s_EventCamera.eventType = 3;
            UIPanel panel = KitScene.Panel("HitPanel", null, 0, 0);
            BandWidget("D1", panel.gameObject, 0, 1);
            BandWidget("D2", panel.gameObject, 0, 2);
            BandWidget("E1", panel.gameObject, 1, 4);
            BandWidget("E2", panel.gameObject, 1, 4);
            BandWidget("Faint", panel.gameObject, 2, 8).GetComponent<UIWidget>().SetAlpha(0.0005f);
            BandWidget("U", panel.gameObject, 2, 1);
            GameObject clear = KitScene.Widget("Clear", panel.gameObject, 0, 0, 1, 1).gameObject;
            clear.GetComponent<UIWidget>().SetAlpha(0f);
            InBand(KitScene.Object("UnderClear", clear, 1.25f, BandY(3)), 3);
            UIPanel clipped = KitScene.Panel("ClipPanel", panel.gameObject, 0, 0);
            clipped.clipping = PanelClipMode.SoftClip;
            clipped.SetClipRegion(new Vector4(0f, 0f, 0.1f, 0.1f));
            GameObject outside = InBand(KitScene.Object("Clipped", clipped.gameObject, 1.25f, BandY(4)), 4);
            KitScene.Widget("ClippedChild", outside, 0, 0, 1, 1).depth = 9;
            BandWidget("Open", panel.gameObject, 4, 1);
            // A second event camera of depth 5 taking events of layer 9 only: its hit wins over
            // the depth-1 camera's deeper widget.
            Camera top = KitScene.Camera("Top", -1);
            top.transform.position = new Vector3(0f, 0f, -10f);
            top.depth = 5;
            UICamera topEvents = top.gameObject.AddComponent<UICamera>();
            topEvents.eventType = 3;
            topEvents.eventReceiverMask = 1 << 9;
            BandWidget("Deep", panel.gameObject, 5, 50);
            // Under a panel of its own, since a widget takes its panel's layer.
            UIPanel topPanel = KitScene.Panel("TopPanel", null, 0, 0);
            topPanel.gameObject.layer = 9;
            GameObject shallow = KitScene.Widget("Shallow", topPanel.gameObject, 1.25f, BandY(5) + 0.1f, 1, 1).gameObject;
            shallow.layer = 9;
            InBand(shallow, 5);
            Frames.Step(0.01f);
            var results = new List<string>();
            for (int band = 0; band < 6; ++band)
                results.Add(HitAt(band));
            topEvents.enabled = false;
            // Off the screen: the fall-through object, else the generic handler, else none.
            GameObject generic = KitScene.Object("Generic", null, 0, 0);
            GameObject fallThrough = UICamera.fallThrough;
            UICamera.SetGenericEventHandler(generic);
            Move(-50f);
            results.Add(Hovered());
            UICamera.fallThrough = null;
            Move(-60f);
            results.Add(Hovered());
            UICamera.SetGenericEventHandler(null);
            Move(-70f);
            results.Add(Hovered());
            UICamera.fallThrough = fallThrough;
            s_EventCamera.eventType = 2;
            return results.ToArray();
        }

        // One frame of touches, each (id, phase, x), tap count taps.
        static void Touches(int taps, params float[] touches)
        {
            for (int i = 0; i < touches.Length; i += 3)
                Native.PushTouch((int)touches[i], (int)touches[i + 1], touches[i + 2], 320f, taps);
            Frames.Step(0.01f);
        }

        static string TakeLog()
        {
            string text = string.Join(" ", EventRecorder.log.ToArray());
            EventRecorder.log.Clear();
            return text;
        }

        static void Rest(float seconds)
        {
            Build();
            Frames.Step(seconds);
            UICamera.Select(null);
            Frames.Step(0.01f);
            EventRecorder.log.Clear();
        }

        // Touches through the engine's touch input: multi-touch off, a first sight in phase
        // moved, the platform's tap count, a 30-pixel move under the touch thresholds.
        public static string[] TouchRecords()
        {
            var results = new List<string>();
            Rest(0.5f);
            s_EventCamera.allowMultiTouch = false;
            Touches(1, 5, 0, 300, 6, 0, 600);
            int pressing = UICamera.CountTouchRecords();
            Touches(1, 5, 3, 300, 6, 3, 600);
            results.Add("two fingers: " + pressing + " " + UICamera.CountTouchRecords() + " " + TakeLog());
            s_EventCamera.allowMultiTouch = true;

            Rest(0.5f);
            Touches(1, 7, 1, 300);
            Touches(1, 7, 3, 300);
            results.Add("first seen moving: " + TakeLog());

            Rest(0.5f);
            Touches(1, 8, 0, 300);
            Touches(1, 8, 3, 300);
            Frames.Step(1f);
            EventRecorder.log.Clear();
            Touches(2, 9, 0, 300);
            Touches(2, 9, 3, 300);
            results.Add("tap count 2: " + TakeLog());

            Rest(0.5f);
            Touches(1, 10, 0, 300);
            Touches(1, 10, 1, 330);
            Touches(1, 10, 3, 330);
            results.Add("30 px: " + TakeLog());
            return results.ToArray();
        }

        // A tap on A with the mouse moved there with the finger, as the platform moves it: after
        // the release the still mouse hovers nothing; then the mouse moves on its own over A.
        public static string[] ParkedMouse()
        {
            var results = new List<string>();
            Rest(0.5f);
            Move(100);
            EventRecorder.log.Clear();
            Native.SetMousePosition(300, 320);
            Touches(1, 12, 0, 300);
            Touches(1, 12, 3, 300);
            Frames.Step(0.01f);
            Frames.Step(0.5f);
            results.Add("tap: " + TakeLog());
            Move(310);
            results.Add("moved: " + TakeLog());
            return results.ToArray();
        }

        // A still mouse at 5 ms frames is hit-tested once every 0.02 s, strictly after.
        public static double[] StillMouseQueries()
        {
            Build();
            Move(300);
            int before = Native.CountPointQueries();
            for (int i = 0; i < 20; ++i)
                Frames.Step(0.005f);
            return new double[] { Native.CountPointQueries() - before };
        }

        static string V(Vector3 v) { return "(" + v.x + "," + v.y + "," + v.z + ")"; }

        // A unit-deep box over screen x 800 to 960 and the band's height (less a hundredth at
        // each edge, so neighbouring bands never share a ray), its near face the distance
        // beyond the camera's near plane, where the event camera's rays start.
        static GameObject InRayBand(GameObject go, int band, float distance)
        {
            Camera cam = s_EventCamera.GetComponent<Camera>();
            float near = cam.transform.position.z + cam.nearClipPlane + distance;
            BoxCollider box = go.AddComponent<BoxCollider>();
            Vector3 at = go.transform.position;
            box.center = new Vector3(1.25f - at.x, (BandY(band) + BandY(band + 1)) * 0.5f - at.y, near + 0.5f - at.z);
            box.size = new Vector3(0.5f, BandY(band + 1) - BandY(band) - 0.02f, 1f);
            return go;
        }

        // The world hit mode over real box colliders: a collider below a rigid body answers
        // the body's object unless a panel lies between; the reach is far − near when the
        // range distance is not above 0; the hit record read back field by field.
        public static string[] WorldHits3D()
        {
            Build();
            s_EventCamera.eventType = 0;
            GameObject body = KitScene.Object("Body", null, 0, 0);
            body.AddComponent<Rigidbody>();
            InRayBand(KitScene.Object("UnderBody", body, 0, 0), 0, 5f);
            GameObject body2 = KitScene.Object("Body2", null, 0, 0);
            body2.AddComponent<Rigidbody>();
            UIPanel between = KitScene.Panel("Between", body2, 0, 0);
            InRayBand(KitScene.Object("UnderPanel", between.gameObject, 0, 0), 1, 5f);
            Camera cam = s_EventCamera.GetComponent<Camera>();
            float reach = cam.farClipPlane - cam.nearClipPlane;
            InRayBand(KitScene.Object("InReach", null, 0, 0), 2, reach - 0.01f);
            InRayBand(KitScene.Object("OutOfReach", null, 0, 0), 3, reach + 0.01f);
            Frames.Step(0.01f);
            var results = new List<string>();
            for (int band = 0; band < 4; ++band)
                results.Add(HitAt(band));
            HitAt(0);
            RaycastHit hit = UICamera.lastHit;
            results.Add(V(hit.point) + " " + V(hit.normal) + " " + hit.triangleIndex + " " + System.Math.Round(hit.distance, 4) + " " +
                        V(hit.barycentricCoordinate) + " " + hit.collider.name + " " + V(UICamera.lastWorldPosition));
            s_EventCamera.eventType = 2;
            return results.ToArray();
        }

        // Notify with a generic handler G, and to an inactive object (its listener still runs).
        public static string[] Notifications()
        {
            Build();
            var results = new List<string>();
            GameObject g = KitScene.Object("G", null, 0, 0);
            g.AddComponent<EventRecorder>();
            UICamera.SetGenericEventHandler(g);
            EventRecorder.log.Clear();
            UICamera.Notify(s_A, UICamera.ScrollMessage, 0.5f);
            results.Add("to A: " + TakeLog());
            UICamera.Notify(g, UICamera.ScrollMessage, 0.5f);
            results.Add("to G: " + TakeLog());
            GameObject sleeper = KitScene.Object("Sleeper", null, 0, 0);
            sleeper.AddComponent<EventRecorder>();
            sleeper.SetActive(false);
            UICamera.onScroll = (go, delta) => EventRecorder.log.Add("listener(" + go.name + "," + delta + ")");
            UICamera.onScroll(sleeper, 0.5f);
            UICamera.Notify(sleeper, UICamera.ScrollMessage, 0.5f);
            results.Add("inactive: " + TakeLog());
            UICamera.onScroll = null;
            UICamera.SetGenericEventHandler(null);
            Object.Destroy(g);
            Object.Destroy(sleeper);
            return results.ToArray();
        }

        static void Key(int key)
        {
            Native.SetKeyState(key, 1);
            Frames.Step(0.01f);
            Native.SetKeyState(key, 0);
            Frames.Step(0.01f);
        }

        static void SelectNow(GameObject go)
        {
            UICamera.Select(go);
            Frames.Step(0.01f);
            EventRecorder.log.Clear();
        }

        // Keys with keyboard and controller input switched on after Awake.
        public static string[] Keys()
        {
            Build();
            s_EventCamera.useKeyboard = true;
            s_EventCamera.useController = true;
            var results = new List<string>();
            SelectNow(s_A);
            Key(119);
            results.Add("w on A: " + TakeLog());
            GameObject field = KitScene.Object("Field", null, 0, 0);
            field.AddComponent<UITextInput>();
            field.AddComponent<EventRecorder>();
            SelectNow(field);
            Key(119);
            results.Add("w on a text input: " + TakeLog());
            Key(273);
            results.Add("up on a text input: " + TakeLog());
            SelectNow(s_A);
            Native.SetKeyState(27, 1);
            Frames.Step(0.01f);
            Native.SetKeyState(27, 0);
            results.Add("escape: " + TakeLog() + " | selected " + (UICamera.GetSelectedObject() == null ? "none" : "A"));
            Frames.Step(0.01f);
            SelectNow(s_A);
            Key(331);
            results.Add("cancel key 2: " + TakeLog());
            // Past the double-click window of the controller record's first click, which is
            // measured from the clock's start.
            Frames.Step(0.5f);
            SelectNow(s_A);
            Native.SetKeyState(13, 1);
            Frames.Step(0.01f);
            Native.SetKeyState(13, 0);
            Frames.Step(0.01f);
            results.Add("submit: " + TakeLog());
            Object.Destroy(field);
            return results.ToArray();
        }

        // A stick held through the axis hook at 11 ms frames with the game's time stopped: the
        // frames (from 0) that step up (frames of 10 ms land exactly on the quarter second,
        // where the float clock's rounding decides); then an axis at 0.75 and both at 0.8.
        public static string[] Stick()
        {
            Build();
            s_EventCamera.useController = true;
            SelectNow(s_A);
            var results = new List<string>();
            float vertical = 0.8f, horizontal = 0f;
            UICamera.AxisQuery saved = UICamera.GetAxis;
            UICamera.GetAxis = name => name == UIKitTexts.VerticalAxis ? vertical : name == UIKitTexts.HorizontalAxis ? horizontal : 0f;
            Time.timeScale = 0f;
            var frames = new List<string>();
            for (int i = 0; i < 100; ++i)
            {
                Frames.Step(0.011f);
                if (EventRecorder.log.Count > 0)
                    frames.Add(i + ":" + TakeLog());
            }
            results.Add(string.Join(" ", frames.ToArray()));
            vertical = 0.75f;
            Frames.Step(0.3f);
            Frames.Step(0.01f);
            results.Add("0.75: " + TakeLog());
            vertical = 0.8f;
            horizontal = 0.8f;
            Frames.Step(0.01f);
            results.Add("both: " + TakeLog());
            Time.timeScale = 1f;
            UICamera.GetAxis = saved;
            return results.ToArray();
        }

        // Tooltips after resting on B, at once with shift held; the wheel through the hook.
        public static string[] Tooltips()
        {
            Build();
            var results = new List<string>();
            Move(100);
            Frames.Step(0.01f);
            EventRecorder.log.Clear();
            Move(600);
            EventRecorder.log.Clear();
            Frames.Step(0.98f);
            results.Add("0.99 s: " + TakeLog());
            Frames.Step(0.02f);
            results.Add("1.01 s: " + TakeLog());
            Move(610);
            results.Add("sticky move: " + TakeLog());
            s_EventCamera.stickyTooltip = false;
            Move(620);
            results.Add("move, not sticky: " + TakeLog());
            // A pending tooltip restarts its delay at every move.
            Move(100);
            Move(600);
            EventRecorder.log.Clear();
            Frames.Step(0.6f);
            Move(610);
            Frames.Step(0.6f);
            results.Add("moved at 0.6 s, 1.2 s: " + TakeLog());
            Frames.Step(0.41f);
            results.Add("1.61 s: " + TakeLog());
            s_EventCamera.stickyTooltip = true;
            Move(100);
            Move(600);
            EventRecorder.log.Clear();
            Native.SetKeyState(304, 1);
            Frames.Step(0.01f);
            Native.SetKeyState(304, 0);
            results.Add("shift: " + TakeLog());
            UICamera.AxisQuery saved = UICamera.GetAxis;
            UICamera.GetAxis = name => name == UIKitTexts.ScrollAxis ? 0.1f : 0f;
            Frames.Step(0.01f);
            UICamera.GetAxis = saved;
            results.Add("wheel: " + TakeLog());
            return results.ToArray();
        }

        // Under the controller a submit press, a stick step whose handler selects B, and the
        // release: the selection moved, so the release drops instead of clicking.
        public static string ControllerSubmitAndStick()
        {
            Build();
            s_EventCamera.useKeyboard = true;
            s_EventCamera.useController = true;
            Frames.Step(0.5f);
            SelectNow(s_A);
            Native.SetKeyState(13, 1);
            Frames.Step(0.01f);
            EventRecorder.selectOnKey = s_B;
            UICamera.AxisQuery saved = UICamera.GetAxis;
            UICamera.GetAxis = name => name == UIKitTexts.VerticalAxis ? 0.8f : 0f;
            Frames.Step(0.3f);
            UICamera.GetAxis = saved;
            EventRecorder.selectOnKey = null;
            Native.SetKeyState(13, 0);
            Frames.Step(0.01f);
            return TakeLog();
        }

        // The application's pause releases a held mouse press without a click.
        public static string PauseReleasesPointers()
        {
            Rest(0.5f);
            Move(300);
            Button(1, 300);
            string pressed = TakeLog();
            s_EventCamera.SendMessage("OnApplicationPause", true);
            string paused = TakeLog();
            Button(0, 300);
            string released = TakeLog();
            // A held touch: released without a click, its record gone.
            Rest(0.5f);
            Touches(1, 11, 0, 300);
            string touched = TakeLog();
            s_EventCamera.SendMessage("OnApplicationPause", true);
            return pressed + " | " + paused + " | " + released + " | touch: " + touched + " | " + TakeLog() +
                   " | records " + UICamera.CountTouchRecords();
        }

        // A selection asked for during a frame lands at its end, after the late updates (the
        // test host's frames draw nothing).
        public static string SelectionAtTheEndOfTheFrame()
        {
            Rest(0.5f);
            FrameOrderRecorder order = s_EventCamera.gameObject.AddComponent<FrameOrderRecorder>();
            Frames.Step(0.01f);
            EventRecorder.log.Clear();
            UICamera.Select(s_B);
            Frames.Step(0.01f);
            Object.Destroy(order);
            return TakeLog();
        }

        // A mouse resting over A, hit-tested every 0.02 s, allocates nothing over 1,000 frames.
        public static double[] SteadyHoverAllocations()
        {
            Rest(0.5f);
            Move(300);
            // Past the tooltip's delay: its one message and the recorder's line lie outside
            // the steady state.
            for (int i = 0; i < 120; ++i)
                Frames.Step(0.01f);
            long before = System.GC.GetTotalMemory(false);
            for (int i = 0; i < 1000; ++i)
                Frames.Step(0.01f);
            return new double[] { System.GC.GetTotalMemory(false) - before };
        }

        // −1..−3 the mouse records, the controller's id its own record, others none.
        public static double[] TouchRecordIds()
        {
            return new double[] {
                UICamera.GetTouchRecord(-1) == UICamera.GetMouseRecord(0) ? 1 : 0,
                UICamera.GetTouchRecord(-2) == UICamera.GetMouseRecord(1) ? 1 : 0,
                UICamera.GetTouchRecord(-3) == UICamera.GetMouseRecord(2) ? 1 : 0,
                UICamera.GetTouchRecord(-100) != null && UICamera.GetTouchRecord(-100) != UICamera.GetMouseRecord(2) ? 1 : 0,
                UICamera.GetTouchRecord(-4) == null ? 1 : 0,
                UICamera.GetTouchRecord(-99) == null ? 1 : 0,
                UICamera.GetTouchRecord(7) == UICamera.GetTouchRecord(7) ? 1 : 0,
            };
        }
    }
}
