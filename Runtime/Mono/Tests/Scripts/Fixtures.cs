using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

// Managed fixtures of the scripting bridge's tests.
namespace VexelTests
{
    public static class Calls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int NativeAdd(int a, int b);

        [DllImport("__Internal")]
        static extern int vexel_test_exported_triple(int value);

        public static int CallNativeAdd(int a, int b) { return NativeAdd(a, b); }
        public static int CallExported(int value) { return vexel_test_exported_triple(value); }

        // With double intermediates x * x does not overflow for 1e20.
        public static float SquareOverSelf(float x) { return x * x / x; }

        public static int s_Calls;
        public static void CountCall() { s_Calls++; }
    }

    public class Target : VexelEngine.MonoBehaviour
    {
        public int counter;
        public void Tick() { counter++; }
        public void TwoInts(int a, int b) { counter = a * 10 + b; }
        public void TakesComponent(VexelEngine.Component component) { counter = ReferenceEquals(component, null) ? -1 : 1; }
        public static void StaticMethod() { Calls.s_Calls++; }
        public static int StaticWithInt(int value) { return value + 1; }
        public void Throws() { throw new InvalidOperationException("boom"); }
        public bool ReturnsTrue() { return true; }
        public bool ReturnsFalse() { return false; }
        public string Echo(string text) { return text; }
    }

    public class Base
    {
        public void BaseOnly() { }
        public static void StaticOnly() { }
        public void Overloaded() { }
        public virtual int Virtual() { return 1; }
    }

    public class Derived : Base
    {
        public void Overloaded(int value) { }
        public override int Virtual() { return 2; }
    }

    public class Outer
    {
        public class Inner { }
    }

    public class List<T> { }

    public class WithConstructor
    {
        public int value;
        public WithConstructor() { value = 42; }
        public WithConstructor(int v) { value = v; }
    }

    // Has only a constructor with a parameter; the parameterless one is its base's.
    public class OnlyBaseDefault : WithConstructor
    {
        public OnlyBaseDefault(int v) : base(v) { }
    }

    public class ThrowingConstructor
    {
        public ThrowingConstructor() { throw new NotSupportedException("no"); }
    }

    public class Inner
    {
        public int value = 7;
    }

    public class Holder
    {
        public Inner field;
    }

    public struct ValueHolder
    {
        public int padding;
        public Inner field;
    }

    // Old objects that native code fills with young ones.
    public class OldStore
    {
        public object field;
        public object[] items;
    }

    public static class Garbage
    {
        public static void Churn(int count)
        {
            object keep = null;
            for (int i = 0; i < count; ++i)
                keep = new byte[64];
            GC.KeepAlive(keep);
        }

        public static void Collect() { GC.Collect(); GC.WaitForPendingFinalizers(); GC.Collect(); }
    }

    // Stand-ins for the stack-trace utility's entry points.
    public static class StackTraceStandIns
    {
        static void ThrowingExtract(object exception, out string message, out string stackTrace)
        {
            throw new FormatException("cannot extract");
        }

        static string ThrowingPostprocess(string text, bool strip) { throw new FormatException("cannot strip"); }
    }

    // Internal calls that raise managed exceptions; the managed side reports what arrived.
    public static class Raisers
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Raise(int which, string text);

        public static string CatchRaised(int which, string text)
        {
            try
            {
                Raise(which, text);
                return "returned";
            }
            catch (Exception e)
            {
                Type type = e.GetType();
                return type.Namespace + "." + type.Name + "|" + type.Assembly.GetName().Name + "|" + e.Message;
            }
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public class Element
    {
        public int number;
        public float weight;
    }

    // Internal calls of the binding glue; the managed side reports what arrived.
    public static class Bindings
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int ConvertOrRaise(VexelEngine.Object wrapper);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int ArrayToVector(Element[] elements);

        public static string CatchConvert(VexelEngine.Object wrapper)
        {
            try { return "converted " + ConvertOrRaise(wrapper); }
            catch (Exception e) { return e.GetType().Name + "|" + e.Message; }
        }

        public static string CatchArrayToVector(Element[] elements)
        {
            try { return "converted " + ArrayToVector(elements); }
            catch (Exception e) { return e.GetType().Name + "|" + e.Message; }
        }
    }
}

namespace VexelTests
{
    // Value types for the layout check: a display mode with its first two fields swapped
    // against the native one, and a record that matches its native one.
    public struct SwappedMode
    {
        public int m_Height;
        public int m_Width;
        public int m_RefreshRate;
    }

    public struct HandleRecord
    {
        public int m_ID;
        public IntPtr m_Handle;
    }
}
