using System;
using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // BetterList's cases in the order of the driver's table.
    public static class BetterListCases
    {
        static BetterList<string> Of(params string[] values)
        {
            BetterList<string> list = new BetterList<string>();
            foreach (string value in values)
                list.Add(value);
            return list;
        }

        static BetterList<int> Filled(int count)
        {
            BetterList<int> list = new BetterList<int>();
            for (int i = 0; i < count; ++i)
                list.Add(i);
            return list;
        }

        static bool Same(BetterList<string> list, params string[] expected)
        {
            if (list.count != expected.Length)
                return false;
            for (int i = 0; i < expected.Length; ++i)
                if (list[i] != expected[i])
                    return false;
            return true;
        }

        static double Digits(BetterList<int> list)
        {
            double digits = 0;
            for (int i = 0; i < list.count; ++i)
                digits = digits * 10 + list.items[i];
            return digits;
        }

        struct Keyed
        {
            public int key;
            public int order;
        }

        static void Growth()
        {
            Add(new BetterList<int>().items == null);
            Add(Filled(1).items.Length);
            Add(Filled(33).items.Length);
            Add(Filled(65).items.Length);
        }

        static void Insertion()
        {
            BetterList<string> list = Of("a", "b", "c");
            list.Insert(3, "x");
            Add(list.count);
            Add(list[3] == "x");
            list.Insert(-1, "y");
            Add(list[4] == "y");
            list.Insert(99, "z");
            Add(list[5] == "z");
            BetterList<int> full = Filled(32);
            full.Insert(1, 100);
            Add(full.items.Length);
            Add(full[1] == 100 && full[2] == 1 && full.count == 33 && full[32] == 31);
        }

        static void Removal()
        {
            BetterList<string> list = Of("a", "b", "c");
            list.RemoveAt(3);
            Add(list.count);
            list.RemoveAt(-1);
            Add(list.count);
            list.RemoveAt(0);
            Add(list.count);
            Add(Same(list, "b", "c"));
            Add(list.items[2] == null);

            BetterList<string> cleared = Of("a", "b");
            cleared.Clear();
            Add(cleared.count);
            Add(cleared.items[0] == "a");
            BetterList<string> empty = new BetterList<string>();
            Add(empty.Pop() == null);
            Add(empty.count);
            BetterList<int> numbers = Filled(3);
            numbers.RemoveAt(0);
            Add(numbers.Pop());
            Add(numbers.items[1]);
        }

        static void Trimming()
        {
            BetterList<int> list = Filled(5);
            int[] array = list.ToArray();
            Add(array.Length);
            Add(array == list.items);
            list.Add(5);
            Add(list.items.Length);
            BetterList<int> empty = Filled(1);
            empty.RemoveAt(0);
            empty.Trim();
            Add(empty.items == null);
            Add(new BetterList<int>().ToArray() == null);
            BetterList<int> released = Filled(3);
            released.Release();
            Add(released.items == null && released.count == 0);
        }

        static void Indexing()
        {
            BetterList<int> list = Filled(3);
            list.items[3] = 7;
            Add(list[3]);
            Add(Raises<IndexOutOfRangeException>(() => list[32].ToString()));
            Add(Raises<IndexOutOfRangeException>(() => new BetterList<int>()[0].ToString()));
        }

        static void Equality()
        {
            BetterList<string> list = Of("a", "b", "a");
            Add(list.Remove("a"));
            Add(Same(list, "b", "a"));
            Add(list.items[2] == null);
            BetterList<string> withNull = Of(null, "x");
            Add(withNull.Remove(null));
            withNull = Of(null, "x");
            Add(withNull.Contains("x"));
            Add(withNull.IndexOf("x"));
            Add(withNull.Contains(null));
            Add(withNull.Contains("y"));
            BetterList<string> none = new BetterList<string>();
            Add(none.IndexOf("x"));
            Add(none.Remove("x"));
        }

        static void Sorting()
        {
            BetterList<int> list = new BetterList<int>();
            list.Add(3);
            list.Add(1);
            list.Add(2);
            list.Sort((a, b) => a.CompareTo(b));
            Add(Digits(list));

            BetterList<Keyed> keyed = new BetterList<Keyed>();
            int[] keys = { 2, 1, 2, 1, 0, 2 };
            for (int i = 0; i < keys.Length; ++i)
                keyed.Add(new Keyed { key = keys[i], order = i });
            keyed.Sort((a, b) => a.key - b.key);
            bool stable = true;
            for (int i = 1; i < keyed.count; ++i)
            {
                Keyed before = keyed.items[i - 1], after = keyed.items[i];
                stable &= before.key < after.key || (before.key == after.key && before.order < after.order);
            }
            Add(stable);

            int comparisons = 0;
            new BetterList<int>().Sort((a, b) => { ++comparisons; return 0; });
            Add(comparisons);
            Filled(1).Sort((a, b) => { ++comparisons; return 0; });
            Add(comparisons);
        }

        static void Enumeration()
        {
            BetterList<int> list = new BetterList<int>();
            list.Add(1);
            list.Add(2);
            list.Add(3);
            double digits = 0;
            foreach (int value in list)
                digits = digits * 10 + value;
            Add(digits);

            int seen = 0;
            foreach (int value in list)
            {
                if (value == 1)
                    list.Add(4);
                ++seen;
            }
            Add(seen);

            int none = 0;
            foreach (int value in new BetterList<int>())
                ++none;
            Add(none);

            IEnumerator<int> enumerator = list.GetEnumerator();
            Add(Raises<NotSupportedException>(() => enumerator.Reset()));
            enumerator.Dispose();
            Add(enumerator.MoveNext());
        }

        static void Ranges()
        {
            BetterList<int> list = Filled(30);
            list.AddRange(new int[] {30, 31, 32, 33, 34}, 5);
            Add(list.count);
            Add(list.items.Length);
            Add(list[29] == 29 && list[30] == 30 && list[34] == 34);
            // Past a doubling more than once.
            BetterList<int> empty = new BetterList<int>();
            empty.AddRange(new int[100], 100);
            Add(empty.items.Length);
            list.AddRange(new int[] {7, 8}, 5);
            Add(list.count);
            list.AddRange(null, 3);
            list.AddRange(new int[] {9}, 0);
            list.AddRange(new int[] {9}, -1);
            Add(list.count);
        }

        public static double[] Results()
        {
            Begin();
            Growth();
            Insertion();
            Removal();
            Trimming();
            Indexing();
            Equality();
            Sorting();
            Enumeration();
            Ranges();
            return End();
        }
    }
}
