namespace VexelEngine
{
    // A GUI event. Until the engine fills it from its own event queue, code (and tests) push
    // one with Push; the key members are plain fields.
    public sealed class Event
    {
        public const int KeyDownType = 4;

        public const int ShiftModifier = 1;
        public const int ControlModifier = 2;
        public const int AltModifier = 4;
        public const int CommandModifier = 8;

        static Event s_Current;

        public int rawType;
        public KeyCode keyCode;
        public int modifiers;
        public char character;
        public bool used;

        public static Event current
        {
            get { return s_Current; }
            set { s_Current = value; }
        }

        public bool shift { get { return (modifiers & ShiftModifier) != 0; } }
        public bool control { get { return (modifiers & ControlModifier) != 0; } }
        public bool alt { get { return (modifiers & AltModifier) != 0; } }
        public bool command { get { return (modifiers & CommandModifier) != 0; } }

        public static Event KeyboardEvent(KeyCode key, int modifiers)
        {
            return new Event { rawType = KeyDownType, keyCode = key, modifiers = modifiers };
        }

        public void Use()
        {
            used = true;
        }

        static void Internal_MakeMasterEventCurrent() { }
    }
}
