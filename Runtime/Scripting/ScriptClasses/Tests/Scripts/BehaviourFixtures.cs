using System;

// Behaviours of the script class tests: each writes what happens to it into the harness's
// event log (Testing/Scripts/EventLog.cs), which the tests read back as text.
namespace ScriptTests
{
    public class Recorder : VexelEngine.MonoBehaviour
    {
        void Awake() { EventLog.Add("Awake"); }
        void OnEnable() { EventLog.Add("OnEnable"); }
        void Start() { EventLog.Add("Start"); }
        void Update() { EventLog.Add("Update"); }
        void LateUpdate() { EventLog.Add("LateUpdate"); }
        void FixedUpdate() { EventLog.Add("FixedUpdate"); }
        void OnDisable() { EventLog.Add("OnDisable"); }
        void OnDestroy() { EventLog.Add("OnDestroy"); }
    }

    public class MainAndStart : VexelEngine.MonoBehaviour
    {
        void Main() { EventLog.Add("Main"); }
        void Start() { EventLog.Add("Start"); }
        void Update() { EventLog.Add("Update"); }
    }

    public class StartOnly : VexelEngine.MonoBehaviour
    {
        void Start() { EventLog.Add("Start"); }
    }

    public class LateOnly : VexelEngine.MonoBehaviour
    {
        void LateUpdate() { EventLog.Add("LateUpdate"); }
    }

    public class ThrowingAwake : VexelEngine.MonoBehaviour
    {
        void Awake() { EventLog.Add("Awake"); throw new InvalidOperationException("no waking"); }
        void OnEnable() { EventLog.Add("OnEnable"); }
        void OnDisable() { EventLog.Add("OnDisable"); }
        void Update() { EventLog.Add("Update"); }
    }

    public class DestroyInAwake : VexelEngine.MonoBehaviour
    {
        void Awake() { EventLog.Add("Awake"); Native.DestroyImmediate(this); }
        void OnEnable() { EventLog.Add("OnEnable"); }
        void Update() { EventLog.Add("Update"); }
    }

    public class DestroyTwice : VexelEngine.MonoBehaviour
    {
        void OnDestroy() { EventLog.Add("OnDestroy"); Native.DestroyImmediate(this); }
    }

    public class ThrowingUpdate : VexelEngine.MonoBehaviour
    {
        void Update() { EventLog.Add("Update"); throw new InvalidOperationException("no update"); }
    }

    public class DeactivateInStart : VexelEngine.MonoBehaviour
    {
        void Start() { EventLog.Add("Start"); Native.DeactivateGameObjectOf(this); }
        void Update() { EventLog.Add("Update"); }
    }

    public class DestroyInStart : VexelEngine.MonoBehaviour
    {
        void Start() { EventLog.Add("Start"); Native.DestroyImmediate(this); }
        void Update() { EventLog.Add("Update"); }
    }

    // Its Update takes two other behaviours out of the pass: one disabled, one destroyed.
    public class Remover : VexelEngine.MonoBehaviour
    {
        static VexelEngine.Object s_Disabled;
        static VexelEngine.Object s_Destroyed;

        public static void Target(VexelEngine.Object disabled, VexelEngine.Object destroyed)
        {
            s_Disabled = disabled;
            s_Destroyed = destroyed;
        }

        void Update()
        {
            EventLog.Add("Remover.Update");
            Native.Disable(s_Disabled);
            Native.DestroyImmediate(s_Destroyed);
        }
    }

    public class EmptyUpdate : VexelEngine.MonoBehaviour
    {
        void Update() { }
    }

    public class LayoutProbe : VexelEngine.MonoBehaviour
    {
        void Toggle()
        {
            EventLog.Add("layout " + useGUILayout);
            useGUILayout = false;
            EventLog.Add("layout " + useGUILayout);
        }
    }

    public class Asset : VexelEngine.ScriptableObject
    {
        void Awake() { EventLog.Add("Asset.Awake"); }
        void OnEnable() { EventLog.Add("Asset.OnEnable"); }
        void Update() { EventLog.Add("Asset.Update"); }
        void OnDisable() { EventLog.Add("Asset.OnDisable"); }
        void OnDestroy() { EventLog.Add("Asset.OnDestroy"); }
    }

    public class Wrapped : VexelEngine.MonoBehaviour
    {
        public static VexelEngine.Object s_Kept;
        public static bool KeptIsNull() { return s_Kept == null; }
        void Awake() { s_Kept = this; }
    }
}

// A class in the global namespace.
public class GlobalBehaviour : VexelEngine.MonoBehaviour
{
}
