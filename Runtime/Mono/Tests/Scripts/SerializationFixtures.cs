using System;
using System.Text;
using VexelEngine;

// Script classes for the tests of script field serialization: which fields are chosen, and
// a class with a field of every serialized type.
namespace VexelTests
{
    public enum SmallMode : byte { Off, On }
    public enum Mode { First, Second, Third }
    public enum BigMode : long { Huge = 1L << 40 }

    [Serializable]
    public class Nested
    {
        public int value;
        public string label;
    }

    [Serializable]
    public struct Pair
    {
        public int number;
        public float weight;
    }

    public class NotSerializable
    {
        public int value;
    }

    public class SelectionBase
    {
        public int inherited;
    }

    public class Selection : SelectionBase
    {
        public int visible;
        private int hidden;
        [SerializeField] private int kept;
        public static int shared;
        public readonly int fixedValue;
        [NonSerialized] public int skipped;
        public const int Constant = 1;
        public Action callback;
        public event Action happened;
        public Selection self;
        public long wide;
        public short narrow;
        public uint unsigned;
        public object anything;
        public NotSerializable plain;
        public Nested inner;
        public Pair pair;
        public int[][] jagged;
        public System.Collections.Generic.List<string> names;

        public int Sum() { return hidden + kept + fixedValue + (happened != null ? 1 : 0); }
        public void Set(int value) { hidden = value; }
    }

    // C# cannot declare a field whose name holds a '.', but other compilers emit such
    // names for their own bookkeeping: this type is made at run time with one between two
    // ordinary public fields.
    public static class DottedFields
    {
        public static Type Make()
        {
            var name = new System.Reflection.AssemblyName("DottedFieldsAssembly");
            var assembly = System.Reflection.Emit.AssemblyBuilder.DefineDynamicAssembly(
                name, System.Reflection.Emit.AssemblyBuilderAccess.Run);
            var module = assembly.DefineDynamicModule("DottedFieldsModule");
            var type = module.DefineType("VexelTests.Dotted", System.Reflection.TypeAttributes.Public |
                                                              System.Reflection.TypeAttributes.Serializable);
            foreach (string field in new[] { "before", "outer.inner", "after" })
                type.DefineField(field, typeof(int), System.Reflection.FieldAttributes.Public);
            return type.CreateType();
        }
    }

    [SerializePrivateVariables]
    public class PrivateSelection
    {
        private int first;
        public int second;
        public int Sum() { return first + second; }
        public void Set(int value) { first = value; }
    }

    public class WithBigEnum
    {
        public BigMode big;
        public int after;
    }

    [Serializable]
    public class ChainA
    {
        public int a;
        public ChainB next;
    }

    [Serializable]
    public class ChainB
    {
        public int b;
        public ChainA next;
    }

    public class Callbacks : ISerializationCallbackReceiver
    {
        public int value;
        public static int before;
        public static int after;
        public static bool throwBefore;

        public virtual void OnBeforeSerialize()
        {
            ++before;
            if (throwBefore)
                throw new InvalidOperationException("before");
        }
        public virtual void OnAfterDeserialize() { ++after; }

        public static void Reset(bool throwing)
        {
            before = after = DerivedCallbacks.derivedBefore = 0;
            throwBefore = throwing;
        }
        public static string Counts() { return before + " " + after + " " + DerivedCallbacks.derivedBefore; }
    }

    public class DerivedCallbacks : Callbacks
    {
        public int more;
        public static int derivedBefore;
        public override void OnBeforeSerialize() { ++derivedBefore; base.OnBeforeSerialize(); }
    }

    public class AllTypes
    {
        public bool flag;
        public byte small;
        public int count;
        public float ratio;
        public double precise;
        public string text;
        public Vector2 vector2;
        public Vector3 vector3;
        public Vector4 vector4;
        public Rect rect;
        public Quaternion rotation;
        public Matrix4x4 matrix;
        public Bounds bounds;
        public Color color;
        public Color32 color32;
        public LayerMask mask;
        public Mode mode;
        public SmallMode smallMode;
        public Nested inner;
        public Pair pair;
        public bool[] bools;
        public int[] ints;
        public string[] strings;
        public Vector3[] vectors;
        public Pair[] pairs;
        public Nested[] nesteds;
        public System.Collections.Generic.List<int> list;
        public System.Collections.Generic.List<Nested> nestedList;

        public static AllTypes Make()
        {
            AllTypes all = new AllTypes();
            all.flag = true;
            all.small = 200;
            all.count = -7;
            all.ratio = 0.25f;
            all.precise = 1.0 / 3.0;
            all.text = "abc";
            all.vector2 = new Vector2(1, 2);
            all.vector3 = new Vector3(3, 4, 5);
            all.vector4 = new Vector4(6, 7, 8, 9);
            all.rect = new Rect(10, 11, 12, 13);
            all.rotation = new Quaternion(0.5f, 0.5f, 0.5f, 0.5f);
            all.matrix.m01 = 5;
            all.matrix.m10 = 2;
            all.matrix.m33 = 16;
            all.bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 6, 8));
            all.color = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            all.color32 = new Color32(1, 2, 3, 4);
            all.mask.value = 0x40000001;
            all.mode = Mode.Third;
            all.smallMode = SmallMode.On;
            all.inner = new Nested();
            all.inner.value = 5;
            all.inner.label = "inner";
            all.pair.number = 8;
            all.pair.weight = 0.75f;
            all.bools = new bool[] { true, false, true };
            all.ints = new int[] { 10, 20, 30 };
            all.strings = new string[] { "hello", "", null };
            all.vectors = new Vector3[] { new Vector3(1, 2, 3), new Vector3(4, 5, 6) };
            all.pairs = new Pair[2];
            all.pairs[1].number = 3;
            all.nesteds = new Nested[] { new Nested(), null };
            all.nesteds[0].value = 11;
            all.list = new System.Collections.Generic.List<int> { 4, 5, 6 };
            all.nestedList = new System.Collections.Generic.List<Nested> { new Nested() };
            return all;
        }

        // Every value as text, to compare two instances.
        public static string Describe(AllTypes all)
        {
            StringBuilder text = new StringBuilder();
            text.Append(all.flag).Append(' ').Append(all.small).Append(' ').Append(all.count).Append(' ');
            text.Append(all.ratio).Append(' ').Append(all.precise.ToString("R")).Append(' ').Append(all.text).Append(' ');
            text.Append(all.vector2.x).Append(all.vector2.y).Append(' ');
            text.Append(all.vector3.x).Append(all.vector3.y).Append(all.vector3.z).Append(' ');
            text.Append(all.vector4.w).Append(' ').Append(all.rect.x).Append(all.rect.height).Append(' ');
            text.Append(all.rotation.w).Append(' ').Append(all.matrix.m01).Append(all.matrix.m10).Append(all.matrix.m33);
            text.Append(' ').Append(all.bounds.center.z).Append(all.bounds.extents.z).Append(' ');
            text.Append(all.color.a).Append(' ').Append(all.color32.r).Append(all.color32.a).Append(' ');
            text.Append(all.mask.value).Append(' ').Append(all.mode).Append(' ').Append(all.smallMode).Append(' ');
            text.Append(all.inner == null ? "null" : all.inner.value + all.inner.label).Append(' ');
            text.Append(all.pair.number).Append(all.pair.weight).Append(" [");
            foreach (bool b in all.bools) text.Append(b).Append(',');
            foreach (int i in all.ints) text.Append(i).Append(',');
            foreach (string s in all.strings) text.Append(s == null ? "null" : s).Append(',');
            foreach (Vector3 v in all.vectors) text.Append(v.z).Append(',');
            foreach (Pair p in all.pairs) text.Append(p.number).Append(',');
            foreach (Nested i in all.nesteds) text.Append(i == null ? "null" : i.value.ToString()).Append(',');
            text.Append("] list ").Append(all.list == null ? "null" : all.list.Count + ":" + string.Join(",", all.list));
            text.Append(" nesteds ").Append(all.nestedList == null ? "null" : all.nestedList.Count.ToString());
            return text.ToString();
        }
    }
}
