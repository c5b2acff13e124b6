using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public class GUI
    {
        // The control hints: kinds of control never take each other's IDs. Distinct from each
        // other and from the native button's.
        internal static readonly int s_BoxHint = "VexelGUI.Box".GetHashCode();
        internal static readonly int s_RepeatButtonHint = "VexelGUI.RepeatButton".GetHashCode();
        internal static readonly int s_ToggleHint = "VexelGUI.Toggle".GetHashCode();
        internal static readonly int s_ButtonGridHint = "VexelGUI.ButtonGrid".GetHashCode();
        internal static readonly int s_SliderHint = "VexelGUI.Slider".GetHashCode();
        internal static readonly int s_BeginGroupHint = "VexelGUI.BeginGroup".GetHashCode();
        internal static readonly int s_ScrollViewHint = "VexelGUI.ScrollView".GetHashCode();

        // How far a scrollbar's arrow button moves it.
        internal static float scrollStepSize = 10;
        // The scrollbar whose arrow button was pressed last.
        internal static int scrollControlID;
        // The text field that owns the on-screen keyboard.
        internal static int hotTextField = -1;
        // The side of the slider thumb where a page scroll started.
        internal static int scrollTroughSide;

        // Seconds on a clock that only moves forward; tests set their own.
        internal static Func<double> repeatClock = MonotonicSeconds;
        static readonly System.Diagnostics.Stopwatch s_Monotonic = System.Diagnostics.Stopwatch.StartNew();
        // When a held scroll button steps again, on repeatClock.
        internal static double nextScrollStepTime = repeatClock();

        // A held button steps on its press, again after the first delay, then at most once per
        // repeat delay.
        internal const double kFirstRepeatDelay = 0.25;
        internal const double kRepeatDelay = 0.03;

        static GUISkin s_Skin;
        static Rect s_ToolTipRect;

        static double MonotonicSeconds()
        {
            return s_Monotonic.Elapsed.TotalSeconds;
        }

        // The press of a repeating scroll button: its first step, then a wait.
        internal static void StartScrollRepeat()
        {
            nextScrollStepTime = repeatClock() + kFirstRepeatDelay;
        }

        // While the button stays held: whether it steps now.
        internal static bool ScrollRepeatDue()
        {
            double now = repeatClock();
            if (now < nextScrollStepTime)
                return false;
            nextScrollStepTime = now + kRepeatDelay;
            return true;
        }

        // The body of a window, given the window's ID.
        public delegate void WindowFunction(int id);

        // The window pass runs a window's body through here, in the window's own layout cache
        // and with the window's skin.
        static void CallWindowDelegate(Delegate func, int id, object skin, int forceRect, float width,
                                       float height, object style)
        {
            GUILayoutUtility.SelectCache(id, true);
            GUISkin callerSkin = s_Skin;
            bool layout = Event.current.type == EventType.Layout;
            if (layout)
            {
                GUILayoutOption[] options = forceRect != 0
                    ? new[] {new GUILayoutOption(GUILayoutOptionKind.FixedWidth, width),
                             new GUILayoutOption(GUILayoutOptionKind.FixedHeight, height)}
                    : null;
                GUILayoutUtility.BeginWindowLayout(id, (style as GUIStyle) ?? GUIStyle.none, options);
            }
            GUISkin windowSkin = skin as GUISkin;
            if (windowSkin != null)
            {
                s_Skin = windowSkin;
                windowSkin.MakeCurrent();
            }
            WindowFunction function = func as WindowFunction;
            if (function != null)
                function(id);
            if (layout)
                GUILayoutUtility.PerformLayout();
            s_Skin = callerSkin;
            if (callerSkin != null)
                callerSkin.MakeCurrent();
        }

        // The skin the controls take their default styles from; null installs the default one.
        public static GUISkin skin
        {
            get
            {
                GUIUtility.CheckOnGUI();
                return s_Skin;
            }
            set
            {
                GUIUtility.CheckOnGUI();
                if (value == null)
                    value = GUIUtility.GetDefaultSkin();
                s_Skin = value;
                if (value != null)
                    value.MakeCurrent();
            }
        }

        // The matrix GUI coordinates go through; one that cannot be inverted is refused.
        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set { GUIClip.SetMatrix(value); }
        }

        // Kept for scripts; nothing reads it.
        public static Rect tooltipRect
        {
            get { return s_ToolTipRect; }
            set { s_ToolTipRect = value; }
        }

        // The tint of everything the GUI draws, of the backgrounds and of the contents.
        public static Color color
        {
            get { Color value; INTERNAL_get_color(out value); return value; }
            set { INTERNAL_set_color(ref value); }
        }

        public static Color backgroundColor
        {
            get { Color value; INTERNAL_get_backgroundColor(out value); return value; }
            set { INTERNAL_set_backgroundColor(ref value); }
        }

        public static Color contentColor
        {
            get { Color value; INTERNAL_get_contentColor(out value); return value; }
            set { INTERNAL_set_contentColor(ref value); }
        }

        public static extern bool changed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern int depth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The mouse tooltip, else the keyboard one; setting sets both.
        public static string tooltip
        {
            get { return Internal_GetTooltip() ?? string.Empty; }
            set { Internal_SetTooltip(value); }
        }

        internal static string mouseTooltip
        {
            get { return Internal_GetMouseTooltip(); }
        }

        internal static extern Material blendMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        internal static extern Material blitMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        internal static extern bool usePageScrollbars
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), s_Skin.label); }
        public static void Label(Rect position, Texture image) { Label(position, GUIContent.Temp(image), s_Skin.label); }
        public static void Label(Rect position, GUIContent content) { Label(position, content, s_Skin.label); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Temp(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Temp(image), style); }

        // A label drawn with the style; its tooltip shows while the mouse is over it.
        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            DoLabel(position, content, style.m_Ptr);
        }

        public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), s_Skin.box); }
        public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), s_Skin.box); }
        public static void Box(Rect position, GUIContent content) { Box(position, content, s_Skin.box); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Temp(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Temp(image), style); }

        // A passive control: drawn on repaint, reacts to nothing.
        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BoxHint, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        public static bool Button(Rect position, string text) { return Button(position, GUIContent.Temp(text), s_Skin.button); }
        public static bool Button(Rect position, Texture image) { return Button(position, GUIContent.Temp(image), s_Skin.button); }
        public static bool Button(Rect position, GUIContent content) { return Button(position, content, s_Skin.button); }
        public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIContent.Temp(text), style); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIContent.Temp(image), style); }

        // A button drawn with the style: true once when it was clicked, or pressed with Space
        // while it has keyboard focus.
        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            return DoButton(position, content, style.m_Ptr);
        }

        public static bool RepeatButton(Rect position, string text) { return DoRepeatButton(position, GUIContent.Temp(text), s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, Texture image) { return DoRepeatButton(position, GUIContent.Temp(image), s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content) { return DoRepeatButton(position, content, s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, string text, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.Native); }
        public static bool RepeatButton(Rect position, Texture image, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(image), style, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style) { return DoRepeatButton(position, content, style, FocusType.Native); }

        // True on every repaint while the button is held with the mouse over it, and once for a
        // release over it.
        internal static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_RepeatButtonHint, focusType, position);
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(current.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        current.Use();
                    }
                    return false;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return false;
                    GUIUtility.hotControl = 0;
                    current.Use();
                    return position.Contains(current.mousePosition);
                case EventType.Repaint:
                    style.Draw(position, content, id);
                    return id == GUIUtility.hotControl && position.Contains(current.mousePosition);
                default:
                    return false;
            }
        }

        public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIContent.Temp(image), s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, GUIContent content) { return Toggle(position, value, content, s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(text), style); }
        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(image), style); }

        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ToggleHint, FocusType.Native, position);
            return DoToggle(position, id, value, content, style.m_Ptr);
        }

        public static bool Toggle(Rect position, int id, bool value, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            return DoToggle(position, id, value, content, style.m_Ptr);
        }

        internal static bool DoToggle(Rect position, int id, bool value, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
        }

        public static string TextField(Rect position, string text) { return DoTextControl(position, text, -1, false, s_Skin.textField); }
        public static string TextField(Rect position, string text, int maxLength) { return DoTextControl(position, text, maxLength, false, s_Skin.textField); }
        public static string TextField(Rect position, string text, GUIStyle style) { return DoTextControl(position, text, -1, false, style); }
        // Decision kept as specified: this form is multi-line, unlike its siblings.
        public static string TextField(Rect position, string text, int maxLength, GUIStyle style) { return DoTextControl(position, text, maxLength, true, style); }

        public static string TextArea(Rect position, string text) { return DoTextControl(position, text, -1, true, s_Skin.textArea); }
        public static string TextArea(Rect position, string text, int maxLength) { return DoTextControl(position, text, maxLength, true, s_Skin.textArea); }
        public static string TextArea(Rect position, string text, GUIStyle style) { return DoTextControl(position, text, -1, true, style); }
        // Decision kept as specified: the forms with a maximum length and a style are single-line.
        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style) { return DoTextControl(position, text, maxLength, false, style); }

        public static string TextArea(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(content.text, content.image);
            return DoTextControl(position, temp, maxLength, false, style);
        }

        static string DoTextControl(Rect position, string text, int maxLength, bool multiline, GUIStyle style)
        {
            return DoTextControl(position, GUIContent.Temp(text), maxLength, multiline, style);
        }

        static string DoTextControl(Rect position, GUIContent content, int maxLength, bool multiline, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(0, FocusType.Keyboard, position);
            DoTextField(position, id, content, multiline, maxLength, style, null, '\0');
            return content.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar) { return PasswordField(position, password, maskChar, -1, s_Skin.textField); }
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength) { return PasswordField(position, password, maskChar, maxLength, s_Skin.textField); }
        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style) { return PasswordField(position, password, maskChar, -1, style); }

        // The field shows mask characters; the keyboard gets the real password, opened secure.
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength,
                                           GUIStyle style)
        {
            GUIContent content = GUIContent.Temp(MaskedText(password, maskChar));
            bool wasChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(0, FocusType.Keyboard);
            DoTextField(position, id, content, false, maxLength, style, password, maskChar);
            if (changed)
                password = content.text;
            changed = changed || wasChanged;
            return password;
        }

        // What a password field shows and is measured with: on repaint and mouse down one mask
        // character per character, in other events the password itself.
        internal static string MaskedText(string password, char maskChar)
        {
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return new string(maskChar, password.Length);
            return password;
        }

        // The worker of the text controls. A touch opens the on-screen keyboard; every repaint
        // copies its text into the content, which holds the result.
        public static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                       GUIStyle style, string secureText, char maskChar)
        {
            if (maxLength >= 0 && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
            GUIUtility.CheckOnGUI();
            var editor = (TextEditor)GUIUtility.GetControlStateObject(typeof(TextEditor), id);
            editor.content.text = content.text;
            editor.StoreBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            editor.ClampIndices();
            Event current = Event.current;
            if (GUIUtility.keyboardControl == id && current.type != EventType.Layout)
                editor.RefreshScrollOffsetIfTextChanged();
            switch (current.type)
            {
                case EventType.MouseDown:
                    if (position.Contains(current.mousePosition))
                        TouchTextField(id, editor, content, multiline, secureText);
                    break;
                case EventType.Repaint:
                    RepaintTextField(id, editor, content, maxLength, style, secureText, maskChar);
                    break;
            }
        }

        static void TouchTextField(int id, TextEditor editor, GUIContent content, bool multiline, string secureText)
        {
            // Decision kept as specified: the touched field stays the hot control until another
            // control takes it.
            GUIUtility.hotControl = id;
            if (hotTextField != -1 && hotTextField != id)
            {
                var previous = (TextEditor)GUIUtility.QueryControlStateObject(typeof(TextEditor), hotTextField);
                if (previous != null)
                    previous.keyboard = null;
            }
            hotTextField = id;
            if (GUIUtility.keyboardControl != id)
                GUIUtility.keyboardControl = id;
            editor.keyboard = TouchScreenKeyboard.Open(secureText ?? content.text, 0, true, multiline,
                                                       secureText != null);
            Event.current.Use();
        }

        static void RepaintTextField(int id, TextEditor editor, GUIContent content, int maxLength, GUIStyle style,
                                     string secureText, char maskChar)
        {
            if (editor.keyboard != null)
            {
                string typed = editor.keyboard.text;
                if (maxLength >= 0 && typed.Length > maxLength)
                    typed = typed.Substring(0, maxLength);
                content.text = typed;
                if (editor.keyboard.done)
                {
                    editor.keyboard = null;
                    changed = true;
                }
            }
            string kept = content.text;
            if (secureText != null)
                content.text = new string(maskChar, content.text.Length);
            style.Draw(editor.position, content, id, false);
            content.text = kept;
        }

        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, ScaleMode.StretchToFill, true, 0);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode)
        {
            DrawTexture(position, image, scaleMode, true, 0);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend)
        {
            DrawTexture(position, image, scaleMode, alphaBlend, 0);
        }

        // On repaint: the image scaled into the rectangle; an aspect of 0 takes the image's own.
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend,
                                       float imageAspect)
        {
            GUIUtility.CheckOnGUI();
            if (Event.current.type != EventType.Repaint)
                return;
            if (image == null)
            {
                Debug.LogWarning("null texture passed to GUI.DrawTexture");
                return;
            }
            if (imageAspect == 0)
                imageAspect = (float)image.width / (float)image.height;
            Rect screenRect, sourceRect;
            if (!CalculateScaledTextureRects(position, scaleMode, imageAspect, out screenRect, out sourceRect))
                return;
            DrawTextureRecord(screenRect, image, sourceRect, alphaBlend);
        }

        // The screen and source rectangles of the scale mode; false for a mode there is none of.
        public static bool CalculateScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect,
                                                       out Rect outScreenRect, out Rect outSourceRect)
        {
            return ScaledTextureRects.Calculate(position, scaleMode, imageAspect, out outScreenRect, out outSourceRect);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords)
        {
            DrawTextureWithTexCoords(position, image, texCoords, true);
        }

        // On repaint: the part of the image in texture coordinates, stretched over the rectangle.
        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            GUIUtility.CheckOnGUI();
            if (Event.current.type == EventType.Repaint)
                DrawTextureRecord(position, image, texCoords, alphaBlend);
        }

        static void DrawTextureRecord(Rect screenRect, Texture image, Rect sourceRect, bool alphaBlend)
        {
            var arguments = new DrawTextureArguments();
            arguments.screenRect = screenRect;
            arguments.texture = image;
            arguments.sourceRect = sourceRect;
            arguments.color = color;
            arguments.material = alphaBlend ? blendMaterial : blitMaterial;
            Graphics.DrawTexture(ref arguments);
        }

        public static void BeginGroup(Rect position) { BeginGroup(position, GUIContent.none, GUIStyle.none); }
        public static void BeginGroup(Rect position, string text) { BeginGroup(position, GUIContent.Temp(text), GUIStyle.none); }
        public static void BeginGroup(Rect position, Texture image) { BeginGroup(position, GUIContent.Temp(image), GUIStyle.none); }
        public static void BeginGroup(Rect position, GUIContent content) { BeginGroup(position, content, GUIStyle.none); }
        public static void BeginGroup(Rect position, GUIStyle style) { BeginGroup(position, GUIContent.none, style); }
        public static void BeginGroup(Rect position, string text, GUIStyle style) { BeginGroup(position, GUIContent.Temp(text), style); }
        public static void BeginGroup(Rect position, Texture image, GUIStyle style) { BeginGroup(position, GUIContent.Temp(image), style); }

        // Until the matching EndGroup, coordinates start at the rectangle's corner and drawing
        // is cut to it. A group with content or a style draws it and takes the mouse over it.
        public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BeginGroupHint, FocusType.Passive);
            if (!ReferenceEquals(content, GUIContent.none) || !ReferenceEquals(style, GUIStyle.none))
            {
                if (Event.current.type == EventType.Repaint)
                    style.Draw(position, content, id);
                else if (position.Contains(Event.current.mousePosition))
                    GUIUtility.mouseUsed = true;
            }
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
        }

        public static void EndGroup()
        {
            GUIClip.Pop();
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, s_Skin.horizontalSlider,
                                    s_Skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue,
                                             GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Native, position);
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true, id);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, s_Skin.verticalSlider,
                                  s_Skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue,
                                           GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Native, position);
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false, id);
        }

        // The value after this event: dragged by the thumb, moved by a press on the track.
        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool horiz, int id)
        {
            GUIUtility.CheckOnGUI();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horiz, id).Handle();
        }

        // The skin's styles of a scrollbar are found by its own style's name and these suffixes
        // (the thumb's is shared).
        static readonly GUIScrollbarStyles s_HorizontalScrollbarStyles =
            new GUIScrollbarStyles("thumb", "leftbutton", "rightbutton");
        static readonly GUIScrollbarStyles s_VerticalScrollbarStyles =
            new GUIScrollbarStyles("thumb", "upbutton", "downbutton");

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                                float rightValue)
        {
            return DoScrollbar(position, value, size, leftValue, rightValue, s_Skin.horizontalScrollbar,
                               s_Skin.horizontalScrollbarThumb, s_Skin.horizontalScrollbarLeftButton,
                               s_Skin.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                                float rightValue, GUIStyle style)
        {
            GUIScrollbarStyles styles = s_HorizontalScrollbarStyles;
            styles.Find(s_Skin, style);
            return DoScrollbar(position, value, size, leftValue, rightValue, style, styles.thumb, styles.min,
                               styles.max, true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue,
                                              float bottomValue)
        {
            return DoScrollbar(position, value, size, topValue, bottomValue, s_Skin.verticalScrollbar,
                               s_Skin.verticalScrollbarThumb, s_Skin.verticalScrollbarUpButton,
                               s_Skin.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue,
                                              float bottomValue, GUIStyle style)
        {
            GUIScrollbarStyles styles = s_VerticalScrollbarStyles;
            styles.Find(s_Skin, style);
            return DoScrollbar(position, value, size, topValue, bottomValue, style, styles.thumb, styles.min,
                               styles.max, false);
        }

        // A slider whose thumb is the visible amount, between two buttons that step it while
        // they are held.
        internal static float DoScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                          GUIStyle style, GUIStyle thumbStyle, GUIStyle leftButton,
                                          GUIStyle rightButton, bool horiz)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Passive, position);
            Rect sliderRect, minRect, maxRect;
            if (horiz)
            {
                sliderRect = new Rect(position.x + leftButton.fixedWidth, position.y,
                                      position.width - leftButton.fixedWidth - rightButton.fixedWidth,
                                      position.height);
                minRect = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
                maxRect = new Rect(position.xMax - rightButton.fixedWidth, position.y, rightButton.fixedWidth,
                                   position.height);
            }
            else
            {
                sliderRect = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                                      position.height - leftButton.fixedHeight - rightButton.fixedHeight);
                minRect = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
                maxRect = new Rect(position.x, position.yMax - rightButton.fixedHeight, position.width,
                                   rightButton.fixedHeight);
            }
            value = Slider(sliderRect, value, size, leftValue, rightValue, style, thumbStyle, horiz, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            float direction = leftValue < rightValue ? 1 : -1;
            if (ScrollbarArrowButton(id, minRect, leftButton))
                value -= scrollStepSize * direction;
            if (ScrollbarArrowButton(id, maxRect, rightButton))
                value += scrollStepSize * direction;
            // Released over a button: the next press on it steps at once again.
            if (wasMouseUp && Event.current.type == EventType.Used)
                scrollControlID = 0;
            return Mathf.Clamp(value, Mathf.Min(leftValue, rightValue), Mathf.Max(leftValue, rightValue) - size);
        }

        // Whether the held arrow button of the scrollbar steps now.
        static bool ScrollbarArrowButton(int scrollbarControlID, Rect position, GUIStyle style)
        {
            if (!DoRepeatButton(position, GUIContent.none, style, FocusType.Passive))
                return false;
            bool firstClick = scrollControlID != scrollbarControlID;
            scrollControlID = scrollbarControlID;
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            if (firstClick)
            {
                StartScrollRepeat();
                return true;
            }
            return ScrollRepeatDue();
        }

        // The open scroll views of the running callback, innermost on top.
        static readonly GenericStack s_ScrollViewStates = new GenericStack();

        // How far one wheel step scrolls, in pixels.
        const float kScrollWheelStep = 20;

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, s_Skin.horizontalScrollbar,
                                   s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   s_Skin.horizontalScrollbar, s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar,
                                   verticalScrollbar, s_Skin.scrollView);
        }

        // This form draws no background.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   horizontalScrollbar, verticalScrollbar, GUIStyle.none);
        }

        // Until the matching EndScrollView, drawing goes into the view rectangle, moved by the
        // scroll position and cut to the part of the position the bars leave. Bars appear
        // where the view does not fit; a bar whose style is GUIStyle.none is never drawn and
        // then only limits the scroll position.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                              GUIStyle background)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ScrollViewHint, FocusType.Passive);
            var state = (ScrollViewState)GUIUtility.GetControlStateObject(typeof(ScrollViewState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.visibleRect = state.viewRect = viewRect;
            state.visibleRect.width = position.width;
            state.visibleRect.height = position.height;
            s_ScrollViewStates.Push(state);

            Rect clip = position;
            switch (Event.current.type)
            {
                case EventType.Layout:
                    // The IDs both scrollbars take on the other events.
                    TakeScrollbarIDs();
                    TakeScrollbarIDs();
                    break;
                case EventType.Used:
                    break;
                default:
                    scrollPosition = state.DoBars(ref clip, alwaysShowHorizontal, alwaysShowVertical,
                                                  horizontalScrollbar, verticalScrollbar, background);
                    break;
            }
            GUIClip.Push(clip,
                         new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x),
                                     Mathf.Round(-scrollPosition.y - viewRect.y)),
                         Vector2.zero, false);
            return scrollPosition;
        }

        // The IDs of one scrollbar that is not shown, so later controls keep theirs.
        internal static void TakeScrollbarIDs()
        {
            GUIUtility.GetControlID(s_SliderHint, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHint, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHint, FocusType.Passive);
        }

        public static void EndScrollView()
        {
            EndScrollView(true);
        }

        // A wheel step over the view scrolls it; the script gets the new position from its
        // next BeginScrollView.
        public static void EndScrollView(bool handleScrollWheel)
        {
            var state = (ScrollViewState)s_ScrollViewStates.Peek();
            GUIUtility.CheckOnGUI();
            GUIClip.Pop();
            s_ScrollViewStates.Pop();
            Event current = Event.current;
            if (!handleScrollWheel || current.type != EventType.ScrollWheel ||
                !state.position.Contains(current.mousePosition))
                return;
            Vector2 delta = current.mouseDelta;
            state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + delta.x * kScrollWheelStep, 0,
                                                 state.viewRect.width - state.visibleRect.width);
            state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + delta.y * kScrollWheelStep, 0,
                                                 state.viewRect.height - state.visibleRect.height);
            state.apply = true;
            current.Use();
        }

        // The innermost open scroll view scrolls until the rectangle (in view coordinates) is
        // visible, from its next begin.
        public static void ScrollTo(Rect position)
        {
            if (s_ScrollViewStates.Count > 0)
                ((ScrollViewState)s_ScrollViewStates.Peek()).ScrollTowards(position, float.PositiveInfinity);
        }

        // As ScrollTo, at most maxDelta pixels at a time: true while it still has to move.
        public static bool ScrollTowards(Rect position, float maxDelta)
        {
            if (s_ScrollViewStates.Count == 0)
                return false;
            return ((ScrollViewState)s_ScrollViewStates.Peek()).ScrollTowards(position, maxDelta);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), s_Skin.window, s_Skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), s_Skin.window, s_Skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content) { return DoWindow(id, clientRect, func, content, s_Skin.window, s_Skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, s_Skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), style, s_Skin, true); }

        // A window whose body func draws in the window pass, with the current skin; answers
        // where the window is now (moved when it was dragged since the last call).
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, title, style, s_Skin, true);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), s_Skin.window, s_Skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), s_Skin.window, s_Skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content) { return DoModalWindow(id, clientRect, func, content, s_Skin.window, s_Skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), style, s_Skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), style, s_Skin); }

        // As Window, but while it is shown no control behind it gets the mouse.
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, content, style, s_Skin);
        }

        // A window pass inside the script's callback; the caller's automatic layout and matrix
        // are as they were afterwards, whatever the window functions did.
        internal static void BeginWindows(int skinMode, int editorWindowInstanceID)
        {
            var caller = new GUILayoutUtility.LayoutCache(GUILayoutUtility.current);
            Matrix4x4 callerMatrix = matrix;
            Internal_BeginWindows();
            matrix = callerMatrix;
            GUILayoutUtility.current.CopyFrom(caller);
        }

        internal static void EndWindows()
        {
            var caller = new GUILayoutUtility.LayoutCache(GUILayoutUtility.current);
            Internal_EndWindows();
            GUILayoutUtility.current.CopyFrom(caller);
        }

        // The skin's segment styles of a toolbar are found by its style's name and these.
        const string kToolbarFirstSuffix = "left";
        const string kToolbarMiddleSuffix = "mid";
        const string kToolbarLastSuffix = "right";

        public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIContent.Temp(texts), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIContent.Temp(images), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, GUIContent[] contents) { return Toolbar(position, selected, contents, s_Skin.button); }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(texts), style); }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(images), style); }

        // One row of buttons drawn as one joined bar; answers the selected index.
        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle first, middle, last;
            FindToolbarStyles(ref style, out first, out middle, out last);
            return GUIButtonGrid.Do(position, selected, contents, contents.Length, style, first, middle, last);
        }

        internal static void FindToolbarStyles(ref GUIStyle style, out GUIStyle first, out GUIStyle middle,
                                               out GUIStyle last)
        {
            FindSegmentStyles(ref style, out first, out middle, out last, kToolbarFirstSuffix, kToolbarMiddleSuffix,
                              kToolbarLastSuffix);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int xCount) { return SelectionGrid(position, selected, content, xCount, null); }
        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style); }

        // Rows of xCount buttons in one style; answers the selected index.
        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
        {
            if (style == null)
                style = s_Skin.button;
            return GUIButtonGrid.Do(position, selected, contents, xCount, style, style, style, style);
        }

        // The skin's styles named after the style and the suffixes; a missing middle style is
        // the style itself, a missing first or last the middle one.
        internal static void FindSegmentStyles(ref GUIStyle style, out GUIStyle first, out GUIStyle middle,
                                               out GUIStyle last, string firstSuffix, string middleSuffix,
                                               string lastSuffix)
        {
            if (style == null)
                style = s_Skin.button;
            string name = style.name;
            middle = s_Skin.FindStyle(name + middleSuffix) ?? style;
            first = s_Skin.FindStyle(name + firstSuffix) ?? middle;
            last = s_Skin.FindStyle(name + lastSuffix) ?? middle;
        }

        internal static bool DoButton(Rect position, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoButton(ref position, content, style);
        }

        internal static void DoLabel(Rect position, GUIContent content, IntPtr style)
        {
            INTERNAL_CALL_DoLabel(ref position, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_color(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_color(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_backgroundColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_backgroundColor(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_contentColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_contentColor(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetTooltip();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetTooltip(string value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetMouseTooltip();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content,
                                                  IntPtr style);

        // Makes sure the texture that masks GUI drawing to its clip region exists.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InitializeGUIClipTexture();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNextControlName(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetNameOfFocusedControl();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FocusControl(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InternalRepaintEditorWindow();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FocusWindow(int windowID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnfocusWindow();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BringWindowToFront(int windowID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BringWindowToBack(int windowID);

        // A window at clientRect (kept as dragged unless forceRect) whose body runs in the
        // window pass; answers where it is.
        internal static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style,
                                      object skin, bool forceRect)
        {
            return INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRect);
        }

        // The one window that takes every event while it is shown.
        internal static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent title,
                                           GUIStyle style, object skin)
        {
            return INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, title, style, skin);
        }

        // Inside a window's body: the mouse drags the window by the part of it in position.
        public static void DragWindow(Rect position)
        {
            INTERNAL_CALL_DragWindow(ref position);
        }

        public static void DragWindow()
        {
            DragWindow(new Rect(0, 0, 10000, 10000));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent title,
                                                  GUIStyle style, object skin, bool forceRect);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowFunction func,
                                                       GUIContent title, GUIStyle style, object skin);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DragWindow(ref Rect position);

        // A window pass of the script's own, inside its GUI callback.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_BeginWindows();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_EndWindows();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);
    }
}
