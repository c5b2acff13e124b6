using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The settings a keyboard is made with, booleans as 0 or 1.
    [StructLayout(LayoutKind.Sequential)]
    internal struct TouchScreenKeyboard_InternalConstructorHelperArguments
    {
        public uint keyboardType;
        public uint autocorrection;
        public uint multiline;
        public uint secure;
        public uint alert;
    }

    // A handle on the platform's one on-screen keyboard. Each handle remembers its settings so
    // that setting active shows the keyboard again; all handles share the one keyboard, so
    // closing it through either affects both. Scripts poll it once per frame.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class TouchScreenKeyboard
    {
        // The native settings; must stay the first field.
        internal IntPtr m_Ptr;

        public TouchScreenKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                   bool multiline, bool secure, bool alert, string textPlaceholder)
        {
            TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
            arguments.keyboardType = (uint)keyboardType;
            arguments.autocorrection = autocorrection ? 1u : 0u;
            arguments.multiline = multiline ? 1u : 0u;
            arguments.secure = secure ? 1u : 0u;
            arguments.alert = alert ? 1u : 0u;
            TouchScreenKeyboard_InternalConstructorHelper(ref arguments, text, textPlaceholder);
        }

        ~TouchScreenKeyboard()
        {
            Destroy();
        }

        // Frees the native settings; the keyboard stays as it is.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();

        // Makes the native settings and shows the keyboard.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void TouchScreenKeyboard_InternalConstructorHelper(
            ref TouchScreenKeyboard_InternalConstructorHelperArguments arguments, string text, string textPlaceholder);

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType = TouchScreenKeyboardType.Default,
                                               bool autocorrection = true, bool multiline = false, bool secure = false,
                                               bool alert = false, string textPlaceholder = "")
        {
            return new TouchScreenKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
        }

        // The same with the keyboard type as its platform number (types outside 0-7 show the
        // default keyboard).
        public static TouchScreenKeyboard Open(string text, int keyboardType, bool autocorrection, bool multiline,
                                               bool secure, bool alert = false, string textPlaceholder = "")
        {
            return Open(text, (TouchScreenKeyboardType)keyboardType, autocorrection, multiline, secure, alert,
                        textPlaceholder);
        }

        // The text being typed; after Cancel, the opening text.
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Suppresses the input line above the keyboard for every keyboard (some layouts keep it).
        public static extern bool hideInput
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Setting true shows the keyboard again with this handle's settings and an empty text.
        public extern bool active
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool done
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool wasCanceled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_area(out Rect area);

        // The keyboard's rectangle in pixels of the screen; zero while hidden.
        public static Rect area { get { Rect r; INTERNAL_get_area(out r); return r; } }

        public static extern bool visible
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
