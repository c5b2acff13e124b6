using System.Runtime.CompilerServices;

// Receivers of the plug-in messages the native tests queue; what they get goes into the
// script tests' event log.
namespace ScriptTests
{
    public static class PluginNative
    {
        // Queues Take(argument) for the named object; implemented by the test program.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Enqueue(string objectName, int argument);
    }

    public class PluginReceiver : VexelEngine.MonoBehaviour
    {
        static string Describe(object value)
        {
            if (value == null)
                return "null";
            object[] array = value as object[];
            if (array != null)
            {
                string[] parts = new string[array.Length];
                for (int i = 0; i < array.Length; ++i)
                    parts[i] = Describe(array[i]);
                return "[" + string.Join(",", parts) + "]";
            }
            if (value is string)
                return "\"" + ((string)value).Replace("\0", "\\0") + "\"(" + ((string)value).Length + ")";
            return value.GetType().Name + " " + value;
        }

        void Take(object value) { EventLog.Add(Native.NameOf(this) + " " + Describe(value)); }

        void Ping() { EventLog.Add(Native.NameOf(this) + " ping"); }

        // How many arrays the value nests before something that is not an array.
        void Depth(object value)
        {
            int arrays = 0;
            while (value is object[])
            {
                ++arrays;
                object[] array = (object[])value;
                value = array.Length > 0 ? array[0] : null;
            }
            EventLog.Add(arrays + " then " + Describe(value));
        }

        // Queues a message for this object while the queue is being delivered.
        void Requeue(object value)
        {
            EventLog.Add("requeue " + Describe(value));
            PluginNative.Enqueue(Native.NameOf(this), (int)value + 1);
        }
    }
}
