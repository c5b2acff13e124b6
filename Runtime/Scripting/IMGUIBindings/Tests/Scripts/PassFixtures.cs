using System;
using System.Collections.Generic;
using System.Reflection;
using System.Security;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // A behaviour whose GUI callback runs what the running scenario set.
    public class GUIProbe : MonoBehaviour
    {
        public static Action body;

        void OnGUI()
        {
            if (body != null)
                body();
        }
    }

    // The engine assembly's internal layout and GUI members, reached by name.
    static class Internals
    {
        const BindingFlags kAll = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance |
                                  BindingFlags.Static;
        static readonly Assembly s_Engine = typeof(GUI).Assembly;

        public static Type TypeOf(string name)
        {
            return s_Engine.GetType("VexelEngine." + name, true);
        }

        public static object New(string type, params object[] arguments)
        {
            return Activator.CreateInstance(TypeOf(type), kAll, null, arguments, null);
        }

        public static object Option(int kind, object value)
        {
            Type kindType = TypeOf("GUILayoutOptionKind");
            return New("GUILayoutOption", Enum.ToObject(kindType, kind), value);
        }

        public static Array Options(params object[] options)
        {
            Array array = Array.CreateInstance(TypeOf("GUILayoutOption"), options.Length);
            for (int i = 0; i < options.Length; ++i)
                array.SetValue(options[i], i);
            return array;
        }

        public static object Get(object target, string name)
        {
            Type type = target as Type ?? target.GetType();
            object self = target is Type ? null : target;
            for (Type t = type; t != null; t = t.BaseType)
            {
                FieldInfo field = t.GetField(name, kAll);
                if (field != null)
                    return field.GetValue(self);
                PropertyInfo property = t.GetProperty(name, kAll);
                if (property != null)
                    return property.GetValue(self, null);
            }
            throw new MissingMemberException(type.Name, name);
        }

        public static void Set(object target, string name, object value)
        {
            for (Type t = target.GetType(); t != null; t = t.BaseType)
            {
                FieldInfo field = t.GetField(name, kAll);
                if (field != null)
                {
                    field.SetValue(target, value);
                    return;
                }
            }
            throw new MissingMemberException(target.GetType().Name, name);
        }

        public static void SetStatic(Type type, string property, object value)
        {
            type.GetProperty(property, kAll).SetValue(null, value, null);
        }

        public static object Call(object target, string name, params object[] arguments)
        {
            Type type = target as Type ?? target.GetType();
            object self = target is Type ? null : target;
            foreach (MethodInfo method in type.GetMethods(kAll))
            {
                if (method.Name == name && method.GetParameters().Length == arguments.Length)
                {
                    try
                    {
                        return method.Invoke(self, arguments);
                    }
                    catch (TargetInvocationException e)
                    {
                        throw e.InnerException;
                    }
                }
            }
            throw new MissingMethodException(type.Name, name);
        }

        public static float F(object target, string name)
        {
            return Convert.ToSingle(Get(target, name));
        }
    }

    // The scenarios of the GUI pass tests: each sets the probe's callback and starts a table;
    // the native test runs the passes, then reads the table with Results.
    public static class PassFixtures
    {
        public static double[] Results()
        {
            GUIProbe.body = null;
            return End();
        }

        static GUIStyle s_Plain;

        static GUISkin BuiltinSkin()
        {
            return (GUISkin)Internals.Call(typeof(GUIUtility), "GetBuiltinSkin", 0);
        }

        // A style without images or text: the controls' input only.
        static GUIStyle Plain
        {
            get
            {
                if (s_Plain == null)
                    s_Plain = new GUIStyle();
                return s_Plain;
            }
        }

        // ---- Events ----

        static void AddKey(Event e)
        {
            Add((int)e.modifiers);
            Add((int)e.character);
            Add((int)e.keyCode);
        }

        public static double[] ParsedKeys()
        {
            Begin();
            foreach (string key in new[] {null, "", "#a", "a", "A", "^", "$a", "#return", "&left", "&up",
                                          "&down", "&right", "#[enter]", "f15", "KeypadMultiply", "space"})
            {
                Event e = Event.ParseKeyEvent(key);
                Add((int)e.type);
                AddKey(e);
            }
            return End();
        }

        public static double[] ParsedKeysUnderTurkish()
        {
            Begin();
            System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("tr-TR");
            AddKey(Event.ParseKeyEvent("INSERT"));
            return End();
        }

        public static double[] EventValues()
        {
            Begin();
            var e = new Event();
            Add((int)e.rawType);
            foreach (string bit in new[] {"shift", "control", "alt", "command", "modifierBit4", "modifierBit5"})
            {
                e.modifiers = (EventModifiers)0x55;
                PropertyInfo accessor = typeof(Event).GetProperty(bit);
                bool was = (bool)accessor.GetValue(e, null);
                accessor.SetValue(e, !was, null);
                accessor.SetValue(e, was, null);
                Add((int)e.modifiers);
            }
            e.ray = new Ray(new Vector3(5, 5, 5), new Vector3(1, 0, 0));
            Ray ray = e.ray;
            Add(ray.origin);
            Add(ray.direction);
            e.commandName = "";
            Add(e.commandName.Length);

            // Mouse events: equal within the vector tolerance and then hashing alike (drags:
            // outside a pass presses and releases read as ignored).
            var a = new Event {type = EventType.MouseDrag, mousePosition = new Vector2(10, 10)};
            var b = new Event {type = EventType.MouseDrag, mousePosition = new Vector2(10.000001f, 10)};
            Add(a.Equals(b));
            Add(a.GetHashCode() == b.GetHashCode());
            var keyA = Event.ParseKeyEvent("#a");
            var keyB = Event.ParseKeyEvent("#a");
            Add(keyA.Equals(keyB));
            Add(keyA.GetHashCode() == keyB.GetHashCode());
            Add(keyA.GetHashCode() == (97 * 37 | 1));
            Add(Raises<ArgumentException>(() => new Event(null)));
            var copy = new Event(keyA);
            copy.keyCode = KeyCode.B;
            Add((int)keyA.keyCode);
            return End();
        }

        // An event without a record refuses every field; the queue pops in order into a
        // record, then answers false and leaves the target alone.
        public static double[] RecordsAndTheQueue()
        {
            Begin();
            var bare = (Event)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(Event));
            NullReferenceException refused = Raised<NullReferenceException>(() => bare.Use());
            Add(refused != null && refused.Message == "GetRef");
            var target = new Event();
            for (int i = 0; i < 3; ++i)
            {
                bool popped = Event.PopEvent(target);
                Add(popped);
                Add(target.clickCount);
            }
            Add(Event.PopEvent(bare));
            return End();
        }

        // A key event read inside a pass with the GUI disabled, then used.
        public static void DisabledKeyEvents()
        {
            Begin();
            GUIProbe.body = () =>
            {
                if (Event.current.rawType != EventType.KeyDown)
                    return;
                GUI.enabled = false;
                Add((int)Event.current.type);
                Add((int)Event.current.rawType);
                Add(Event.current.isKey);
                GUI.enabled = true;
                Event.current.Use();
                Add((int)Event.current.type);
                Add((int)Event.current.rawType);
            };
        }

        // ---- Skins and styles ----

        // A skin loaded from data that stored its custom styles under the old field name.
        public static double[] StoredCustomStyles(GUISkin skin)
        {
            Begin();
            Add(skin.customStyles.Length);
            GUIStyle style = skin.FindStyle("Stored under the old name");
            Add(style != null);
            Add(style != null ? style.fixedWidth : 0);
            return End();
        }

        // A destroyed skin finds nothing, with an error.
        public static double[] DestroyedSkin()
        {
            Begin();
            GUISkin skin = ScriptableObject.CreateInstance<GUISkin>();
            Add(skin.FindStyle("button") != null);
            VexelEngine.Object.DestroyImmediate(skin);
            Add(skin.FindStyle("button") == null);
            return End();
        }

        public static void Skins()
        {
            Begin();
            GUIProbe.body = () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                GUISkin skin = GUI.skin;
                Add(skin != null && skin == BuiltinSkin());
                Add(skin.FindStyle("BUTTON") == skin.button);
                Add(skin.FindStyle("nope") == null);
                GUIStyle error = skin.GetStyle("nope");
                Add(error.stretchHeight);
                Add(error.normal.textColor);

                GUISkin custom = ScriptableObject.CreateInstance<GUISkin>();
                GUIStyle slot = custom.button;
                var replacing = new GUIStyle();
                replacing.name = "button";
                custom.customStyles = new[] {replacing};
                Add(custom.FindStyle("Button") == replacing);
                Add(custom.button == slot);

                GUIStyleState normal = slot.normal;
                Add(ReferenceEquals(normal, slot.normal));
                var other = new GUIStyleState();
                other.textColor = new Color(0.25f, 0.5f, 0.75f, 1);
                slot.normal = other;
                Add(ReferenceEquals(normal, slot.normal));
                Add(normal.textColor.g);
                other.textColor = new Color(0, 0, 0, 1);
                Add(slot.normal.textColor.g);

                GUISettings settings = custom.settings;
                Add(settings.cursorFlashSpeed);
                settings.cursorFlashSpeed = 0;
                Add(settings.cursorFlashSpeed);

                var padded = new GUIStyle();
                padded.padding = new RectOffset(2, 2, 2, 2);
                Add(padded.CalcScreenSize(new Vector2(10.2f, 5)));
                padded.wordWrap = true;
                Add(padded.isHeightDependantOnWidth);
                padded.imagePosition = ImagePosition.ImageOnly;
                Add(padded.isHeightDependantOnWidth);
                padded.imagePosition = ImagePosition.ImageLeft;
                padded.fixedHeight = 20;
                Add(padded.isHeightDependantOnWidth);
                Add(new GUIContent("").GetHashCode() != 0 && (int)Internals.Get(new GUIContent(""), "hash") == 0);
            };
        }

        // ---- Utility and clip ----

        public static void Utility()
        {
            Begin();
            bool setChanged = true;
            GUIProbe.body = () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                if (setChanged)
                {
                    GUI.changed = true;
                    GUI.skin = ScriptableObject.CreateInstance<GUISkin>();
                    setChanged = false;
                    return;
                }
                // The second repaint: its begin put the default skin back and cleared changed.
                Add(GUI.skin == BuiltinSkin());
                Add(GUI.changed);
                GUI.skin = null;
                Add(GUI.skin == BuiltinSkin());

                // EndGUI outside the layout event: no layout, the owner's cache again.
                object current = Internals.Get(typeof(GUILayoutUtility), "current");
                object ownerRoot = Internals.Get(current, "rootGroup");
                Internals.Call(typeof(GUILayoutUtility), "SelectCache", 424242, false);
                Add(ReferenceEquals(Internals.Get(current, "rootGroup"), ownerRoot));
                Internals.Call(typeof(GUIUtility), "EndGUI", 1);
                Add(ReferenceEquals(Internals.Get(current, "rootGroup"), ownerRoot));
                Add(((Rect)Internals.Get(ownerRoot, "rect")).width);

                Add((bool)Internals.Call(typeof(GUIUtility), "EndGUIFromException",
                                         new TargetInvocationException(new ExitGUIException())));
                Add((bool)Internals.Call(typeof(GUIUtility), "EndGUIFromException", new ExitGUIException()));
                Add((bool)Internals.Call(typeof(GUIUtility), "EndGUIFromException", new InvalidOperationException()));
                Add((bool)Internals.Call(typeof(GUIUtility), "EndGUIFromException", (Exception)null));

                GUI.BeginGroup(new Rect(10, 20, 100, 100));
                Matrix4x4 saved = GUI.matrix;
                GUI.matrix = Matrix4x4.TRS(new Vector3(3, 4, 0), Quaternion.identity, new Vector3(2, 2, 1));
                Vector2 p = new Vector2(7, 9);
                Add(GUIUtility.ScreenPointToGUI(GUIUtility.GUIPointToScreen(p)));
                Matrix4x4 before = GUI.matrix;
                GUIUtility.RotateGUIAroundPivot(0, new Vector2(50, 50));
                Add(GUI.matrix == before);
                GUI.matrix = saved;
                GUI.EndGroup();
            };
        }

        // Content without text asks for the ID of hint 0.
        // The layout event asks by hint, the next event by content: the IDs match where the
        // hints do.
        public static void ContentHints()
        {
            Begin();
            var byHint = new int[3];
            GUIProbe.body = () =>
            {
                if (Event.current.type == EventType.Layout)
                {
                    byHint[0] = GUIUtility.GetControlID(0, FocusType.Passive);
                    byHint[1] = GUIUtility.GetControlID(0, FocusType.Passive);
                    byHint[2] = GUIUtility.GetControlID(unchecked("x".GetHashCode() * 37), FocusType.Passive);
                    return;
                }
                Add(GUIUtility.GetControlID(new GUIContent((string)null), FocusType.Passive) == byHint[0]);
                Add(GUIUtility.GetControlID(new GUIContent(""), FocusType.Passive) == byHint[1]);
                Add(GUIUtility.GetControlID(new GUIContent("x"), FocusType.Passive) == byHint[2]);
            };
        }

        public static void ExitsEarly()
        {
            Begin();
            GUIProbe.body = () =>
            {
                Add((int)Event.current.type);
                GUIUtility.ExitGUI();
            };
        }

        public static void Throws()
        {
            Begin();
            GUIProbe.body = () => { throw new InvalidOperationException("a failing callback"); };
        }

        // ---- Controls ----

        public static void Buttons()
        {
            Begin();
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                if (type == EventType.Layout)
                    return;
                bool clicked = GUI.Button(new Rect(10, 10, 100, 30), "OK", Plain);
                if (type == EventType.MouseUp || type == EventType.KeyDown)
                {
                    Add(clicked);
                    Add(GUI.changed);
                }
            };
        }

        static int s_ButtonID;

        // Space clicks a button with the keyboard focus, which a release sets here.
        public static void KeyboardButton()
        {
            Begin();
            s_ButtonID = -5;
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                bool clicked = GUI.Button(new Rect(10, 10, 100, 30), "OK", Plain);
                if (type == EventType.MouseDown)
                    s_ButtonID = GUIUtility.hotControl;
                else if (type == EventType.MouseUp)
                    GUIUtility.keyboardControl = s_ButtonID;
                else if (type == EventType.KeyDown)
                {
                    Add(clicked);
                    Add(GUIUtility.keyboardControl == s_ButtonID);
                }
            };
        }

        // The held scroll button's steps on a clock the fixture moves: the press, then after
        // 250 ms, then at most every 30 ms.
        public static double[] ScrollRepeatSteps()
        {
            Begin();
            double now = 100;
            FieldInfo clock = typeof(GUI).GetField("repeatClock", BindingFlags.NonPublic | BindingFlags.Static);
            object saved = clock.GetValue(null);
            clock.SetValue(null, (Func<double>)(() => now));
            Internals.Call(typeof(GUI), "StartScrollRepeat");
            foreach (double t in new[] {100.1, 100.249, 100.25, 100.26, 100.279, 100.281, 100.5})
            {
                now = t;
                Add((bool)Internals.Call(typeof(GUI), "ScrollRepeatDue"));
            }
            clock.SetValue(null, saved);
            return End();
        }

        // One button of the current skin, without text.
        public static void SkinButton()
        {
            GUIProbe.body = () => GUI.Button(new Rect(10, 10, 100, 30), "");
        }

        public static void RepeatButtons()
        {
            Begin();
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                if (type == EventType.Layout)
                    return;
                bool held = GUI.RepeatButton(new Rect(10, 10, 100, 30), "hold", Plain);
                if (type == EventType.Repaint || type == EventType.MouseUp)
                    Add(held);
            };
        }

        static Texture2D s_Wide;

        public static void DrawTextures(Texture2D wide)
        {
            Begin();
            s_Wide = wide;
            GUIProbe.body = () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                var r = new Rect(0, 0, 100, 100);
                GUI.DrawTexture(r, s_Wide, ScaleMode.ScaleToFit);
                GUI.DrawTexture(r, s_Wide, ScaleMode.ScaleAndCrop);
                GUI.DrawTexture(r, s_Wide, ScaleMode.ScaleToFit, true, 1);
                GUI.DrawTexture(r, null);
                Rect screen = new Rect(1, 1, 1, 1), source = new Rect(1, 1, 1, 1);
                Add(GUI.CalculateScaledTextureRects(r, (ScaleMode)7, 2, out screen, out source));
                Add(screen);
            };
        }

        public static void Groups()
        {
            Begin();
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                Internals.SetStatic(typeof(GUIUtility), "mouseUsed", false);
                GUI.BeginGroup(new Rect(20, 30, 50, 50), GUIContent.none, GUIStyle.none);
                Add((int)type);
                Add(GUIClip.Unclip(new Vector2(0, 0)));
                Add((bool)Internals.Get(typeof(GUIUtility), "mouseUsed"));
                GUI.EndGroup();
                GUI.BeginGroup(new Rect(20, 30, 50, 50), "titled", Plain);
                GUI.EndGroup();
                Add((bool)Internals.Get(typeof(GUIUtility), "mouseUsed"));
            };
        }

        public static double[] OutsideOnGUI()
        {
            Begin();
            Add(Raises<ArgumentException>(() => GUI.Button(new Rect(0, 0, 1, 1), "x", Plain)));
            Add(Raises<ArgumentException>(() => GUI.Box(new Rect(0, 0, 1, 1), "x", Plain)));
            Add(Raises<ArgumentException>(() => { GUISkin skin = GUI.skin; }));
            Add(Raises<ArgumentException>(() => GUILayoutUtility.GetContentRect(GUIContent.none, Plain)));
            return End();
        }

        public static double[] Hints()
        {
            Begin();
            foreach (string hint in new[] {"s_BoxHint", "s_RepeatButtonHint", "s_ToggleHint", "s_ButtonGridHint",
                                           "s_SliderHint", "s_BeginGroupHint", "s_ScrollViewHint"})
                Add((int)Internals.Get(typeof(GUI), hint));
            return End();
        }

        // ---- The layout engine ----

        static object Entry(float min, float max, object margin = null)
        {
            var style = new GUIStyle();
            if (margin != null)
                style.margin = (RectOffset)margin;
            object entry = Internals.New("GUILayoutEntry", min, max, 10f, 10f, style);
            Internals.Set(entry, "stretchWidth", 0);
            return entry;
        }

        static object Group(bool vertical, GUIStyle style, params object[] children)
        {
            object group = Internals.New("GUILayoutGroup", style, null);
            Internals.Set(group, "isVertical", vertical);
            foreach (object child in children)
                Internals.Call(group, "AddEntry", child);
            return group;
        }

        static Rect RectOf(object entry)
        {
            return (Rect)Internals.Get(entry, "rect");
        }

        public static double[] LayoutNumbers()
        {
            Begin();
            var margins = new RectOffset(4, 4, 4, 4);
            object vertical = Group(true, new GUIStyle(), Entry(50, 50, margins), Entry(80, 80, margins));
            Internals.Call(vertical, "ComputeWidth");
            Add(Internals.F(vertical, "childrenMinWidth"));
            object transparent = Group(true, GUIStyle.none, Entry(50, 50, margins), Entry(80, 80, margins));
            Internals.Call(transparent, "ComputeWidth");
            Add(((RectOffset)Internals.Get(transparent, "Margin")).left);
            Add(Internals.F(transparent, "minWidth"));

            object horizontal = Group(false, new GUIStyle(), Entry(10, 10, margins), Entry(20, 20, margins));
            Internals.Set(horizontal, "spacing", 2f);
            Internals.Call(horizontal, "ComputeWidth");
            Add(Internals.F(horizontal, "childrenMinWidth"));

            object first = Entry(10, 30), second = Entry(20, 20);
            object row = Group(false, GUIStyle.none, first, second);
            Internals.Call(row, "ComputeWidth");
            Internals.Call(row, "PlaceHorizontally", 0f, 40f);
            Add(RectOf(first).width);
            Add(RectOf(second).width);
            Internals.Set(first, "stretchWidth", 1);
            Internals.Set(row, "maxWidth", 0f);
            Internals.Set(row, "stretchWidth", 0);
            Internals.Call(row, "ComputeWidth");
            Internals.Call(row, "PlaceHorizontally", 0f, 100f);
            Add(RectOf(first).width);
            Add(RectOf(second).width);

            // Positions and sizes along a row are rounded half to even: 2.5 and 3.5.
            object half = Entry(2.5f, 2.5f), next = Entry(1, 1);
            object halves = Group(false, GUIStyle.none, half, next);
            Internals.Call(halves, "ComputeWidth");
            Internals.Call(halves, "PlaceHorizontally", 1f, 3.5f);
            Add(RectOf(half).width);
            Add(RectOf(next).x);

            object options = Entry(0, 0);
            Internals.Call(options, "ApplyLayoutOptions",
                           Internals.Options(Internals.Option(3, 10f), Internals.Option(2, 20f)));
            Add(Internals.F(options, "minWidth"));
            Add(Internals.F(options, "maxWidth"));
            object reverse = Entry(0, 0);
            Internals.Call(reverse, "ApplyLayoutOptions",
                           Internals.Options(Internals.Option(2, 20f), Internals.Option(3, 10f)));
            Add(Internals.F(reverse, "minWidth"));
            Add(Internals.F(reverse, "maxWidth"));

            // A transparent group computed twice takes its children's stretch twice.
            object stretching = Entry(0, 0);
            Internals.Set(stretching, "stretchWidth", 1);
            object twice = Group(true, GUIStyle.none, stretching);
            Internals.Set(twice, "stretchWidth", 0);
            Internals.Call(twice, "ComputeWidth");
            Add((int)Internals.Get(twice, "stretchWidth"));
            Internals.Call(twice, "ComputeWidth");
            Add((int)Internals.Get(twice, "stretchWidth"));

            object empty = Group(true, new GUIStyle {padding = new RectOffset(3, 5, 7, 11)});
            Internals.Call(empty, "ComputeWidth");
            Internals.Call(empty, "ComputeHeight");
            Add(Internals.F(empty, "minWidth"));
            Add(Internals.F(empty, "maxHeight"));
            Add(ReferenceEquals(Internals.Get(typeof(GUILayoutUtility), "SpaceStyle"), Internals.Get(typeof(GUILayoutUtility), "SpaceStyle")));
            return End();
        }

        // Requests through real passes: the layout event's, the repaint's, one too many, a
        // used event's.
        public static void LayoutRequests()
        {
            Begin();
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                Rect r = GUILayoutUtility.GetSizedRect(40, 20);
                if (type == EventType.Layout)
                {
                    Add(r);
                    return;
                }
                if (type == EventType.Repaint)
                {
                    Add(r);
                    Add(Raises<ArgumentException>(() => GUILayoutUtility.GetSizedRect(10, 10)));
                    return;
                }
                if (type == EventType.MouseDown)
                {
                    Event.current.Use();
                    Add(GUILayoutUtility.GetSizedRect(5, 5));
                }
            };
        }

        // ---- The security helper ----

        public static double[] Security()
        {
            Begin();
            Add(ScriptSecurityHelper.FormatEightBytes(null).Length);
            Add(ScriptSecurityHelper.FormatEightBytes(new byte[0]).Length);
            Add(ScriptSecurityHelper.FormatEightBytes(new byte[7]).Length);
            byte[] eight = {1, 2, 3, 4, 250, 6, 7, 8};
            byte[] twelve = {1, 2, 3, 4, 250, 6, 7, 8, 9, 10, 11, 12};
            Add(ScriptSecurityHelper.FormatEightBytes(eight) == ScriptSecurityHelper.FormatEightBytes(twelve));
            Add(ScriptSecurityHelper.FormatEightBytes(eight) == "01020304fa060708");
            SecurityException missing = Raised<SecurityException>(() => ScriptSecurityHelper.GetHelperMethod("Check"));
            Add(missing != null && missing.Message == "The script security helper is not available");
            SecurityException forNull = Raised<SecurityException>(() => ScriptSecurityHelper.GetHelperMethod(null));
            Add(forNull != null && forNull.Message == missing.Message);
            Add(ScriptSecurityHelper.FindTypeInAssembly("System.String", "NoSuchAssembly") == null);
            Add(ScriptSecurityHelper.FindTypeInAssembly("NoSuchType", "mscorlib") == null);
            Add(ScriptSecurityHelper.FindTypeInAssembly("System.String", "mscorlib") == typeof(string));
            Add(ScriptSecurityHelper.FixedQuery1(null, 3));
            Add(ScriptSecurityHelper.FixedQuery2(null));
            Add(ScriptSecurityHelper.FixedQuery3("x"));
            Add(ScriptSecurityHelper.FixedQuery4(null, null));
            Add(ScriptSecurityHelper.FixedQuery5(1, null, "y"));
            return End();
        }
    }
}
