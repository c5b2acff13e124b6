using System.Threading;
using VexelEngine;

namespace BindingTests
{
    // Procedural materials and their outputs as scripts use them. The tests' material has the
    // inputs "f" (float), "b" (boolean), "v" (float4), "e" (enumeration) and "img" (image).
    public static class Procedurals
    {
        static string Join(params object[] parts)
        {
            return string.Join(" ", parts);
        }

        static string Text(Vector4 v)
        {
            return "(" + v.x + "," + v.y + "," + v.z + "," + v.w + ")";
        }

        static string Text(Color c)
        {
            return "(" + c.r + "," + c.g + "," + c.b + "," + c.a + ")";
        }

        public static string Supported()
        {
            return ProceduralMaterial.isSupported.ToString();
        }

        public static string Scalars(ProceduralMaterial material)
        {
            string before = Join(material.HasProceduralProperty("f"), material.HasProceduralProperty("nope"),
                                 material.GetProceduralFloat("f"), material.GetProceduralFloat("nope"),
                                 material.GetProceduralBoolean("b"));
            material.SetProceduralFloat("f", 0.75f);
            material.SetProceduralBoolean("b", true);
            material.SetProceduralFloat("nope", 3);
            return before + " | " + Join(material.GetProceduralFloat("f"), material.GetProceduralBoolean("b"),
                                         material.GetProceduralBoolean("nope"));
        }

        public static string Vectors(ProceduralMaterial material)
        {
            string before = Join(Text(material.GetProceduralVector("v")), Text(material.GetProceduralColor("v")),
                                 Text(material.GetProceduralVector("nope")), Text(material.GetProceduralColor("nope")));
            material.SetProceduralVector("v", new Vector4(4, 3, 2, 1));
            string vector = Text(material.GetProceduralVector("v"));
            material.SetProceduralColor("v", new Color(0.5f, 0.25f, 0, 1));
            return before + " | " + vector + " " + Text(material.GetProceduralColor("v"));
        }

        public static string Enum(ProceduralMaterial material, int index)
        {
            material.SetProceduralEnum("e", index);
            return Join(material.GetProceduralEnum("e"), material.GetProceduralFloat("e"));
        }

        public static string ImageInput(ProceduralMaterial material, Texture2D texture)
        {
            string before = Join(material.GetProceduralTexture("img") == null, material.GetProceduralTexture("f") == null);
            material.SetProceduralTexture("img", texture);
            material.SetProceduralTexture("f", texture);
            return before + " | " + ReferenceEquals(material.GetProceduralTexture("img"), texture) + " " +
                   (material.GetProceduralTexture("f") == null);
        }

        public static string Caching(ProceduralMaterial material)
        {
            string before = Join(material.IsProceduralPropertyCached("f"), material.IsProceduralPropertyCached("nope"));
            material.CacheProceduralProperty("f", true);
            material.CacheProceduralProperty("nope", true);
            string cached = Join(material.IsProceduralPropertyCached("f"), material.IsProceduralPropertyCached("e"));
            material.ClearCache();
            return before + " | " + cached + " | " + material.IsProceduralPropertyCached("f");
        }

        public static string Descriptions(ProceduralMaterial material)
        {
            string text = "";
            foreach (ProceduralPropertyDescription d in material.GetProceduralPropertyDescriptions())
                text += "[" + Join(d.name, d.label, d.group, (int)d.type, d.hasRange, d.minimum, d.maximum, d.step,
                                   string.Join(",", d.enumOptions), string.Join(",", d.componentLabels)) +
                        "]";
            return text;
        }

        public static string LoadTimeGenerated(ProceduralMaterial material)
        {
            return material.isLoadTimeGenerated + " " + (int)material.loadingBehavior;
        }

        public static string SetLoadTimeGenerated(ProceduralMaterial material, bool generated)
        {
            material.isLoadTimeGenerated = generated;
            return LoadTimeGenerated(material);
        }

        public static string Settings(ProceduralMaterial material, int cacheSize)
        {
            material.cacheSize = (ProceduralCacheSize)cacheSize;
            material.animationUpdateRate = 125;
            material.isReadable = true;
            bool readable = material.isReadable;
            material.isReadable = false;
            ProceduralMaterial.substanceProcessorUsage = ProceduralProcessorUsage.All;
            return Join((int)material.cacheSize, material.animationUpdateRate, readable, material.isReadable,
                        (int)ProceduralMaterial.substanceProcessorUsage);
        }

        // The preset read, a value changed, the preset applied again.
        public static string Preset(ProceduralMaterial material)
        {
            string preset = material.preset;
            material.SetProceduralFloat("f", 0.125f);
            float changed = material.GetProceduralFloat("f");
            material.preset = preset;
            return Join(preset.StartsWith("<sbspresets"), changed, material.GetProceduralFloat("f"));
        }

        // The material's outputs are named after their index here.
        public static string Outputs(ProceduralMaterial material, string[] names)
        {
            Texture[] textures = material.GetGeneratedTextures();
            string text = textures.Length.ToString();
            for (int i = 0; i < textures.Length; ++i)
            {
                ProceduralTexture output = (ProceduralTexture)textures[i];
                text += " [" + Join(ReferenceEquals(material.GetGeneratedTexture(names[i]), output),
                                    (int)output.GetProceduralOutputType(),
                                    ReferenceEquals(output.GetProceduralMaterial(), material), output.hasAlpha,
                                    output.HasBeenGenerated(), (int)output.format) +
                        "]";
            }
            return text + " " + (material.GetGeneratedTexture("nope") == null);
        }

        public static string Pixels(ProceduralTexture texture, int width, int height)
        {
            Color32[] pixels = texture.GetPixels32(0, 0, width, height);
            string text = pixels.Length.ToString();
            foreach (Color32 pixel in pixels)
                text += " " + pixel.r + "," + pixel.g + "," + pixel.b + "," + pixel.a;
            return text;
        }

        public static string Rebuild(ProceduralMaterial material)
        {
            material.RebuildTextures();
            bool queued = material.isProcessing;
            ProceduralMaterial.StopRebuilds();
            material.RebuildTexturesImmediately();
            ProceduralTexture output = (ProceduralTexture)material.GetGeneratedTextures()[0];
            return Join(queued, material.isProcessing, output.HasBeenGenerated());
        }

        // An accessor of the material called on a thread of its own, which records when it returns.
        static Thread s_Caller;
        static volatile bool s_Returned;

        public static void StartAccessor(ProceduralMaterial material, string accessor)
        {
            s_Returned = false;
            s_Caller = new Thread(() =>
            {
                CallAccessor(material, accessor);
                s_Returned = true;
            });
            s_Caller.Start();
        }

        public static bool AccessorReturned()
        {
            return s_Returned;
        }

        public static bool JoinAccessor()
        {
            s_Caller.Join();
            return s_Returned;
        }

        static void CallAccessor(ProceduralMaterial material, string accessor)
        {
            switch (accessor)
            {
                case "HasProceduralProperty": material.HasProceduralProperty("f"); break;
                case "GetProceduralBoolean": material.GetProceduralBoolean("b"); break;
                case "SetProceduralBoolean": material.SetProceduralBoolean("b", true); break;
                case "GetProceduralFloat": material.GetProceduralFloat("f"); break;
                case "SetProceduralFloat": material.SetProceduralFloat("f", 0.5f); break;
                case "GetProceduralVector": material.GetProceduralVector("v"); break;
                case "SetProceduralVector": material.SetProceduralVector("v", Vector4.one); break;
                case "GetProceduralColor": material.GetProceduralColor("v"); break;
                case "SetProceduralColor": material.SetProceduralColor("v", Color.white); break;
                case "GetProceduralEnum": material.GetProceduralEnum("e"); break;
                case "SetProceduralEnum": material.SetProceduralEnum("e", 0); break;
                case "GetProceduralTexture": material.GetProceduralTexture("img"); break;
                case "SetProceduralTexture": material.SetProceduralTexture("img", null); break;
                case "IsProceduralPropertyCached": material.IsProceduralPropertyCached("f"); break;
                case "CacheProceduralProperty": material.CacheProceduralProperty("f", true); break;
                case "GetProceduralPropertyDescriptions": material.GetProceduralPropertyDescriptions(); break;
            }
        }
    }
}
