using System;

namespace VexelEngine
{
    // The on-screen keyboard. Until the platform's in-process keyboard lands, this shell keeps
    // the state in managed fields: Open records its arguments, and tests drive text, active,
    // done and cancelled by hand.
    public sealed class TouchScreenKeyboard
    {
        // The platform's keyboard object; none until the platform keyboard exists.
        internal IntPtr m_Ptr;

        public string text = "";
        public bool active = true;
        public bool done;
        public bool wasCanceled;

        public int openedType;
        public bool openedAutocorrection;
        public bool openedMultiline;
        public bool openedSecure;
        public bool openedAlert;
        public string openedPlaceholder = "";

        public static bool hideInput;
        public static TouchScreenKeyboard lastOpened;
        public static int openCount;

        public static TouchScreenKeyboard Open(string text, int keyboardType, bool autocorrection, bool multiline,
                                               bool secure, bool alert, string textPlaceholder)
        {
            TouchScreenKeyboard keyboard = new TouchScreenKeyboard
            {
                text = text ?? "",
                openedType = keyboardType,
                openedAutocorrection = autocorrection,
                openedMultiline = multiline,
                openedSecure = secure,
                openedAlert = alert,
                openedPlaceholder = textPlaceholder ?? "",
            };
            lastOpened = keyboard;
            ++openCount;
            return keyboard;
        }

        public static TouchScreenKeyboard Open(string text, int keyboardType, bool autocorrection, bool multiline,
                                               bool secure)
        {
            return Open(text, keyboardType, autocorrection, multiline, secure, false, "");
        }
    }
}
