using VexelEngine;

// Places its object at a side or corner of the screen by itself, so pixel snapping leaves the
// object's position and scale alone.
public class UIScreenAnchor : MonoBehaviour
{
}
