using System;

// Receivers of engine messages and named calls.
namespace ScriptTests
{
    public struct Point { public int x, y; }
    public struct Other { public float value; }

    public class Receiver : VexelEngine.MonoBehaviour
    {
        void OnLevelWasLoaded(int level) { EventLog.Add("level " + level); }
        void OnApplicationPause(bool paused) { EventLog.Add("pause " + paused); }
        void OnJointBreak(float force) { EventLog.Add("break " + force.ToString("R")); }
        void OnControllerColliderHit(Receiver hit) { EventLog.Add("hit " + (hit == this)); }
        void OnParticleCollision(VexelEngine.GameObject other) { EventLog.Add("particle " + (other != null)); }
        void OnWillRenderObject() { EventLog.Add("willRender"); }
        void OnBecameVisible() { EventLog.Add("visible"); }
        void OnCollisionEnter(object collision) { EventLog.Add("collision"); }

        void TakeDouble(double value) { EventLog.Add("double " + value.ToString("R")); }
        void TakeFloat(float value) { EventLog.Add("float " + value.ToString("R")); }
        void TakeInt(int value) { EventLog.Add("int " + value); }
        void TakeString(string value) { EventLog.Add("string " + value); }
        void TakePoint(Point value) { EventLog.Add("point " + value.x + "," + value.y); }
        void TakeNothing() { EventLog.Add("nothing"); }
        void TakeTwo(int a, int b) { EventLog.Add("two"); }
        void Destroying() { EventLog.Add("destroying"); Native.DestroyGameObjectOf(this); }
    }

    public class SecondReceiver : VexelEngine.MonoBehaviour
    {
        void TakeNothing() { EventLog.Add("second nothing"); }
        void Destroying() { EventLog.Add("second destroying"); }
    }

    public static class Boxes
    {
        public static object Int(int value) { return value; }
        public static object Float(float value) { return value; }
        public static object Double(double value) { return value; }
        public static object NaN() { return double.NaN; }
        public static object Huge() { return 1e30; }
        public static object NegativeHuge() { return -1e30; }
        public static object MakePoint() { Point p; p.x = 3; p.y = 4; return p; }
        public static object MakeOther() { Other o; o.value = 1.5f; return o; }
        public static object Text() { return "hello"; }
    }
}
