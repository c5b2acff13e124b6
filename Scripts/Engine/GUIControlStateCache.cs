using System;
using System.Collections.Generic;

namespace VexelEngine
{
    // One state object per GUI control ID, kept from one GUI pass to the next: the sliders',
    // text editors' and scroll views' state. GUIUtility's state-object members forward here.
    public static class GUIControlStateCache
    {
        static Dictionary<int, object> s_States;

        static GUIControlStateCache()
        {
            s_States = new Dictionary<int, object>();
        }

        // The state stored under the ID when it is exactly of that type; otherwise a new one
        // made by the type's public parameterless constructor replaces whatever was stored.
        public static object GetControlState(Type t, int controlID)
        {
            object state;
            if (s_States.TryGetValue(controlID, out state) && state != null && state.GetType() == t)
                return state;
            object created = Activator.CreateInstance(t);
            s_States[controlID] = created;
            return created;
        }

        // The state stored under the ID when it is of that type or derives from it, else
        // null; an ID with nothing stored raises KeyNotFoundException.
        public static object FindControlState(Type t, int controlID)
        {
            object state = s_States[controlID];
            return t.IsInstanceOfType(state) ? state : null;
        }

        // As FindControlState, but null for an ID with nothing stored: the GUI's own query.
        internal static object QueryControlState(Type t, int controlID)
        {
            object state;
            return s_States.TryGetValue(controlID, out state) && t.IsInstanceOfType(state) ? state : null;
        }
    }

    // Marks a class whose instances are GUI control states. Nothing in the player reads it.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class GUIControlStateAttribute : Attribute
    {
    }
}
