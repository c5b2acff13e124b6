namespace VexelEngine
{
    // The engine's dialog that asks the user for the access a script requested
    // (Application.RequestUserAuthorization). The user-authorization manager puts it on a
    // hidden game object while a request waits for the user and removes it once the request
    // is answered; while it exists the GUI pass sends its events to this dialog alone.
    internal sealed class UserAuthorizationDialog : MonoBehaviour
    {
        const int kWidth = 385;
        const int kHeight = 155;
        const int kWindowID = 0;

        const string kIconName = "WarningSign.psd";
        const string kWindowBackground = "GameSkin/window.png";
        const string kWindowOnBackground = "GameSkin/window on.png";

        static readonly Color kTextColor = new Color(0.9f, 0.9f, 0.9f, 1);
        static readonly GUIContent kTitle = new GUIContent("Access request");
        static readonly GUIContent kQuestion = new GUIContent("This application asks to use");

        Texture2D m_Icon;
        Rect m_WindowRect;

        void Start()
        {
            m_Icon = Resources.GetBuiltinResource(typeof(Texture2D), kIconName) as Texture2D;
            if (Screen.width < kWidth || Screen.height < kHeight)
            {
                Debug.LogError("The screen is too small for the access request dialog: the request is denied");
                Application.ReplyToUserAuthorizationRequest(false);
                return;
            }
            // Nobody could answer a request whose kinds the dialog cannot name, and the modal
            // window would hold every GUI event until a script did.
            int mode = (int)Application.GetUserAuthorizationRequestMode();
            if (mode != 0 && AccessText(mode) == null)
            {
                Debug.LogError("The access request dialog cannot name the kinds of access asked for (" + mode +
                               "): the request is denied");
                Application.ReplyToUserAuthorizationRequest(false);
                return;
            }
            m_WindowRect = new Rect(Screen.width / 2 - 192, Screen.height / 2 - 77, kWidth, kHeight);
        }

        void OnGUI()
        {
            // A screen too small for the window answered the request at start: nothing shows
            // until the manager removes the dialog.
            if (m_WindowRect.width == 0)
                return;
            GUISkin callerSkin = GUI.skin;
            GUISkin skin = GUIUtility.GetBuiltinSkin(0);
            GUI.skin = skin;
            GUIStyle window = new GUIStyle(skin.window);
            SetTextColor(window);
            window.normal.background = Resources.GetBuiltinResource(typeof(Texture2D), kWindowBackground) as Texture2D;
            window.onNormal.background =
                Resources.GetBuiltinResource(typeof(Texture2D), kWindowOnBackground) as Texture2D;
            window.contentOffset = new Vector2(0, -18);
            m_WindowRect = GUI.DoModalWindow(kWindowID, m_WindowRect, DoWindow, kTitle, window, skin);
            GUI.skin = callerSkin;
        }

        void DoWindow(int id)
        {
            GUIStyle text = new GUIStyle(GUI.skin.label);
            SetTextColor(text);

            BeginRow();
            Label(GUIContent.Temp(m_Icon), GUIStyle.none);
            Label(kQuestion, text);
            EndRow();
            string access = AccessText((int)Application.GetUserAuthorizationRequestMode());
            if (access == null)
                return;
            Label(GUIContent.Temp(access), text);

            BeginRow();
            if (Button("Deny"))
                Application.ReplyToUserAuthorizationRequest(false);
            if (Button("Always allow"))
                Application.ReplyToUserAuthorizationRequest(true, true);
            Space(5);
            if (Button("Allow"))
                Application.ReplyToUserAuthorizationRequest(true);
            EndRow();
        }

        // What the request asks for, or null for a mode that is not camera, microphone or both.
        static string AccessText(int mode)
        {
            switch ((UserAuthorization)mode)
            {
                case UserAuthorization.WebCam | UserAuthorization.Microphone:
                    return "your camera and your microphone.";
                case UserAuthorization.WebCam:
                    return "your camera.";
                case UserAuthorization.Microphone:
                    return "your microphone.";
                default:
                    return null;
            }
        }

        static void SetTextColor(GUIStyle style)
        {
            style.normal.textColor = kTextColor;
            style.hover.textColor = kTextColor;
            style.active.textColor = kTextColor;
            style.focused.textColor = kTextColor;
            style.onNormal.textColor = kTextColor;
            style.onHover.textColor = kTextColor;
            style.onActive.textColor = kTextColor;
            style.onFocused.textColor = kTextColor;
        }

        // The window's body goes through the automatic layout: each control asks the layout
        // engine for its rectangle, in the same order in every event of a frame.
        static void BeginRow()
        {
            GUILayoutUtility.BeginGroup(GUIStyle.none, null, typeof(GUILayoutGroup)).isVertical = false;
        }

        static void EndRow()
        {
            GUILayoutUtility.EndGroup("UserAuthorizationDialog.EndRow");
        }

        static void Label(GUIContent content, GUIStyle style)
        {
            GUI.Label(GUILayoutUtility.GetContentRect(content, style), content, style);
        }

        static bool Button(string caption)
        {
            GUIContent content = GUIContent.Temp(caption);
            GUIStyle style = GUI.skin.button;
            return GUI.Button(GUILayoutUtility.GetContentRect(content, style), content, style);
        }

        static void Space(float pixels)
        {
            GUILayoutUtility.GetSizedRect(pixels, 0, GUILayoutUtility.SpaceStyle,
                                          new GUILayoutOption(GUILayoutOptionKind.FixedWidth, pixels));
        }
    }
}
