using VexelEngine;

// The upgrade list of the home screen; the interface director creates it in its screen layer. Reached
// through the static instance; the screen's contents come with its own work.
public class UpgradeListPanel : MonoBehaviour
{
    public static UpgradeListPanel instance;

    public virtual void Awake()
    {
        instance = this;
    }
}
