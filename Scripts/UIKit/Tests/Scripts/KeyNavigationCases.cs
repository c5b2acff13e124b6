using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // Writes the press and click messages its object gets: 1 pressed, 2 released, 3 clicked.
    public class PressClickLog : MonoBehaviour
    {
        public static readonly List<int> log = new List<int>();

        void OnUIPress(bool pressed) { log.Add(pressed ? 1 : 2); }
        void OnUIClick() { log.Add(3); }
    }

    // Key focus searches, key reactions and the child navigator.
    public static class KeyNavigationCases
    {
        static readonly List<GameObject> s_Made = new List<GameObject>();

        static UIKeyFocus Focus(string name, float x, float y)
        {
            GameObject go = KitScene.Object(name, null, x, y);
            s_Made.Add(go);
            return go.AddComponent<UIKeyFocus>();
        }

        // Switched off, the focus objects leave the class list for the next case.
        static void Clear()
        {
            foreach (GameObject go in s_Made)
                go.SetActive(false);
            s_Made.Clear();
        }

        // Selection runs through an event camera and lands at the end of a frame.
        static void EventCamera()
        {
            Camera cam = KitScene.Camera("EventCamera", -1);
            cam.transform.position = new Vector3(0f, 0f, -10f);
            cam.gameObject.AddComponent<UICamera>();
            Frames.Step(0.01f);
        }

        static void SelectNow(GameObject go)
        {
            UICamera.Select(go);
            Frames.Step(0.01f);
        }

        static void SendKey(GameObject go, KeyCode key)
        {
            go.SendMessage("OnUIKey", key);
            Frames.Step(0.01f);
        }

        static double Named(GameObject go) { return go == null ? -1 : double.Parse(go.name); }

        static void Key(int key)
        {
            Native.SetKeyState(key, 1);
            Frames.Step(0.01f);
            Native.SetKeyState(key, 0);
            Frames.Step(0.01f);
        }

        public static double[] Nearest()
        {
            Begin();
            // Per case: candidates (x, y) in enabling order, the answer's name (its index) or -1.
            float offAxis = Mathf.Tan(45.03f * Mathf.Deg2Rad) * 100f;
            float[][] rightCases = {
                new[] { 100f, 100f },              // exactly 45 degrees: accepted
                new[] { 100f, offAxis },           // just past it: rejected
                new[] { 100f, 10f, 100f, -10f },   // a tie: the later one
                new[] { 100f, 30f, 110f, 0f },     // off-axis distance counts twice
                new[] { -100f, 0f, 0f, 100f },     // behind and above: none
            };
            foreach (float[] c in rightCases)
            {
                UIKeyFocus from = Focus("From", 0, 0);
                for (int i = 0; i < c.Length; i += 2)
                    Focus((i / 2).ToString(), c[i], c[i + 1]);
                Add(Named(from.FindNearest(Vector3.right, true)));
                Clear();
            }

            // A disabled push button is skipped by the search but kept as an explicit link.
            UIKeyFocus source = Focus("From", 0, 0);
            UIKeyFocus off = Focus("0", 100, 0);
            off.gameObject.AddComponent<UIPushButton>();
            Add(Named(source.GetRight()));
            source.right = off.gameObject;
            Add(Named(source.GetRight()));
            Clear();

            // Constraints per getter order right, left, up, down; an explicit up always works.
            UIKeyConstraint[] constraints = { UIKeyConstraint.VerticalOnly, UIKeyConstraint.HorizontalOnly,
                                              UIKeyConstraint.ExplicitOnly };
            foreach (UIKeyConstraint constraint in constraints)
            {
                UIKeyFocus centre = Focus("From", 0, 0);
                Focus("0", 100, 0);
                Focus("1", -100, 0);
                Focus("2", 0, 100);
                Focus("3", 0, -100);
                centre.constraint = constraint;
                Add(Named(centre.GetRight()), Named(centre.GetLeft()), Named(centre.GetUp()), Named(centre.GetDown()));
                centre.up = s_Made[4];
                Add(Named(centre.GetUp()));
                Clear();
            }
            return End();
        }

        public static double[] Keys()
        {
            Begin();
            EventCamera();
            // Arrows and tab from the selected focus: right and up neighbours.
            UIKeyFocus from = Focus("9", 0, 0);
            Focus("0", 100, 0);
            Focus("1", 0, 100);
            SelectNow(from.gameObject);
            SendKey(from.gameObject, KeyCode.UpArrow);
            Add(Named(UICamera.GetSelectedObject()));
            SendKey(from.gameObject, KeyCode.Tab);
            Add(Named(UICamera.GetSelectedObject()));
            Native.SetKeyState(304, 1);
            Frames.Step(0.01f);
            SendKey(from.gameObject, KeyCode.Tab);
            Native.SetKeyState(304, 0);
            Frames.Step(0.01f);
            Add(Named(UICamera.GetSelectedObject()));
            Clear();

            // Tab with no neighbour keeps the selection.
            UIKeyFocus alone = Focus("5", 0, 0);
            SelectNow(alone.gameObject);
            SendKey(alone.gameObject, KeyCode.Tab);
            Add(Named(UICamera.GetSelectedObject()));
            Clear();
            return End();
        }

        static UIKeyReaction Reaction(string name, KeyCode key, UIKeyAction action)
        {
            GameObject go = KitScene.Object(name, null, 0, 0);
            go.AddComponent<PressClickLog>();
            UIKeyReaction reaction = go.AddComponent<UIKeyReaction>();
            reaction.key = key;
            reaction.action = action;
            return reaction;
        }

        static void AddLog()
        {
            Add(PressClickLog.log.Count);
            foreach (int entry in PressClickLog.log)
                Add(entry);
            PressClickLog.log.Clear();
        }

        public static double[] Reactions()
        {
            Begin();
            EventCamera();
            GameObject elsewhere = KitScene.Object("Elsewhere", null, 0, 0);
            PressClickLog.log.Clear();
            // No key: nothing at all.
            UIKeyReaction none = Reaction("None", KeyCode.None, UIKeyAction.KeyBoth);
            SelectNow(elsewhere);
            Key(13);
            AddLog();
            Add(UICamera.GetSelectedObject() == elsewhere);
            none.enabled = false;

            // Press and click: pressed, released, clicked.
            UIKeyReaction click = Reaction("Click", KeyCode.Return, UIKeyAction.KeyPressAndClick);
            Key(13);
            AddLog();
            Add(UICamera.GetSelectedObject() == elsewhere);
            click.enabled = false;

            // Both, while a text input has focus: neither press nor select.
            UIKeyReaction both = Reaction("Both", KeyCode.Return, UIKeyAction.KeyBoth);
            Frames.Step(0.01f);
            UICamera.inputHasFocus = true;
            Key(13);
            UICamera.inputHasFocus = false;
            AddLog();
            Add(UICamera.GetSelectedObject() == elsewhere);
            Key(13);
            AddLog();
            Add(UICamera.GetSelectedObject() == both.gameObject);
            both.enabled = false;

            // The key that submitted the field's text does not select the field; the next does.
            UIKeyReaction field = Reaction("Field", KeyCode.Return, UIKeyAction.KeySelect);
            UITextInput input = field.gameObject.AddComponent<UITextInput>();
            Frames.Step(0.01f);
            Add(field.hasInputField);
            SelectNow(elsewhere);
            UICamera.currentKey = KeyCode.Return;
            UICallbackEntry.RunList(input.onSubmit);
            Add(field.ignoreNextRelease);
            Key(13);
            Add(UICamera.GetSelectedObject() == elsewhere);
            Add(field.ignoreNextRelease);
            SelectNow(elsewhere);
            Key(13);
            Add(UICamera.GetSelectedObject() == field.gameObject);
            UICamera.currentKey = KeyCode.None;
            field.enabled = false;
            UICamera.Select(null);
            return End();
        }

        // A horizontal area with a 200 x 100 view at the origin; its content carries a grid of
        // children named B, A, C (100 apart once laid out by name) and the navigator.
        static UIChildNavigator Carousel(UIGridSorting sorting)
        {
            GameObject go = KitScene.Object("Area", null, 0, 0);
            go.SetActive(false);
            UIPanel panel = go.AddComponent<UIPanel>();
            panel.clipping = PanelClipMode.ConstrainOnly;
            panel.clipRegion = new Vector4(0f, 0f, 200f, 100f);
            UIScrollArea area = go.AddComponent<UIScrollArea>();
            area.legacyScale = Vector3.zero;
            area.movement = UIScrollMovement.ScrollHorizontal;
            go.SetActive(true);
            GameObject content = KitScene.Object("Content", go, 0, 0);
            float[] xs = { 100f, 0f, 200f };
            string[] names = { "B", "A", "C" };
            for (int i = 0; i < 3; ++i)
                KitScene.Object(names[i], content, xs[i], 0);
            UIGridLayout grid = content.AddComponent<UIGridLayout>();
            grid.sorting = sorting;
            grid.cellWidth = 100f;
            grid.enabled = false;
            grid.Reposition();
            return content.AddComponent<UIChildNavigator>();
        }

        static double Letter(GameObject go) { return go == null ? -1 : go.name[0] - 'A'; }

        static void Swipe(UIChildNavigator navigator, float dx)
        {
            UICamera.MouseOrTouch touch = new UICamera.MouseOrTouch();
            touch.totalDelta = new Vector2(dx, 0f);
            UICamera.currentTouch = touch;
            navigator.Recenter();
            UICamera.currentTouch = null;
        }

        public static double[] Navigator()
        {
            Begin();
            // No scroll area above: one warning, then switched off for good.
            GameObject lone = KitScene.Object("Lone", null, 0, 0);
            KitScene.Object("Child", lone, 0, 0);
            UIChildNavigator orphan = lone.AddComponent<UIChildNavigator>();
            Frames.Step(0.01f);
            Add(orphan.enabled);
            orphan.OnDragFinished();
            Frames.Step(0.01f);

            // Sorted by name: a 60 left swipe pages to the next child in name order, a right
            // swipe back, and past the first stays on it; a short swipe keeps the nearest.
            UIChildNavigator sorted = Carousel(UIGridSorting.GridSortByName);
            sorted.pagingThreshold = 50f;
            int centredCalls = 0;
            sorted.onCentred = go => ++centredCalls;
            Frames.Step(0.01f);
            Add(Letter(sorted.GetCentredObject()));
            Add(sorted.scrollArea.childNavigator == sorted);
            Swipe(sorted, -60f);
            Add(Letter(sorted.GetCentredObject()));
            UISpringMover mover = sorted.scrollArea.GetComponent<UISpringMover>();
            Add(mover.target.x);
            // The spring arrived: B sits in the middle; a right swipe goes back to A.
            sorted.scrollArea.transform.localPosition = new Vector3(-100f, 0f, 0f);
            sorted.scrollArea.panel.SetClipOffset(new Vector2(100f, 0f));
            Swipe(sorted, 60f);
            Add(Letter(sorted.GetCentredObject()));
            sorted.scrollArea.transform.localPosition = Vector3.zero;
            sorted.scrollArea.panel.SetClipOffset(Vector2.zero);
            Swipe(sorted, 60f);
            Add(Letter(sorted.GetCentredObject()));
            Swipe(sorted, -40f);
            Add(Letter(sorted.GetCentredObject()));
            Add(centredCalls);

            // Not sorted: a warning, and the nearest child is kept.
            UIChildNavigator unsorted = Carousel(UIGridSorting.GridNoSort);
            unsorted.pagingThreshold = 50f;
            Frames.Step(0.01f);
            Swipe(unsorted, -60f);
            Add(Letter(unsorted.GetCentredObject()));
            return End();
        }
    }
}
