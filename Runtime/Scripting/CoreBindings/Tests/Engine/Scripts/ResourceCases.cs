using System;
using Object = VexelEngine.Object;
using System.Text;
using VexelEngine;
using static EngineObjectTests.CaseTexts;

namespace EngineObjectTests
{
    // Resources over the test's resource list, asset bundles from bytes that are none, and the
    // asynchronous operations' checks.
    public static class ResourceCases
    {
        static string Describe(Object found)
        {
            return found == null ? "null" : found.GetType().Name + " " + found.name;
        }

        static string Names(Object[] found)
        {
            string text = found.Length.ToString();
            foreach (Object each in found)
                text += " " + each.name;
            return text;
        }

        public static string[] Resources()
        {
            Begin();
            Add(Describe(VexelEngine.Resources.Load("a/b")));
            Add(Describe(VexelEngine.Resources.Load("A/B", typeof(Transform))));
            Add(Describe(VexelEngine.Resources.Load("a/b/c", typeof(TextAsset))));
            Add(Describe(VexelEngine.Resources.Load("a/b/c", typeof(Transform))));
            Add(Describe(VexelEngine.Resources.Load("missing")));
            Add(Names(VexelEngine.Resources.LoadAll("a/b")));
            Add(Names(VexelEngine.Resources.LoadAll("A/B/")));
            Add(Names(VexelEngine.Resources.LoadAll<TextAsset>("a")));
            Add(VexelEngine.Resources.LoadAll("", typeof(TextAsset)).Length);
            Add(Describe(VexelEngine.Resources.LoadAssetAtPath("a/b", typeof(Object))));
            ResourceRequest request = VexelEngine.Resources.LoadAsync("A/B/C", typeof(TextAsset));
            Add(request.isDone);
            Add(Describe(request.requestedAsset));
            Add(Raised(() => VexelEngine.Resources.Load("a/b", null)));
            Add(Raised(() => VexelEngine.Resources.LoadAsync("a/b", null)));
            return End();
        }

        public static string[] Bundles()
        {
            Begin();
            Add(AssetBundle.CreateFromMemoryImmediate(null) == null);
            Add(AssetBundle.CreateFromMemoryImmediate(Encoding.ASCII.GetBytes("not a bundle\0 at all")) == null);
            Add(AssetBundle.CreateFromMemoryImmediate(Encoding.ASCII.GetBytes("VexelRaw\0\0\0")) == null);
            Add(AssetBundle.CreateFromMemory(null) == null);
            Add(AssetBundle.CreateFromFile("/nonexistent/bundle") == null);
            AssetBundleCreateRequest refused = AssetBundle.CreateFromMemory(Encoding.ASCII.GetBytes("nothing\0"));
            Add(refused.isDone + " " + (refused.assetBundle == null));
            return End();
        }

        public static string[] Operations()
        {
            Begin();
            ResourceRequest request = VexelEngine.Resources.LoadAsync("a/b");
            request.priority = -5;
            Add(request.priority);
            Add(Raised(() => { int p = new AsyncOperation().priority; }));
            Add(Raised(() => { bool done = new ResourceRequest().isDone; }));
            return End();
        }
    }
}
