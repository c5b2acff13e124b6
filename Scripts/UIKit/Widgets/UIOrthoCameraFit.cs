using VexelEngine;

// Fits an orthographic camera to the screen; a UI root above it leaves its own scale alone.
// Declared so the root can find it; its behaviour comes later.
public class UIOrthoCameraFit : MonoBehaviour
{
}
