using System.Collections.Generic;
using VexelEngine;

// Runs a list of callbacks for each pointer message its object receives. A message that
// arrives while any relay runs a list (sent from inside a callback) runs nothing.
public class UIEventRelay : MonoBehaviour
{
    // The relay running one of its lists; null at all other times, also after a callback threw.
    public static UIEventRelay current;

    public List<UICallbackEntry> onHoverStart = new List<UICallbackEntry>();
    public List<UICallbackEntry> onHoverEnd = new List<UICallbackEntry>();
    public List<UICallbackEntry> onPress = new List<UICallbackEntry>();
    public List<UICallbackEntry> onRelease = new List<UICallbackEntry>();
    public List<UICallbackEntry> onSelect = new List<UICallbackEntry>();
    public List<UICallbackEntry> onDeselect = new List<UICallbackEntry>();
    public List<UICallbackEntry> onClick = new List<UICallbackEntry>();
    public List<UICallbackEntry> onDoubleClick = new List<UICallbackEntry>();
    public List<UICallbackEntry> onDragOver = new List<UICallbackEntry>();
    public List<UICallbackEntry> onDragOut = new List<UICallbackEntry>();

    void Run(List<UICallbackEntry> callbacks)
    {
        if (current != null)
            return;
        current = this;
        try
        {
            UICallbackEntry.RunList(callbacks);
        }
        finally
        {
            current = null;
        }
    }

    public void OnUIHover(bool isOver) { Run(isOver ? onHoverStart : onHoverEnd); }

    public void OnUIPress(bool isPressed) { Run(isPressed ? onPress : onRelease); }

    public void OnUISelect(bool selected) { Run(selected ? onSelect : onDeselect); }

    public void OnUIClick() { Run(onClick); }

    public void OnUIDoubleClick() { Run(onDoubleClick); }

    public void OnUIDragOver(GameObject dragged) { Run(onDragOver); }

    public void OnUIDragOut(GameObject dragged) { Run(onDragOut); }
}
