using VexelEngine;

// The stage select menu of the home screen; the interface director creates it in its screen layer. Reached
// through the static instance; the screen's contents come with its own work.
public class StageSelectPanel : MonoBehaviour
{
    public static StageSelectPanel instance;

    public virtual void Awake()
    {
        instance = this;
    }
}
