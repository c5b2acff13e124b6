using System.Collections.Generic;
using VexelEngine;

// The top of a UI hierarchy: it scales the tree below it to the screen, and the rects below
// find it through UIRectBase.GetScreenRoot. Enabled roots are registered, so that a message
// can reach every UI tree at once.
public class UIScreenRoot : MonoBehaviour
{
    public static readonly List<UIScreenRoot> list = new List<UIScreenRoot>();

    protected virtual void OnEnable()
    {
        list.Add(this);
    }

    protected virtual void OnDisable()
    {
        list.Remove(this);
    }

    // Sends the message to every object below every registered root; no receiver is required.
    public static void BroadcastToRoots(string methodName)
    {
        for (int i = 0; i < list.Count; ++i)
        {
            UIScreenRoot root = list[i];
            if (root != null)
                root.gameObject.BroadcastMessage(methodName, null, SendMessageOptions.DontRequireReceiver);
        }
    }
}
