using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using VexelEngine;

// Managed fixtures of the internal calls that the bridge's accessor templates make.
namespace VexelTests
{
    // The static members work on one native record, the instance members on the record whose
    // address is the object's first field.
    [StructLayout(LayoutKind.Sequential)]
    public class Record
    {
        internal IntPtr m_Ptr;

        public static extern int count
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern int doubled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float weight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public Vector3 position
        {
            get { Vector3 value; INTERNAL_get_position(out value); return value; }
            set { INTERNAL_set_position(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_position(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_position(ref Vector3 value);

        public Vector3 Moved(Vector3 by, bool twice)
        {
            Vector3 value;
            INTERNAL_CALL_Moved(this, ref by, twice, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Moved(Record self, ref Vector3 by, bool twice, out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool IsAbove(float height);
    }

    // A method of the same name on another class reaches its own native body.
    public static class OtherRecord
    {
        public static extern int count
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    public static class Accessors
    {
        static string Describe(Vector3 v) { return v.x + "," + v.y + "," + v.z; }

        public static string Counts() { return Record.count + " " + OtherRecord.count; }

        // Writes through every setter, then reads every getter back.
        public static string WriteAndRead(Record record, int count, bool enabled, int doubled, float weight)
        {
            Record.count = count;
            Record.enabled = enabled;
            Record.doubled = doubled;
            record.weight = weight;
            return Record.count + " " + Record.enabled + " " + Record.doubled + " " + record.weight;
        }

        public static string MoveAndRead(Record record)
        {
            string before = Describe(record.position);
            Vector3 target;
            target.x = 4;
            target.y = 5;
            target.z = 6;
            record.position = target;
            Vector3 by;
            by.x = 1;
            by.y = 1;
            by.z = -1;
            return before + " " + Describe(record.position) + " " + Describe(record.Moved(by, true)) + " " +
                   Describe(record.Moved(by, false)) + " " + record.IsAbove(4.5f) + " " + record.IsAbove(5.5f);
        }
    }
}
