using System;
using System.Collections.Generic;
using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    public class ProbeBase : MonoBehaviour
    {
        public int baseAmbs;

        void Amb()
        {
            ++baseAmbs;
        }
    }

    // Callback targets: public, private, with parameters, with a result and overloaded.
    public class Probe : ProbeBase
    {
        public int hits, secrets, bads, ambs, twoNumber;
        public string twoText;

        public void Hit()
        {
            ++hits;
        }

        void Secret()
        {
            ++secrets;
        }

        public void Two(int number, string text)
        {
            twoNumber = number;
            twoText = text;
        }

        public int Bad()
        {
            return ++bads;
        }

        public void Amb()
        {
            ++ambs;
        }

        public void Amb(int step)
        {
            ambs += step;
        }
    }

    // UICallbackEntry's cases in the order of the driver's table.
    public static class CallbackCases
    {
        static Probe NewProbe(string name)
        {
            return new GameObject(name).AddComponent<Probe>();
        }

        static bool HasCachedHandler(UICallbackEntry entry)
        {
            FieldInfo field = typeof(UICallbackEntry).GetField("m_CachedHandler", BindingFlags.NonPublic | BindingFlags.Instance);
            return field.GetValue(entry) != null;
        }

        static bool AllNull(object[] values)
        {
            if (values == null)
                return true;
            foreach (object value in values)
                if (value != null)
                    return false;
            return true;
        }

        public static double[] Entries()
        {
            Begin();
            Probe probe = NewProbe("probe");

            UICallbackEntry hit = new UICallbackEntry(probe, "Hit");
            Add(hit.Invoke());
            Add(HasCachedHandler(hit));
            Add(hit.Invoke());
            Add(probe.hits);

            Add(new UICallbackEntry(probe, "Secret").Invoke());
            Add(probe.secrets);
            UICallbackEntry missing = new UICallbackEntry(probe, "Missing");
            Add(missing.Invoke());

            Add(new UICallbackEntry(probe, "Bad").Invoke());
            Add(probe.bads);

            Add(new UICallbackEntry(probe, "Amb").Invoke());
            Add(probe.baseAmbs);
            Add(probe.ambs);

            UICallbackEntry two = new UICallbackEntry(probe, "Two");
            UICallbackEntry.Argument[] arguments = two.arguments;
            Add(arguments.Length);
            Add(arguments[0].expectedType == typeof(int) && arguments[1].expectedType == typeof(string));
            arguments[0].SetValue(5);
            arguments[1].source = probe;
            arguments[1].memberName = "name";
            Add(two.Invoke());
            Add(probe.twoNumber);
            Add(probe.twoText == "probe");
            Add(AllNull(two.argumentValues));
            arguments[0].SetValue("x");
            Add(two.Invoke());
            Add(AllNull(two.argumentValues));
            two.methodName = "Two";
            Add(two.arguments != arguments && two.arguments[0].explicitValue == null);

            Probe doomed = NewProbe("doomed");
            UICallbackEntry gone = new UICallbackEntry(doomed, "Hit");
            Add(gone.Equals(null));
            UnityObjectDestroy(doomed.gameObject);
            Add(gone.Equals(null));

            UICallbackEntry first = new UICallbackEntry(probe, "Two");
            first.arguments[0].SetValue(1);
            UICallbackEntry second = new UICallbackEntry(probe, "Two");
            second.arguments[0].SetValue(2);
            Add(first.Equals(second));
            List<UICallbackEntry> list = new List<UICallbackEntry>();
            UICallbackEntry.AddEntryToList(list, first);
            UICallbackEntry.AddEntryToList(list, second);
            Add(list.Count);
            Add(!ReferenceEquals(list[0], first) && list[0].arguments[0] == first.arguments[0]);

            int lambdaCalls = 0;
            UICallbackEntry raw = new UICallbackEntry(() => ++lambdaCalls);
            Add(raw.isRawHandler);
            Add(raw.IsCallable());
            Add(raw.IsActive());
            Add(raw.ToString() == "[handler]");
            Add(raw.Invoke());
            Add(lambdaCalls);

            Add(hit.ToString() == "Probe/Hit");
            List<UICallbackEntry> handlers = new List<UICallbackEntry>();
            UICallbackEntry added = UICallbackEntry.AddToList(handlers, probe.Hit);
            UICallbackEntry again = UICallbackEntry.AddToListEx(handlers, probe.Hit, true);
            Add(ReferenceEquals(added, again));
            Add(again.runOnce);
            Add(handlers.Count);
            Add(UICallbackEntry.AddToList(null, probe.Hit) == null);
            Add(UICallbackEntry.RemoveFromList(handlers, probe.Hit));
            Add(handlers.Count);
            return End();
        }

        static void UnityObjectDestroy(GameObject go)
        {
            VexelEngine.Object.DestroyImmediate(go);
        }

        // Each entry counts its calls in its own slot of `calls`.
        static UICallbackEntry Counting(int[] calls, int slot, Action also = null)
        {
            return new UICallbackEntry(() => {
                ++calls[slot];
                if (also != null)
                    also();
            });
        }

        // Entries of raw handlers all compare equal, so the list's own Remove would not do.
        static void RemoveRef(List<UICallbackEntry> list, UICallbackEntry entry)
        {
            for (int i = 0; i < list.Count; ++i)
                if (ReferenceEquals(list[i], entry))
                {
                    list.RemoveAt(i);
                    return;
                }
        }

        static double Digits(int[] calls)
        {
            double digits = 0;
            foreach (int count in calls)
                digits = digits * 10 + count;
            return digits;
        }

        public static double[] Lists()
        {
            Begin();
            List<UICallbackEntry> list = new List<UICallbackEntry>();
            int[] calls = new int[3];

            UICallbackEntry b = null;
            list.Add(Counting(calls, 0));
            list.Add(b = Counting(calls, 1, () => RemoveRef(list, b)));
            list.Add(Counting(calls, 2));
            UICallbackEntry.RunList(list);
            Add(Digits(calls));
            Add(list.Count);

            list = new List<UICallbackEntry>();
            calls = new int[3];
            list.Add(Counting(calls, 0, () => list.Add(Counting(calls, 2))));
            list.Add(Counting(calls, 1));
            UICallbackEntry.RunList(list);
            Add(Digits(calls));

            list = new List<UICallbackEntry>();
            calls = new int[2];
            list.Add(Counting(calls, 0, () => list.Clear()));
            list.Add(Counting(calls, 1));
            UICallbackEntry.RunList(list);
            Add(Digits(calls));

            list = new List<UICallbackEntry>();
            calls = new int[2];
            UICallbackEntry thrower = Counting(calls, 0, () => { throw new InvalidOperationException("thrown by A"); });
            thrower.runOnce = true;
            list.Add(thrower);
            list.Add(Counting(calls, 1));
            UICallbackEntry.RunList(list);
            Add(Digits(calls));
            Add(list.Count);

            list = new List<UICallbackEntry>();
            calls = new int[3];
            UICallbackEntry x = Counting(calls, 0);
            UICallbackEntry remover = Counting(calls, 1, () => RemoveRef(list, x));
            remover.runOnce = true;
            list.Add(x);
            list.Add(remover);
            list.Add(Counting(calls, 2));
            UICallbackEntry.RunList(list);
            Add(Digits(calls));
            Add(list.Count);

            list = new List<UICallbackEntry>();
            calls = new int[3];
            list.Add(Counting(calls, 0, () => list.Insert(0, Counting(calls, 2))));
            list.Add(Counting(calls, 1));
            UICallbackEntry.RunList(list);
            Add(Digits(calls));
            Add(list.Count);
            return End();
        }
    }
}
