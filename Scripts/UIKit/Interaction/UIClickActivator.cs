using VexelEngine;

// Switches an object tree on or off when its own object is clicked.
public class UIClickActivator : MonoBehaviour
{
    public GameObject target;
    public bool state = true;

    void OnUIClick()
    {
        if (target != null)
            UITools.SetActiveTree(target, state);
    }
}
