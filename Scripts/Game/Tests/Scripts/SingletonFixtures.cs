using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace GameTests
{
    // Managers that count their Init calls; one type per case, since each type has its own
    // instance.
    public class PlainManager : SceneSingleton<PlainManager>
    {
        public static int inits;
        public override void Init() { ++inits; }
    }

    public class PairedManager : SceneSingleton<PairedManager>
    {
        public static int inits;
        public override void Init() { ++inits; }
    }

    public class CreatedManager : SceneSingleton<CreatedManager>
    {
        public static int inits;
        public override void Init() { ++inits; }
    }

    public class DestroyedManager : SceneSingleton<DestroyedManager>
    {
        public static int inits;
        public override void Init() { ++inits; }
    }

    public class ClaimedManager : SceneSingleton<ClaimedManager>
    {
        public static int inits;
        public override void Init() { ++inits; }
    }

    // An Init that resolves its own type, and one that resolves another manager.
    public class SelfManager : SceneSingleton<SelfManager>
    {
        public static int inits;
        public static bool sameInside;

        public override void Init()
        {
            ++inits;
            sameInside = GetInstance() == this;
        }
    }

    public class OuterManager : SceneSingleton<OuterManager>
    {
        public static List<string> order = new List<string>();

        public override void Init()
        {
            order.Add("outer begins");
            InnerManager.GetInstance();
            order.Add("outer ends");
        }
    }

    public class InnerManager : SceneSingleton<InnerManager>
    {
        public override void Init() { OuterManager.order.Add("inner"); }
    }

    public static class SingletonFixtures
    {
        // Results of mixed kinds: booleans as 1 or 0, numbers widened.
        static void AddAll(params object[] values)
        {
            foreach (object value in values)
                Add(value is bool ? ((bool)value ? 1.0 : 0.0) : System.Convert.ToDouble(value));
        }

        public static double[] Resolution()
        {
            Begin();
            new GameObject("plain", typeof(PlainManager));
            PlainManager first = PlainManager.GetInstance();
            AddAll(first == PlainManager.Instance, PlainManager.inits);
            Add(Object.FindObjectsOfType(typeof(PlainManager)).Length);

            new GameObject("paired a", typeof(PairedManager));
            new GameObject("paired b", typeof(PairedManager));
            Object expected = Object.FindObjectsOfType(typeof(PairedManager))[0];
            AddAll(PairedManager.GetInstance() == expected, PairedManager.inits);

            return End();
        }

        // Called alone: its warning is the only message.
        public static double[] Creation()
        {
            Begin();
            CreatedManager created = CreatedManager.GetInstance();
            AddAll(created != null, created.gameObject.name == "CreatedManager", CreatedManager.inits);
            Add(Object.FindObjectsOfType(typeof(CreatedManager)).Length);
            return End();
        }

        public static double[] Lifetimes()
        {
            Begin();
            DestroyedManager gone = DestroyedManager.GetInstance();
            Object.DestroyImmediate(gone.gameObject);
            DestroyedManager next = DestroyedManager.GetInstance();
            AddAll(next != null, DestroyedManager.inits);
            DestroyedManager.ClearInstance();
            AddAll(DestroyedManager.GetInstance() == next, DestroyedManager.inits);

            ClaimedManager claimed = new GameObject("claimed", typeof(ClaimedManager)).GetComponent<ClaimedManager>();
            claimed.ClaimInstance();
            AddAll(ClaimedManager.GetInstance() == claimed, ClaimedManager.inits);

            new GameObject("self", typeof(SelfManager));
            SelfManager.GetInstance();
            AddAll(SelfManager.inits, SelfManager.sameInside);
            return End();
        }

        public static string[] NestedInit()
        {
            new GameObject("outer", typeof(OuterManager));
            new GameObject("inner", typeof(InnerManager));
            OuterManager.GetInstance();
            return OuterManager.order.ToArray();
        }
    }
}
