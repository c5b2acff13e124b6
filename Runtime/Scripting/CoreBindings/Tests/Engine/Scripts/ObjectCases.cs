using System;
using System.Reflection;
using VexelEngine;
using static EngineObjectTests.CaseTexts;
using Object = VexelEngine.Object;

namespace EngineObjectTests
{
    // A script behaviour with data of its own, which a clone must carry.
    public class Carried : MonoBehaviour
    {
        public int count;
        public string label;
    }

    // Engine objects and components: equality, text forms and what their members raise.
    public static class ObjectCases
    {
        static void ClearCachedPointer(Object wrapper)
        {
            FieldInfo cached = typeof(Object).GetField("m_CachedPtr", BindingFlags.NonPublic | BindingFlags.Instance);
            cached.SetValue(wrapper, IntPtr.Zero);
        }

        public static string[] Equality()
        {
            Begin();
            GameObject a = new GameObject("A");
            GameObject b = new GameObject("B");
            Object.DestroyImmediate(a);
            Object.DestroyImmediate(b);
            Add(a == b);
            Add(a == null);
            Add(a.Equals(new object()));
            GameObject live = new GameObject("Live");
            Add(live.Equals(new object()));
            Add(live == a);
            GameObject plain = new GameObject("Plain");
            ClearCachedPointer(plain);
            Add(plain != null);
            Probe probe = live.AddComponent<Probe>();
            ClearCachedPointer(probe);
            Add(probe == null);
            Add(a.ToString());
            Add(live.ToString());
            Add(Level.Hero().ToString());
            return End();
        }

        // Clones of a game object with a script behaviour, and of the behaviour alone: each
        // clone's behaviour is of the source's script, with the source's data.
        public static string[] Cloning()
        {
            Begin();
            GameObject scripted = new GameObject("Scripted");
            Carried carried = scripted.AddComponent<Carried>();
            carried.count = 7;
            carried.label = "seven";
            GameObject clone = (GameObject)Object.Instantiate(scripted);
            Carried inClone = clone.GetComponent<Carried>();
            Add(inClone != null && inClone != carried);
            Add(inClone == null ? "none" : inClone.count + " " + inClone.label);
            Object single = Object.Instantiate(carried);
            Add(single.GetType().Name);
            Carried singleCarried = single as Carried;
            Add(singleCarried == null ? "none" : singleCarried.count + " " + singleCarried.label);
            return End();
        }

        // Marks a new game object twice; its instance ID.
        public static int KeepTwice()
        {
            GameObject kept = new GameObject("Kept");
            Object.DontDestroyOnLoad(kept);
            Object.DontDestroyOnLoad(kept);
            return kept.GetInstanceID();
        }

        public static string[] Raising()
        {
            Begin();
            GameObject dead = new GameObject("Dead");
            Object.DestroyImmediate(dead);
            AddRaised(() => { string name = dead.name; });
            AddRaised(() => dead.SetActive(true));
            AddRaised(() => Object.Destroy(null));
            AddRaised(() => Object.Destroy(dead));
            AddRaised(() => Object.DestroyImmediate(dead));
            AddRaised(() => Object.DontDestroyOnLoad(null));
            AddRaised(() => Object.DontDestroyOnLoad(dead));
            Transform detached = Native.NewDetachedTransform();
            AddRaised(() => { Transform transform = detached.transform; });
            AddRaised(() => { string tag = detached.tag; });
            Add(detached.gameObject == null);
            Add(detached.active);
            GameObject tagged = new GameObject("Tagged");
            AddRaised(() => tagged.tag = "NoSuchTag");
            AddRaised(() => tagged.CompareTag("NoSuchTag"));
            tagged.tag = "Enemy";
            Add(tagged.tag);
            Add(tagged.CompareTag("Enemy"));
            Add(tagged.transform.CompareTag("Enemy"));
            Native.SetUnnamedTag(tagged);
            AddRaised(() => { string tag = tagged.tag; });
            AddRaised(() => tagged.transform.GetChild(0));
            AddRaised(() => tagged.GetComponent((Type)null));
            AddRaised(() => tagged.transform.GetComponent((Type)null));
            AddRaised(() => Object.Instantiate(null));
            AddRaised(() => Object.Instantiate(null, Vector3.zero, Quaternion.identity));
            AddRaised(() => Object.Instantiate(dead));
            Add(Object.Instantiate(tagged).name);
            return End();
        }
    }
}
