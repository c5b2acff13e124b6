using VexelEngine;

// The confirm dialog; the interface director creates it in its screen layer. Reached
// through the static instance; the screen's contents come with its own work.
public class ConfirmDialogPanel : MonoBehaviour
{
    public static ConfirmDialogPanel instance;

    public virtual void Awake()
    {
        instance = this;
    }
}
