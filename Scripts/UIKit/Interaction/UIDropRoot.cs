using VexelEngine;

// Marks the transform under which dragged items live while they are dragged. The last one
// enabled wins; disabling it clears the registration only when it is still the registered one.
public class UIDropRoot : MonoBehaviour
{
    public static Transform root;

    void OnEnable() { Register(); }
    void OnDisable() { Unregister(); }

    public void Register() { root = transform; }

    public void Unregister()
    {
        if (root == transform)
            root = null;
    }
}
