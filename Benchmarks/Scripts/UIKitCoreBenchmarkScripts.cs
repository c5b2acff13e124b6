using System.Collections.Generic;
using System.Reflection;
using VexelEngine;

namespace VexelBenchmarks
{
    // The members a value link copies between.
    public class LinkedValues : MonoBehaviour
    {
        public int from;
        public int to;
    }

    // Value links and localised lookups beside the plain reflection and dictionary work they
    // stand for, 1,000 operations a pass.
    public static class UIKitCoreLoops
    {
        public const int kOps = 1000;

        static UIValueLink s_Link;
        static LinkedValues s_Values;
        static FieldInfo s_From, s_To;
        static Dictionary<string, string[]> s_Csv;
        static Dictionary<string, string[]> s_Plain;
        static string[] s_Keys;

        static void Setup()
        {
            if (s_Link != null)
                return;
            GameObject go = new GameObject("Linked");
            s_Values = go.AddComponent<LinkedValues>();
            s_Link = go.AddComponent<UIValueLink>();
            s_Link.source = new UIPropertyPath(s_Values, "from");
            s_Link.destination = new UIPropertyPath(s_Values, "to");
            s_From = typeof(LinkedValues).GetField("from");
            s_To = typeof(LinkedValues).GetField("to");

            s_Keys = new string[64];
            var csv = new System.Text.StringBuilder("KEY,English,Deutsch\n");
            s_Plain = new Dictionary<string, string[]>();
            for (int i = 0; i < s_Keys.Length; ++i)
            {
                s_Keys[i] = "label" + i;
                csv.Append(s_Keys[i]).Append(",Text ").Append(i).Append(",Text ").Append(i).Append('\n');
                s_Plain[s_Keys[i]] = new[] { "Text " + i, "Text " + i };
            }
            byte[] table = System.Text.Encoding.UTF8.GetBytes(csv.ToString());
            UILocalizationTable.loaderHook = name => name == "Localization" ? table : null;
            UILocalizationTable.SetLanguage("Deutsch");
            if (UILocalizationTable.Lookup(s_Keys[3]) != "Text 3")
                throw new System.InvalidOperationException("the table did not load");
            s_Csv = s_Plain;
        }

        public static int LinkSyncs()
        {
            Setup();
            for (int i = 0; i < kOps; ++i)
            {
                s_Values.from = i;
                s_Link.Sync();
            }
            return s_Values.to;
        }

        public static int CachedFieldCopies()
        {
            Setup();
            for (int i = 0; i < kOps; ++i)
            {
                s_Values.from = i;
                s_To.SetValue(s_Values, s_From.GetValue(s_Values));
            }
            return s_Values.to;
        }

        public static int Lookups()
        {
            Setup();
            int length = 0;
            for (int i = 0; i < kOps; ++i)
                length += UILocalizationTable.Lookup(s_Keys[i & 63]).Length;
            return length;
        }

        // What a lookup stands for: the mobile key made, two probes, the text taken.
        public static int DictionaryLookups()
        {
            Setup();
            int length = 0;
            string[] texts;
            for (int i = 0; i < kOps; ++i)
            {
                string key = s_Keys[i & 63];
                if (!s_Csv.TryGetValue(key + " Mobile", out texts))
                    s_Csv.TryGetValue(key, out texts);
                length += texts[1].Length;
            }
            return length;
        }
    }

    // What a spring mover's step stands for: the same spring and position write.
    public class SpringPeer : MonoBehaviour
    {
        public Transform cachedTransform;
        public Vector3 target;
        public float strength = 10f;

        public void Step()
        {
            Vector3 after = UIMath.SpringLerp3(cachedTransform.localPosition, target, strength,
                                               UIRealClock.GetDeltaTime());
            cachedTransform.localPosition = after;
        }
    }

    // 100 spring movers a frame (objects without a panel, far from their targets) beside 100
    // peers doing the same work.
    public static class UIKitMoverLoops
    {
        public const int kMovers = 100;

        static UISpringMover[] s_Movers;
        static SpringPeer[] s_Peers;

        static void Setup()
        {
            if (s_Movers != null)
                return;
            s_Movers = new UISpringMover[kMovers];
            s_Peers = new SpringPeer[kMovers];
            Vector3 far = new Vector3(100000f, 100000f, 0f);
            for (int i = 0; i < kMovers; ++i)
            {
                s_Movers[i] = UISpringMover.Begin(new GameObject("Mover"), far, 10f);
                s_Movers[i].CacheComponents();
                s_Peers[i] = new GameObject("Peer").AddComponent<SpringPeer>();
                s_Peers[i].cachedTransform = s_Peers[i].transform;
                s_Peers[i].target = far;
            }
        }

        public static int MoverFrames()
        {
            Setup();
            for (int i = 0; i < kMovers; ++i)
                s_Movers[i].Advance();
            return kMovers;
        }

        public static int PeerFrames()
        {
            Setup();
            for (int i = 0; i < kMovers; ++i)
                s_Peers[i].Step();
            return kMovers;
        }
    }
}
