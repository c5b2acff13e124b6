using VexelEngine;

// Runs the interface's timed activations. It lives on the UI root, which survives scene
// loads, and belongs to no director, so stopping a director's coroutines to change screens
// leaves pending activations alone.
public class ActivationRunner : MonoBehaviour
{
    // The runner on the root, added when missing; null when the root is gone.
    public static ActivationRunner On(GameObject root)
    {
        if (!root)
            return null;
        ActivationRunner runner = root.GetComponent<ActivationRunner>();
        return runner != null ? runner : root.AddComponent<ActivationRunner>();
    }
}
