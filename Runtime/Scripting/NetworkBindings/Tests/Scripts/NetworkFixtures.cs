using System;
using System.Collections;
using System.Reflection;
using VexelEngine;
using ScriptTests;

namespace NetworkBindingTests
{
    // The script of a networked game object; "who" names the peer it lives on. Every call
    // writes one event "<who> <method> <values>".
    public class Receiver : MonoBehaviour
    {
        public string who;
        public static BitStream s_Kept;

        static string Info(NetworkMessageInfo info)
        {
            return "from " + info.sender + " view " + info.viewID + " at " + info.timestamp;
        }

        [RPC]
        void Hit(int value, NetworkMessageInfo info) { EventLog.Add(who + " Hit " + value + " " + Info(info)); }

        [RPC]
        void Move(int a, float b, Vector3 c) { EventLog.Add(who + " Move " + a + " " + b + " " + c.x + "," + c.y + "," + c.z); }

        [RPC]
        void Flag(bool on, NetworkPlayer player, NetworkViewID id, Quaternion q)
        {
            EventLog.Add(who + " Flag " + on + " " + player + " " + id + " " + q.x + "," + q.y + "," + q.z + "," + q.w);
        }

        [RPC]
        void Text(string text) { EventLog.Add(who + " Text " + (text == null ? "null" : text.Length.ToString())); }

        [RPC]
        void Bytes(byte[] bytes) { EventLog.Add(who + " Bytes " + bytes.Length); }

        [RPC]
        void Arrays(bool[] a, byte[] b, int[] c, float[] d, NetworkPlayer[] e, NetworkViewID[] f, Vector3[] g,
                    Quaternion[] h)
        {
            EventLog.Add(who + " Arrays " + a[1] + " " + b[2] + " " + c[0] + " " + d[1] + " " + e[0] + " " + f[0] + " " +
                         g[1].z + " " + h[0].w + " " + (a.Length + b.Length + c.Length + d.Length + e.Length +
                                                        f.Length + g.Length + h.Length));
        }

        [RPC]
        void Names(string[] names) { EventLog.Add(who + " Names"); }

        [RPC]
        void Flat(Vector2 v) { EventLog.Add(who + " Flat"); }

        void Plain(int value) { EventLog.Add(who + " Plain"); }

        [RPC]
        void Throws() { EventLog.Add(who + " Throws first"); throw new InvalidOperationException("first script"); }

        [RPC]
        void Twice(int value) { EventLog.Add(who + " Twice first " + value); }

        [RPC]
        IEnumerator Later()
        {
            EventLog.Add(who + " Later start");
            yield return null;
            EventLog.Add(who + " Later resumed");
        }

        void OnNetworkInstantiate(NetworkMessageInfo info) { EventLog.Add(who + " Instantiated " + Info(info)); }

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            s_Kept = stream;
            EventLog.Add(who + " Serialize bound " + Bound(stream) + " " + Info(info));
        }

        // Whether the stream is bound to the engine's packer.
        public static bool Bound(BitStream stream)
        {
            FieldInfo field = typeof(BitStream).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance);
            return (IntPtr)field.GetValue(stream) != IntPtr.Zero;
        }

        public static string KeptBound() { return s_Kept == null ? "none" : Bound(s_Kept).ToString(); }
    }

    // A second script on the same object.
    public class Second : MonoBehaviour
    {
        public string who;

        [RPC]
        void Throws() { EventLog.Add(who + " Throws second"); }

        [RPC]
        void Twice(int value) { EventLog.Add(who + " Twice second " + value); }
    }

    // A second script whose declaration of Twice differs.
    public class Mismatch : MonoBehaviour
    {
        [RPC]
        void Twice(string value) { }
    }

    // Argument arrays the native tests send with.
    public static class Arguments
    {
        public static object[] Of(int value) { return new object[] { value }; }
        public static object[] Move() { return new object[] { 7, 0.5f, new Vector3(1, 2, 3) }; }

        public static object[] Flag()
        {
            return new object[] { true, new NetworkPlayer(), NetworkViewID.unassigned, new Quaternion(0, 0, 0.6f, 0.8f) };
        }

        public static object[] Text(int length) { return new object[] { new string('x', length) }; }
        // Three UTF-8 bytes a character.
        public static object[] Euros(int count) { return new object[] { new string('\u20ac', count) }; }
        public static object[] Bytes(int length) { return new object[] { new byte[length] }; }

        public static object[] Arrays()
        {
            return new object[] {
                new bool[] { false, true }, new byte[] { 1, 2, 3 }, new int[] { -5 }, new float[] { 0, 2.5f },
                new NetworkPlayer[] { new NetworkPlayer() }, new NetworkViewID[] { NetworkViewID.unassigned },
                new Vector3[] { Vector3.zero, new Vector3(0, 0, 9) }, new Quaternion[] { new Quaternion(0, 0, 0, 1) }
            };
        }

        public static object[] Null() { return new object[] { null }; }
        public static object[] Two() { return new object[] { 1, 2 }; }
        public static object[] Wrong() { return new object[] { "five" }; }
        public static object[] Vector2() { return new object[] { new Vector2(1, 2) }; }
        public static object[] Names() { return new object[] { new string[] { "a" } }; }
        public static object[] None() { return new object[0]; }
    }
}
