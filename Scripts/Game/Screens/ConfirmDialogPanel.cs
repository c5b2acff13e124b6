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

    // The notice's text, the action it confirms or cancels, and its mode: 1 is a notice that
    // only confirms, 0 asks.
    public string message;
    public int action;
    public int mode;

    public virtual void Show(string text, int actionCode, int dialogMode)
    {
        message = text;
        action = actionCode;
        mode = dialogMode;
    }
}
