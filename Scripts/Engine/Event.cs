using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The GUI event a callback handles: a handle on one native event record, which it owns and
    // frees when it is finalised. The GUI dispatch makes the engine's master event current
    // before each callback and copies the delivered event into its record.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
        // The native record; must stay the first field.
        internal IntPtr m_Ptr;

        static Event s_Current;
        static Event s_MasterEvent;

        // How a key name of ParseKeyEvent treats the function-key modifier.
        enum FunctionKeyBit
        {
            Unchanged,
            Set,
            Cleared,
        }

        struct KeyName
        {
            public readonly char character;
            public readonly KeyCode keyCode;
            public readonly FunctionKeyBit functionKey;

            public KeyName(char character, KeyCode keyCode, FunctionKeyBit functionKey)
            {
                this.character = character;
                this.keyCode = keyCode;
                this.functionKey = functionKey;
            }
        }

        // The tables of ParseKeyEvent, made on its first call.
        static class KeyTables
        {
            // The names it knows beyond single characters and key-code names.
            internal static readonly Dictionary<string, KeyName> names = MakeKeyNames();

            // The key-code names, matched ignoring case (never numbers or lists, as Enum.Parse
            // would take them).
            internal static readonly Dictionary<string, KeyCode> keyCodes = MakeKeyCodeNames();
        }

        public Event()
        {
            Init();
        }

        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentException("The event to copy may not be null.");
            InitCopy(other);
        }

        // Adopts the native record without copying it.
        internal Event(IntPtr ptr)
        {
            InitPtr(ptr);
        }

        ~Event()
        {
            Cleanup();
        }

        // The event GUI code handles; null puts the master event back.
        public static Event current
        {
            get { return s_Current; }
            set
            {
                s_Current = value ?? s_MasterEvent;
                Internal_SetNativeEvent(s_Current.m_Ptr);
            }
        }

        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
            Internal_SetNativeEvent(s_MasterEvent.m_Ptr);
        }

        // The stored type, unfiltered.
        public extern EventType rawType
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Reads the type as GUI code sees it (disabled GUI, clip region); writes the stored one.
        public extern EventType type
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern EventType GetTypeForControl(int controlID);

        public Vector2 mousePosition
        {
            get { Vector2 value; Internal_GetMousePosition(out value); return value; }
            set { Internal_SetMousePosition(value); }
        }

        public Vector2 mouseDelta
        {
            get { Vector2 value; Internal_GetMouseDelta(out value); return value; }
            set { Internal_SetMouseDelta(value); }
        }

        public extern int button
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern EventModifiers modifiers
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float pressure
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int clickCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern char character
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // Never null: a record without a command name reads as the empty text.
        public extern string commandName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern KeyCode keyCode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // A GUI event has no ray into the scene: reads give the same fixed ray, writes are
        // ignored.
        public Ray ray
        {
            get { return new Ray(new Vector3(0, 1, 0), new Vector3(0, 1, 0)); }
            set { }
        }

        bool ModifierSet(EventModifiers bit)
        {
            return (modifiers & bit) != 0;
        }

        void SetModifier(EventModifiers bit, bool value)
        {
            modifiers = value ? modifiers | bit : modifiers & ~bit;
        }

        public bool shift
        {
            get { return ModifierSet(EventModifiers.Shift); }
            set { SetModifier(EventModifiers.Shift, value); }
        }

        public bool control
        {
            get { return ModifierSet(EventModifiers.Control); }
            set { SetModifier(EventModifiers.Control, value); }
        }

        public bool alt
        {
            get { return ModifierSet(EventModifiers.Alt); }
            set { SetModifier(EventModifiers.Alt, value); }
        }

        public bool command
        {
            get { return ModifierSet(EventModifiers.Command); }
            set { SetModifier(EventModifiers.Command, value); }
        }

        public bool modifierBit4
        {
            get { return ModifierSet(EventModifiers.ModifierBit4); }
            set { SetModifier(EventModifiers.ModifierBit4, value); }
        }

        public bool modifierBit5
        {
            get { return ModifierSet(EventModifiers.ModifierBit5); }
            set { SetModifier(EventModifiers.ModifierBit5, value); }
        }

        public bool functionKey
        {
            get { return ModifierSet(EventModifiers.FunctionKey); }
        }

        public bool isKey
        {
            get
            {
                EventType t = type;
                return t == EventType.KeyDown || t == EventType.KeyUp;
            }
        }

        public bool isMouse
        {
            get
            {
                EventType t = type;
                return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseMove ||
                       t == EventType.MouseDrag;
            }
        }

        // Marks the event used: every later reader sees type Used.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Use();

        // Moves the oldest queued input event into outEvent; false when the queue is empty.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool PopEvent(Event outEvent);

        // A key-down event from a description: modifier prefixes ("#" shift, "^" control,
        // "&" alt, "%" command) then a key name, a single character or a key-code name.
        public static Event ParseKeyEvent(string key)
        {
            Event result = new Event();
            result.type = EventType.KeyDown;
            if (string.IsNullOrEmpty(key))
                return result;

            int start = 0;
            EventModifiers prefixes = 0;
            for (; start < key.Length; ++start)
            {
                EventModifiers bit = PrefixModifier(key[start]);
                if (bit == 0)
                    break;
                prefixes |= bit;
            }
            result.modifiers = prefixes;

            // Invariant lower case: under a culture's rules "INSERT" could become a name the
            // table lacks (the dotless i).
            string name = key.Substring(start).ToLowerInvariant();
            KeyName entry;
            if (KeyTables.names.TryGetValue(name, out entry))
            {
                result.character = entry.character;
                result.keyCode = entry.keyCode;
                if (entry.functionKey == FunctionKeyBit.Set)
                    result.modifiers |= EventModifiers.FunctionKey;
                else if (entry.functionKey == FunctionKeyBit.Cleared)
                    result.modifiers &= ~EventModifiers.FunctionKey;
                return result;
            }
            if (name.Length == 1)
            {
                result.character = name[0];
                result.keyCode = (KeyCode)name[0];
                if (prefixes != 0)
                    result.character = '\0';
                return result;
            }
            KeyCode code;
            if (KeyTables.keyCodes.TryGetValue(name, out code))
                result.keyCode = code;
            else
                Debug.LogError(string.Format("Unable to find key name that matches '{0}'", name));
            return result;
        }

        static EventModifiers PrefixModifier(char c)
        {
            switch (c)
            {
                case '#': return EventModifiers.Shift;
                case '^': return EventModifiers.Control;
                case '&': return EventModifiers.Alt;
                case '%': return EventModifiers.Command;
                default: return 0;
            }
        }

        static Dictionary<string, KeyName> MakeKeyNames()
        {
            var names = new Dictionary<string, KeyName>(StringComparer.Ordinal);
            for (int digit = 0; digit <= 9; ++digit)
                names.Add("[" + digit + "]",
                          new KeyName((char)('0' + digit), KeyCode.Keypad0 + digit, FunctionKeyBit.Unchanged));
            names.Add("[.]", new KeyName('.', KeyCode.KeypadPeriod, FunctionKeyBit.Unchanged));
            names.Add("[/]", new KeyName('/', KeyCode.KeypadDivide, FunctionKeyBit.Unchanged));
            names.Add("[-]", new KeyName('-', KeyCode.KeypadMinus, FunctionKeyBit.Unchanged));
            names.Add("[+]", new KeyName('+', KeyCode.KeypadPlus, FunctionKeyBit.Unchanged));
            names.Add("[=]", new KeyName('=', KeyCode.KeypadEquals, FunctionKeyBit.Unchanged));
            names.Add("[equals]", new KeyName('=', KeyCode.KeypadEquals, FunctionKeyBit.Unchanged));
            names.Add("[enter]", new KeyName('\n', KeyCode.KeypadEnter, FunctionKeyBit.Unchanged));
            names.Add("up", new KeyName('\0', KeyCode.UpArrow, FunctionKeyBit.Set));
            names.Add("down", new KeyName('\0', KeyCode.DownArrow, FunctionKeyBit.Set));
            names.Add("left", new KeyName('\0', KeyCode.LeftArrow, FunctionKeyBit.Set));
            names.Add("right", new KeyName('\0', KeyCode.RightArrow, FunctionKeyBit.Set));
            names.Add("insert", new KeyName('\0', KeyCode.Insert, FunctionKeyBit.Set));
            names.Add("home", new KeyName('\0', KeyCode.Home, FunctionKeyBit.Set));
            names.Add("end", new KeyName('\0', KeyCode.End, FunctionKeyBit.Set));
            names.Add("pagedown", new KeyName('\0', KeyCode.PageDown, FunctionKeyBit.Set));
            names.Add("pageup", new KeyName('\0', KeyCode.PageUp, FunctionKeyBit.Set));
            names.Add("pgup", new KeyName('\0', KeyCode.PageUp, FunctionKeyBit.Set));
            names.Add("pgdown", new KeyName('\0', KeyCode.PageDown, FunctionKeyBit.Set));
            names.Add("backspace", new KeyName('\0', KeyCode.Backspace, FunctionKeyBit.Set));
            names.Add("delete", new KeyName('\0', KeyCode.Delete, FunctionKeyBit.Set));
            names.Add("tab", new KeyName('\0', KeyCode.Tab, FunctionKeyBit.Unchanged));
            for (int f = 1; f <= 15; ++f)
                names.Add("f" + f, new KeyName('\0', KeyCode.F1 + (f - 1), FunctionKeyBit.Set));
            names.Add("escape", new KeyName('\0', KeyCode.Escape, FunctionKeyBit.Unchanged));
            names.Add("return", new KeyName('\n', KeyCode.Return, FunctionKeyBit.Cleared));
            names.Add("space", new KeyName(' ', KeyCode.Space, FunctionKeyBit.Cleared));
            return names;
        }

        static Dictionary<string, KeyCode> MakeKeyCodeNames()
        {
            var names = new Dictionary<string, KeyCode>(StringComparer.OrdinalIgnoreCase);
            foreach (string name in Enum.GetNames(typeof(KeyCode)))
                names[name] = (KeyCode)Enum.Parse(typeof(KeyCode), name);
            return names;
        }

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            if (obj.GetType() != GetType())
                return false;
            Event other = (Event)obj;
            if (type != other.type || modifiers != other.modifiers)
                return false;
            if (isKey)
                return keyCode == other.keyCode;
            if (isMouse)
                return mousePosition == other.mousePosition;
            return false;
        }

        // Mouse events hash their type and modifiers only: Equals lets positions differ by
        // less than the vector tolerance, so the position cannot take part.
        public override int GetHashCode()
        {
            int hash = 1;
            if (isKey)
                hash = (ushort)keyCode;
            else if (isMouse)
                hash = (int)type;
            return unchecked(hash * 37) | (int)modifiers;
        }

        public override string ToString()
        {
            if (isKey)
            {
                if (character == '\0')
                    return string.Format("Event:{0}   Modifiers:{1}   KeyCode:{2}", type, modifiers, keyCode);
                return string.Format("Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}", type, (int)character,
                                     modifiers, keyCode);
            }
            if (isMouse)
                return string.Format("Event:{0}   Position:{1} Modifiers:{2}", type, mousePosition, modifiers);
            if (type == EventType.ExecuteCommand || type == EventType.ValidateCommand)
                return string.Format("Event:{0}  \"{1}\"", type, commandName);
            return type.ToString();
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Cleanup();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitCopy(Event other);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitPtr(IntPtr ptr);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetNativeEvent(IntPtr ptr);

        void Internal_SetMousePosition(Vector2 value)
        {
            INTERNAL_CALL_Internal_SetMousePosition(this, ref value);
        }

        void Internal_SetMouseDelta(Vector2 value)
        {
            INTERNAL_CALL_Internal_SetMouseDelta(this, ref value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_GetMousePosition(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_SetMousePosition(Event self, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_GetMouseDelta(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_SetMouseDelta(Event self, ref Vector2 value);
    }
}
