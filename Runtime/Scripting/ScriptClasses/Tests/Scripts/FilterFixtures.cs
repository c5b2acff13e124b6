using System;

// Behaviours with GUI, image and audio callbacks.
namespace ScriptTests
{
    public class GUIProbe : VexelEngine.MonoBehaviour
    {
        void Start() { EventLog.Add("Start"); }
        void OnGUI() { EventLog.Add("OnGUI"); }
    }

    public class GUISelfDestroyer : VexelEngine.MonoBehaviour
    {
        void OnGUI() { EventLog.Add("OnGUI"); Native.DestroyImmediate(this); }
    }

    public class PlainEffect : VexelEngine.MonoBehaviour
    {
        void Start() { EventLog.Add("Start"); }
        void OnRenderImage(VexelEngine.RenderTexture source, VexelEngine.RenderTexture destination)
        {
            EventLog.Add("OnRenderImage " + (source == null) + " " + (destination == null));
        }
    }

    public class OpaqueLDREffect : VexelEngine.MonoBehaviour
    {
        [VexelEngine.ImageEffectOpaque]
        [VexelEngine.ImageEffectTransformsToLDR]
        void OnRenderImage(VexelEngine.RenderTexture source, VexelEngine.RenderTexture destination) { }
    }

    public class AudioEffect : VexelEngine.MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels) { }
    }
}

namespace ScriptTests
{
    public class GUIThrower : VexelEngine.MonoBehaviour
    {
        void OnGUI() { throw new InvalidOperationException("gui failed"); }
    }
}
