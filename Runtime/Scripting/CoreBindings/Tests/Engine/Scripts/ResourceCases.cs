using System;
using Object = VexelEngine.Object;
using System.Text;
using VexelEngine;
using static EngineObjectTests.CaseTexts;

namespace EngineObjectTests
{
    // Resources over the test's resource list, asset bundles from bytes that are none, and the
    // asynchronous operations' checks.
    // A scriptable object of the tests.
    public class Settings : ScriptableObject
    {
    }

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

        // Whether each object is in the array, as a text of 0s and 1s, and whether the array's
        // instance IDs rise.
        static string Found(Object[] found, params Object[] objects)
        {
            string text = "";
            foreach (Object each in objects)
                text += Array.IndexOf(found, each) >= 0 ? "1" : "0";
            for (int i = 1; i < found.Length; ++i)
            {
                if (found[i - 1].GetInstanceID() >= found[i].GetInstanceID())
                    return text + " unsorted";
            }
            return text;
        }

        // The finds of every loaded object against the scene's and the assets' finds, over a
        // resource asset, an inactive game object and one whose hide flags hold DontSave.
        public static string[] FindAll()
        {
            Begin();
            Object asset = VexelEngine.Resources.Load("a/b");
            GameObject inactive = new GameObject("Inactive");
            inactive.SetActive(false);
            GameObject hidden = new GameObject("Hidden");
            hidden.hideFlags = HideFlags.DontSave;
            Add(Found(Object.FindObjectsOfType(typeof(GameObject)), asset, inactive, hidden));
            Add(Found(Object.FindObjectsOfTypeIncludingAssets(typeof(GameObject)), asset, inactive, hidden));
            Add(Found(VexelEngine.Resources.FindObjectsOfTypeAll(typeof(GameObject)), asset, inactive, hidden));
            GameObject[] typed = VexelEngine.Resources.FindObjectsOfTypeAll<GameObject>();
            Add(Found(typed, asset, inactive, hidden));
            Add(Found(Object.FindObjectsOfTypeAll(typeof(GameObject)), asset, inactive, hidden));
            Add(Raised(() => VexelEngine.Resources.FindObjectsOfTypeAll(null)));
            return End();
        }

        // Scriptable objects made by type, marked changed, and destroyed.
        public static string[] ScriptableObjects()
        {
            Begin();
            Settings made = ScriptableObject.CreateInstance<Settings>();
            Add(made != null && made.GetType() == typeof(Settings));
            Add(Raised(() => made.SetDirty()));
            Object.DestroyImmediate(made);
            Add(Raised(() => made.SetDirty()));
            return End();
        }

        static AsyncOperation s_Unloading;

        // The built-in resources by file name and class, and a queued unloading of the assets
        // nothing uses.
        public static string[] Builtins()
        {
            Begin();
            Add(Describe(VexelEngine.Resources.GetBuiltinResource<Material>("Sprites-Default.mat")));
            Add(VexelEngine.Resources.GetBuiltinResource(typeof(Shader), "Internal-ErrorShader.shader") is Shader);
            Add(Describe(VexelEngine.Resources.GetBuiltinResource<Shader>("Sprites-Default.mat")));
            Add(Describe(VexelEngine.Resources.GetBuiltinResource<Material>("missing.mat")));
            Add(Raised(() => VexelEngine.Resources.GetBuiltinResource(null, "Sprites-Default.mat")));
            Add(Raised(() => VexelEngine.Resources.GetBuiltinResource<Mesh>("")));
            Add(Describe(VexelEngine.Resources.GetBuiltinResource<Mesh>("Cube.fbx")));
            Add(Describe(VexelEngine.Resources.GetBuiltinResource<Mesh>("WarningSign.psd")));
            s_Unloading = VexelEngine.Resources.UnloadUnusedAssets();
            Add(s_Unloading != null);
            return End();
        }

        // The unloading once the loading thread has run it.
        public static string[] Unloaded()
        {
            Begin();
            Add(s_Unloading.isDone);
            Add(s_Unloading.progress);
            return End();
        }

        // A bundle file of two text assets, "notes" (its main asset) and "more".
        public static string[] BundleFromFile(string path)
        {
            Begin();
            AssetBundle bundle = AssetBundle.CreateFromFile(path);
            Add(bundle != null);
            Add(bundle.Contains("NOTES") + " " + bundle.Contains("missing"));
            Add(Describe(bundle.mainAsset));
            Object notes = bundle.Load("Notes");
            Add(Describe(notes));
            Add(Describe(bundle.Load("more", typeof(Material))));
            Add(Names(bundle.LoadAll()));
            TextAsset[] texts = (TextAsset[])bundle.LoadAll(typeof(TextAsset));
            Add(texts.Length + " " + texts[0].text);
            AssetBundleRequest request = bundle.LoadAsync("MORE", typeof(TextAsset));
            Add(request.isDone + " " + Describe(request.requestedAsset));
            Add(Raised(() => bundle.Load("notes", null)));
            bundle.Unload(true);
            Add((notes == null) + " " + (bundle == null));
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
