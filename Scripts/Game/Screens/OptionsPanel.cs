using VexelEngine;

// The options pop-up; the interface director creates it in its screen layer. Reached
// through the static instance; the screen's contents come with its own work.
public class OptionsPanel : MonoBehaviour
{
    public static OptionsPanel instance;

    public virtual void Awake()
    {
        instance = this;
    }

    // Brings the switches up to date with the director's settings.
    public virtual void Refresh()
    {
    }
}
