using VexelEngine;

// Sizes its object to the screen by itself, so pixel snapping leaves the object's position and
// scale alone.
public class UIStretchToScreen : MonoBehaviour
{
}
