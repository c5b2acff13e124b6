using VexelEngine;

// The confirm dialog; the interface director creates it in its screen layer. Reached
// through the static instance; the screen's contents come with its own work. So far it keeps
// the message's action code and mode for the screens that open it.
public class ConfirmDialogPanel : MonoBehaviour
{
    public static ConfirmDialogPanel instance;

    int m_Action;
    int m_Mode;

    public int action { get { return m_Action; } set { m_Action = value; } }
    public int mode { get { return m_Mode; } set { m_Mode = value; } }

    public virtual void Awake()
    {
        instance = this;
    }

    public virtual void Show(string message, int action, int mode)
    {
        m_Action = action;
        m_Mode = mode;
    }
}
