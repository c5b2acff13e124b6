using System.Collections.Generic;
using VexelEngine;

namespace UIKitTests
{
    // Logs every UI event message its object receives as "message(arg)→object".
    public class EventRecorder : MonoBehaviour
    {
        public static readonly List<string> log = new List<string>();
        public static GameObject selectOnClick;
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
        void OnUIKey(KeyCode key) { Add("OnUIKey", (int)key); }
        void OnUIScroll(float delta) { Add("OnUIScroll", delta); }
        void OnUITooltip(bool state) { Add("OnUITooltip", state); }
    }

    // The event camera over the fake 2D world: a camera of orthographic size 1 on the 960 x 640
    // screen puts world x at (screen x − 480) / 320. A holds world x in [−1, 0) (screen 160 to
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
            Native.SetOverlapArea(box, x0, -1f, x1, 1f);
            go.AddComponent<EventRecorder>();
            return go;
        }

        static void Build()
        {
            if (s_EventCamera != null)
                return;
            Camera cam = KitScene.Camera("EventCamera", -1);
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
            Build();
            // Away from both, and nothing selected, so every gesture starts alike.
            Move(100);
            UICamera.Select(null);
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

        // Two clicks on A, the given seconds apart (the clock moves by the frames between).
        public static string TwoClicks(float apart)
        {
            Gesture(300, new float[0]);
            Frames.Step(apart - 0.03f);
            return Gesture(300, new float[0]);
        }

        public static string ClicksApart300() { return TwoClicks(0.3f); }
        public static string ClicksApart350() { return TwoClicks(0.35f); }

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
