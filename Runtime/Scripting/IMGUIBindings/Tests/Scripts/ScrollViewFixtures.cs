using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // Scroll views and windows through real GUI passes.
    public static class ScrollViewFixtures
    {
        static readonly Rect kPosition = new Rect(0, 0, 100, 100);
        static Vector2 s_Scroll;
        static bool s_Clicked;

        public static double[] Results()
        {
            GUIProbe.body = null;
            return End();
        }

        static object TopState()
        {
            return ((System.Collections.Stack)Internals.Get(typeof(GUI), "s_ScrollViewStates")).Peek();
        }

        static GUIStyle Bar(string name, float fixedWidth, float fixedHeight)
        {
            return new GUIStyle {name = name, fixedWidth = fixedWidth, fixedHeight = fixedHeight};
        }

        static void OnRepaint(System.Action body)
        {
            Begin();
            GUIProbe.body = () =>
            {
                if (Event.current.type == EventType.Repaint)
                    body();
            };
        }

        // Views that fit get scroll 0 from real bars; bars of GUIStyle.none only limit it.
        public static void FittingViews()
        {
            OnRepaint(() =>
            {
                Add(GUI.BeginScrollView(kPosition, new Vector2(30, 30), new Rect(0, 0, 50, 50)));
                GUI.EndScrollView();
                Add(GUI.BeginScrollView(kPosition, new Vector2(30, 30), new Rect(0, 0, 50, 50), false, false,
                                        GUIStyle.none, GUIStyle.none));
                GUI.EndScrollView();
                Add(GUI.BeginScrollView(kPosition, new Vector2(80, 30), new Rect(0, 0, 150, 120), false, false,
                                        GUIStyle.none, GUIStyle.none));
                GUI.EndScrollView();
            });
        }

        // A view a little wider than the position: the horizontal bar takes 10 px of height,
        // which the view then needs, so the vertical bar comes too.
        public static void BarsAndClip()
        {
            GUIStyle h = Bar("horizontalScrollbar", 0, 10), v = Bar("verticalScrollbar", 10, 0);
            GUIStyle background = new GUIStyle();
            OnRepaint(() =>
            {
                GUI.BeginScrollView(kPosition, Vector2.zero, new Rect(0, 0, 110, 95), false, false, h, v, background);
                Rect visible = (Rect)Internals.Get(TopState(), "visibleRect");
                Add(visible.width);
                Add(visible.height);
                Add(GUIClip.topmostRect.width);
                Add(GUIClip.topmostRect.height);
                GUI.EndScrollView();
            });
        }

        // The scroll position each begin returns, in the repaints and the wheel event.
        public static void Wheel()
        {
            Begin();
            s_Scroll = Vector2.zero;
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                s_Scroll = GUI.BeginScrollView(kPosition, s_Scroll, new Rect(0, 0, 100, 400));
                GUI.EndScrollView();
                if (type == EventType.Repaint || type == EventType.ScrollWheel)
                    Add(s_Scroll.y);
            };
        }

        public static void ScrollRequests()
        {
            OnRepaint(() =>
            {
                GUI.BeginScrollView(kPosition, Vector2.zero, new Rect(0, 0, 400, 400), false, false, GUIStyle.none,
                                    GUIStyle.none);
                object state = TopState();
                GUI.ScrollTo(new Rect(10, 10, 20, 20));
                Add((bool)Internals.Get(state, "apply"));
                Add((Vector2)Internals.Get(state, "scrollPosition"));
                GUI.ScrollTo(new Rect(100, 0, 200, 20));
                Add((bool)Internals.Get(state, "apply"));
                Add((Vector2)Internals.Get(state, "scrollPosition"));

                Internals.Set(state, "scrollPosition", Vector2.zero);
                Add(GUI.ScrollTowards(new Rect(200, 0, 20, 20), 5));
                Add(((Vector2)Internals.Get(state, "scrollPosition")).x);
                int moves = 1;
                while (GUI.ScrollTowards(new Rect(200, 0, 20, 20), 5) && moves < 1000)
                    ++moves;
                Add(moves);
                Add(((Vector2)Internals.Get(state, "scrollPosition")).x);
                GUI.EndScrollView();
                Add(GUI.ScrollTowards(new Rect(200, 0, 20, 20), 5));
            });
        }

        // The ID of the control after a view, in the layout event and in the repaint, where
        // the view shows both bars.
        public static void AlignedIDs()
        {
            Begin();
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                GUI.BeginScrollView(kPosition, Vector2.zero, new Rect(0, 0, 200, 200));
                GUI.EndScrollView();
                int id = GUIUtility.GetControlID(FocusType.Passive);
                if (type == EventType.Layout || type == EventType.Repaint)
                    Add(id);
            };
        }

        static object CurrentRootGroup()
        {
            return Internals.Get(Internals.Get(typeof(GUILayoutUtility), "current"), "rootGroup");
        }

        // Whether the window's function runs on a layout tree other than its caller's.
        public static void WindowCache()
        {
            Begin();
            object outer = null;
            GUIProbe.body = () =>
            {
                outer = CurrentRootGroup();
                GUI.Window(1, new Rect(10, 10, 100, 100), id =>
                {
                    if (Event.current.type == EventType.Repaint)
                    {
                        Add(id);
                        Add(!ReferenceEquals(CurrentRootGroup(), outer));
                    }
                }, "w");
            };
        }

        // A button under the mouse, with a modal window elsewhere or without one.
        public static void ButtonBehindModal(bool withModal)
        {
            Begin();
            s_Clicked = false;
            var plain = new GUIStyle();
            GUIProbe.body = () =>
            {
                s_Clicked |= GUI.Button(new Rect(0, 0, 100, 100), "b", plain);
                if (withModal)
                    GUI.ModalWindow(2, new Rect(200, 200, 50, 50), id => { }, "m");
            };
        }

        public static bool Clicked()
        {
            GUIProbe.body = null;
            return s_Clicked;
        }
        // Twenty labels with the skin's button background, 25 high every 30 px, in a view of
        // (50, 50, 200, 100) with no bars and no background: only the labels draw.
        public static void TwentyLabels()
        {
            s_Scroll = Vector2.zero;
            GUIProbe.body = () =>
            {
                s_Scroll = GUI.BeginScrollView(new Rect(50, 50, 200, 100), s_Scroll, new Rect(0, 0, 180, 600), false,
                                               false, GUIStyle.none, GUIStyle.none);
                for (int i = 0; i < 20; ++i)
                    GUI.Label(new Rect(0, i * 30, 180, 25), "", GUI.skin.button);
                GUI.EndScrollView();
            };
        }
        static GUIStyle s_Missing;

        // A one-style scrollbar whose skin has no styles of its name.
        public static void MissingBarStyles()
        {
            s_Missing = new GUIStyle {name = "nosuch"};
            GUIProbe.body = () =>
            {
                if (Event.current.type != EventType.Layout)
                    GUI.HorizontalScrollbar(new Rect(0, 0, 100, 20), 0, 10, 0, 100, s_Missing);
            };
        }

        public static void RenameBarStyle()
        {
            s_Missing.name = "other";
        }
    }
}
