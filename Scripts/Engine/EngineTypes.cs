using System;
using System.Collections;
using System.Reflection;
using System.Runtime.InteropServices;

// Classes that the engine's native side needs by identity. Their behaviour arrives with the
// subsystems that own them.
namespace VexelEngine
{
    public sealed class Camera : Behaviour { }
    public class Texture : Object { }
    public class Texture2D : Texture { }
    public sealed class RenderTexture : Texture { }
    public sealed class Font : Object
    {
        static void InvokeFontTextureRebuildCallback_Internal(Font font) { }
    }
    public sealed class GUIStyle { }
    public sealed class RectOffset { }
    public sealed class TextGenerator { }
    public sealed class AnimationCurve { }
    public sealed class AnimationEvent { }
    public sealed class Event
    {
        static void Internal_MakeMasterEventCurrent() { }
    }
    public sealed class Display
    {
        static void RecreateDisplayList(IntPtr[] nativeDisplays) { }
        static void FireDisplaysUpdated() { }
    }

    // The native operation's address is the first field: coroutines that yield the
    // operation wait for it.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation
    {
        internal IntPtr m_Ptr;
    }
    public sealed class AssetBundleCreateRequest : AsyncOperation { }
    public sealed class AssetBundleRequest : AsyncOperation { }
    public sealed class ResourceRequest : AsyncOperation { }

    [AttributeUsage(AttributeTargets.Field)] public sealed class SerializeField : Attribute { }
    [AttributeUsage(AttributeTargets.Field)] public sealed class HideInInspector : Attribute { }
    [AttributeUsage(AttributeTargets.Class)] public sealed class SerializePrivateVariables : Attribute { }

    public interface ISerializationCallbackReceiver
    {
        void OnBeforeSerialize();
        void OnAfterDeserialize();
    }

    internal class SetupCoroutine
    {
        // A named call whose argument the engine could not convert to the parameter's type:
        // the runtime's own binder picks the method and converts.
        static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] arguments = variable != null ? new object[] { variable } : null;
            const BindingFlags flags = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                       BindingFlags.InvokeMethod;
            return behaviour.GetType().InvokeMember(name, flags, null, behaviour, arguments, null, null, null);
        }
        static object InvokeStatic(Type klass, string name, object variable) { return null; }
    }

    internal class AttributeHelperEngine
    {
        static bool CheckIsEditorScript(Type klass) { return false; }
        static Type[] GetRequiredComponents(Type klass) { return null; }
        static Type GetParentTypeDisallowingMultipleInclusion(Type type) { return null; }
    }

    public sealed class Application
    {
        static void CallLogCallback(string logString, string stackTrace, int type, bool invokedOnMainThread) { }
    }

    public class GUIUtility
    {
        static void BeginGUI(int skinMode, int instanceID, int useGUILayout) { }
        static void EndGUI(int layoutType) { }
    }

    public class GUI
    {
        static void CallWindowDelegate(Delegate func, int id, object skin, int forceRect, float width,
                                       float height, object style) { }
    }

    internal class SendMouseEvents
    {
        static void DoSendMouseEvents(int mouseUsed, int skipRTCameras) { }
    }
}
