using System;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace AudioBindingTests
{
    // The camera texture's script API over the fake cameras the native test describes; the
    // native test pushes the frames between the calls.
    public static class WebCamFixtures
    {
        public static WebCamTexture Create() { return new WebCamTexture(); }
        public static WebCamTexture CreateNamed(string name) { return new WebCamTexture(name, 640, 480, 30); }
        public static void Play(WebCamTexture texture) { texture.Play(); }
        public static void Stop(WebCamTexture texture) { texture.Stop(); }
        public static void MarkNonReadable(WebCamTexture texture) { texture.MarkNonReadable(); }
        public static void SetDeviceName(WebCamTexture texture, string name) { texture.deviceName = name; }
        public static string DeviceName(WebCamTexture texture) { return texture.deviceName; }

        // The constructors' requests, the switches and the flags.
        public static double[] Settings()
        {
            Begin();
            var texture = new WebCamTexture("Back", 320, 240, 15);
            Add(texture.requestedWidth); Add(texture.requestedHeight); Add(texture.requestedFPS);
            texture.requestedWidth = 1280; Add(texture.requestedWidth);
            texture.requestedHeight = 720; Add(texture.requestedHeight);
            texture.requestedFPS = 29.5f; Add(texture.requestedFPS);
            Add(new WebCamTexture(64, 32).requestedWidth);
            Add(new WebCamTexture("Front").requestedWidth);
            Add(texture.isPlaying); Add(texture.isReadable);
            texture.MarkNonReadable(); Add(texture.isReadable);
            Add(texture.videoRotationAngle); Add(texture.videoVerticallyMirrored); Add(texture.didUpdateThisFrame);
            texture.Play(); Add(texture.isPlaying);
            texture.Pause(); Add(texture.isPlaying);
            return End();
        }

        // The cameras with their names and facing.
        public static double[] Devices()
        {
            Begin();
            WebCamDevice[] devices = WebCamTexture.devices;
            Add(devices.Length);
            Add(devices[0].name == "Back"); Add(devices[0].isFrontFacing);
            Add(devices[1].name == "Front"); Add(devices[1].isFrontFacing);
            Add(devices[2].name == "Front 1");
            return End();
        }

        // Reads before Play and of a non-readable texture log and give zeros.
        public static double[] RefusedReads(WebCamTexture texture)
        {
            Begin();
            Add(texture.GetPixel(3, 3));
            Add(texture.GetPixels(0, 0, 2, 1).Length);
            Add(texture.GetPixels(0, 0, 2, 1)[1]);
            return End();
        }

        public static double[] EmptyAndNegativeBlocks(WebCamTexture texture)
        {
            Begin();
            Add(texture.GetPixels(0, 0, 0, 5).Length);
            Add(texture.GetPixels(0, 0, -1, 5).Length);
            Add(texture.GetPixels(0, 0, 5, -1).Length);
            return End();
        }

        // The pixel of a running readable texture in both colour types.
        public static double[] Pixels(WebCamTexture texture)
        {
            Begin();
            Add(texture.GetPixel(1, 1));
            Add(texture.GetPixels(0, 0, 2, 2)[3]);
            Color32[] colors = texture.GetPixels32();
            Add(colors.Length);
            Add(colors[0]);
            Color32[] given = new Color32[colors.Length];
            Add(texture.GetPixels32(given) == given);
            Add(given[5]);
            Add(texture.GetPixels32(new Color32[10]) == null);
            return End();
        }

        // A non-readable texture gives the array back unchanged.
        public static double[] NonReadablePixels32(WebCamTexture texture)
        {
            Begin();
            Color32[] given = new Color32[640 * 480];
            given[7] = new Color32(1, 2, 3, 4);
            Color32[] back = texture.GetPixels32(given);
            Add(back == given);
            Add(back[7]);
            return End();
        }

        // A destroyed texture raises on getters, setters and calls alike.
        public static double[] Destroyed()
        {
            Begin();
            var texture = new WebCamTexture();
            VexelEngine.Object.DestroyImmediate(texture);
            Add(Raises<NullReferenceException>(() => { bool playing = texture.isPlaying; }));
            Add(Raises<NullReferenceException>(() => texture.requestedFPS = 1.0f));
            Add(Raises<NullReferenceException>(() => texture.Play()));
            Add(Raises<NullReferenceException>(() => texture.GetPixel(0, 0)));
            return End();
        }
    }
}
