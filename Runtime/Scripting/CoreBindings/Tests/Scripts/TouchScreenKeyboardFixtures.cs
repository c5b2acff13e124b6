using VexelEngine;

namespace CoreBindingTests
{
    // TouchScreenKeyboard over the keyboard the native test installs; each answer as a text.
    public static class TouchScreenKeyboardCases
    {
        static string Flags(TouchScreenKeyboard keyboard)
        {
            return keyboard.active + " " + keyboard.done + " " + keyboard.wasCanceled + " " +
                   TouchScreenKeyboard.visible + " '" + keyboard.text + "'";
        }

        public static string[] OpenPollAndReopen()
        {
            TouchScreenKeyboard first = TouchScreenKeyboard.Open("hi");
            string opened = Flags(first);
            TouchScreenKeyboard second = new TouchScreenKeyboard(
                "pin", TouchScreenKeyboardType.NumberPad, false, true, true, true, "code");
            second.text = "typed";
            string typed = Flags(second);
            Rect area = TouchScreenKeyboard.area;
            TouchScreenKeyboard.hideInput = true;
            second.active = false;
            string hidden = Flags(first);
            second.active = true;
            return new string[] {
                opened, typed, area.ToString(), TouchScreenKeyboard.hideInput.ToString(), hidden,
                Flags(first),
            };
        }

        static string Flags(iPhoneKeyboard keyboard)
        {
            return keyboard.active + " " + keyboard.done + " " + iPhoneKeyboard.visible + " '" + keyboard.text + "'";
        }

        // The older handle: the same steps as OpenPollAndReopen, its settings in one record.
        public static string[] OlderHandle()
        {
            iPhoneKeyboard first = iPhoneKeyboard.Open("hi");
            string opened = Flags(first);
            iPhoneKeyboard second = new iPhoneKeyboard(
                "pin", TouchScreenKeyboardType.NumberPad, false, true, true, true, "code");
            second.text = "typed";
            string typed = Flags(second);
            Rect area = iPhoneKeyboard.area;
            iPhoneKeyboard.hideInput = true;
            second.active = false;
            string hidden = Flags(first);
            second.active = true;
            return new string[] {
                opened, typed, area.ToString(), TouchScreenKeyboard.hideInput.ToString(), hidden, Flags(first),
            };
        }

        // A keyboard whose native settings are gone answers empty and ignores its setters.
        public static string[] Destroyed()
        {
            TouchScreenKeyboard keyboard = TouchScreenKeyboard.Open("gone");
            typeof(TouchScreenKeyboard).GetMethod("Destroy", System.Reflection.BindingFlags.NonPublic |
                                                             System.Reflection.BindingFlags.Instance)
                .Invoke(keyboard, null);
            keyboard.text = "ignored";
            keyboard.active = true;
            return new string[] { Flags(keyboard) };
        }
    }
}
