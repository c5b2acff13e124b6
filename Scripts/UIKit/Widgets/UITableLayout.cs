using VexelEngine;

// Declared so the kit's other components can refer to it; its behaviour comes later.
public class UITableLayout : MonoBehaviour
{
    // A reposition asked for and not yet made.
    public bool repositionRequested;

    // Asks for the children to be laid out again (at once when immediate).
    public void RequestReposition(bool immediate)
    {
        repositionRequested = true;
    }
}
