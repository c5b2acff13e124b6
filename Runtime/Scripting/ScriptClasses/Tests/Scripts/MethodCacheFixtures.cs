using System;
using System.Collections;

// Classes whose methods the method cache checks.
namespace ScriptTests
{
    public abstract class AbstractBehaviour : VexelEngine.MonoBehaviour { }
    public interface IScript { }
    public class GenericBehaviour<T> : VexelEngine.MonoBehaviour { }
    public class IntBehaviour : GenericBehaviour<int> { }
    public class PlainClass { }
    public class NotAScript : VexelEngine.Object { }

    public class Signatures : VexelEngine.MonoBehaviour
    {
        void Awake(int value) { }
        IEnumerator Update() { yield break; }
        IEnumerator Start() { yield break; }
        void LateUpdate() { }
        void OnRenderImage(VexelEngine.RenderTexture source) { }
        void OnAudioFilterRead(float[] data, int channels) { }
    }

    public class ImageEffectBase : VexelEngine.MonoBehaviour
    {
        void OnRenderImage(VexelEngine.Texture source, object destination) { }
    }

    public class ImageEffectInts : VexelEngine.MonoBehaviour
    {
        void OnRenderImage(int source, int destination) { }
    }

    public class ImageEffectExact : VexelEngine.MonoBehaviour
    {
        void OnRenderImage(VexelEngine.RenderTexture source, VexelEngine.RenderTexture destination) { }
    }

    public class Handlers : VexelEngine.MonoBehaviour
    {
        // No parameter: accepted.
        void OnBecameVisible() { }
        // The message carries nothing: a parameter is refused.
        void OnBecameInvisible(int value) { }
        // Two parameters: refused.
        void OnApplicationPause(bool a, bool b) { }
        // A bool message with a bool parameter: accepted.
        void OnApplicationFocus(bool focus) { }
        // An int message with a float parameter: refused.
        void OnLevelWasLoaded(float level) { }
        // System.Object takes anything.
        void OnJointBreak(object force) { }
        // A message that carries a game object, taken as its engine class.
        void OnParticleCollision(VexelEngine.GameObject other) { }
    }

    public class BaseUpdater : VexelEngine.MonoBehaviour
    {
        public void Update() { }
        public void Shared() { }
    }

    public class DerivedUpdater : BaseUpdater
    {
        // Hides the base Update, although the signature differs.
        public int Update(int frame) { return frame; }
    }
}
