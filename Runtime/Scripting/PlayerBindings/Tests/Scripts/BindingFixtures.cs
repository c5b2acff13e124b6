using System;
using System.Reflection;
using VexelEngine;

// Script callers of the player's bindings; the native tests run them and check the results.
namespace BindingTests
{
    public static class Gradients
    {
        static Color Rgb(float r, float g, float b)
        {
            Color color;
            color.r = r;
            color.g = g;
            color.b = b;
            color.a = 1;
            return color;
        }

        static GradientColorKey[] RedToBlue(float from, float to)
        {
            return new GradientColorKey[] { new GradientColorKey(Rgb(1, 0, 0), from),
                                            new GradientColorKey(Rgb(0, 0, 1), to) };
        }

        static float[] Flatten(Color c)
        {
            return new float[] { c.r, c.g, c.b, c.a };
        }

        // The colour keys as "r,g,b@time" in 1/255 and 1/65535 steps, then the alpha keys.
        static string Describe(Gradient gradient)
        {
            string text = "";
            foreach (GradientColorKey key in gradient.colorKeys)
                text += Math.Round(key.color.r * 255) + "," + Math.Round(key.color.g * 255) + "," +
                        Math.Round(key.color.b * 255) + "@" + Math.Round(key.time * 65535) + " ";
            text += "|";
            foreach (GradientAlphaKey key in gradient.alphaKeys)
                text += " " + Math.Round(key.alpha * 255) + "@" + Math.Round(key.time * 65535);
            return text;
        }

        // Every way of handing over unusable key arrays; none of them may change the keys.
        public static string SetUnusableArrays()
        {
            Gradient gradient = new Gradient();
            gradient.SetKeys(RedToBlue(0.25f, 0.75f), new GradientAlphaKey[] { new GradientAlphaKey(0.5f, 0) });
            string before = Describe(gradient);
            gradient.colorKeys = null;
            gradient.alphaKeys = null;
            gradient.SetKeys(null, new GradientAlphaKey[] { new GradientAlphaKey(0, 0) });
            gradient.SetKeys(RedToBlue(0, 1), null);
            gradient.colorKeys = new GradientColorKey[9];
            gradient.alphaKeys = new GradientAlphaKey[12];
            string after = Describe(gradient);
            return before == after ? after : before + " became " + after;
        }

        // Evaluated at: 0.1, 0.5, 0.9, 1, 2, -1.
        public static float[] EvaluateRedToBlue()
        {
            Gradient gradient = new Gradient();
            gradient.colorKeys = RedToBlue(0.25f, 0.75f);
            float[] times = { 0.1f, 0.5f, 0.9f, 1, 2, -1 };
            float[] result = new float[times.Length * 4];
            for (int i = 0; i < times.Length; ++i)
                Flatten(gradient.Evaluate(times[i])).CopyTo(result, i * 4);
            return result;
        }

        public static string KeysReadBack()
        {
            Gradient gradient = new Gradient();
            string fresh = Describe(gradient);
            gradient.SetKeys(RedToBlue(0.75f, 0.25f),
                             new GradientAlphaKey[] { new GradientAlphaKey(0.5f, 0.3f), new GradientAlphaKey(1.5f, 0.1f) });
            return fresh + " / " + Describe(gradient);
        }

        // Cleanup twice, then a call that needs the native gradient.
        public static string UseAfterCleanup()
        {
            Gradient gradient = new Gradient();
            MethodInfo cleanup = typeof(Gradient).GetMethod("Cleanup", BindingFlags.Instance | BindingFlags.NonPublic);
            cleanup.Invoke(gradient, null);
            cleanup.Invoke(gradient, null);
            try
            {
                gradient.Evaluate(0.5f);
                return "no exception";
            }
            catch (NullReferenceException exception)
            {
                return "NullReferenceException " + exception.Message;
            }
        }
    }

    public static class Quality
    {
        public static string Names()
        {
            return string.Join(",", QualitySettings.names);
        }

        public static int Level()
        {
            return QualitySettings.GetQualityLevel();
        }

        // The level after each step: SetQualityLevel(100), DecreaseLevel(), IncreaseLevel(true),
        // currentLevel = -4, currentLevel = 2.
        public static string StepThroughLevels()
        {
            string text = "";
            QualitySettings.SetQualityLevel(100);
            text += QualitySettings.currentLevel;
            QualitySettings.DecreaseLevel();
            text += " " + QualitySettings.currentLevel;
            QualitySettings.IncreaseLevel(true);
            text += " " + QualitySettings.currentLevel;
            QualitySettings.currentLevel = -4;
            text += " " + QualitySettings.GetQualityLevel();
            QualitySettings.currentLevel = 2;
            text += " " + QualitySettings.GetQualityLevel();
            return text;
        }

        public static string SetShadowCascades()
        {
            string text = "";
            foreach (int value in new int[] { 3, 0, 9, 4 })
            {
                QualitySettings.shadowCascades = value;
                text += value + "->" + QualitySettings.shadowCascades + " ";
            }
            QualitySettings.shadowDistance = -5;
            text += "distance " + QualitySettings.shadowDistance;
            QualitySettings.shadowProjection = (ShadowProjection)7;
            text += " projection " + (int)QualitySettings.shadowProjection;
            return text;
        }

        public static int SetAntiAliasing(int samples)
        {
            QualitySettings.antiAliasing = samples;
            return QualitySettings.antiAliasing;
        }

        public static void SetLodBias(float bias)
        {
            QualitySettings.lodBias = bias;
        }

        public static string LightCount()
        {
            Light.pixelLightCount = -3;
            string text = QualitySettings.pixelLightCount.ToString();
            QualitySettings.pixelLightCount = 6;
            return text + " " + Light.pixelLightCount;
        }

        // The limit read back after setting each of: 20, -5, 3.
        public static string SetMaxQueuedFrames()
        {
            string text = QualitySettings.maxQueuedFrames.ToString();
            foreach (int frames in new int[] { 20, -5, 3 })
            {
                QualitySettings.maxQueuedFrames = frames;
                text += " " + QualitySettings.maxQueuedFrames;
            }
            return text;
        }

        public static string ColorSpaces()
        {
            return QualitySettings.desiredColorSpace + " " + QualitySettings.activeColorSpace;
        }
    }

    public static class Cursors
    {
        public static void SetNullCursor()
        {
            Vector2 hotspot;
            hotspot.x = 5;
            hotspot.y = 6;
            Cursor.SetCursor(null, hotspot, CursorMode.ForceSoftware);
        }
    }
}
