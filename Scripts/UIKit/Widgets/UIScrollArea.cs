using VexelEngine;

// A panel's scrolled content. Declared with the members the panel and the position spring
// call; its behaviour comes later.
public class UIScrollArea : MonoBehaviour
{
    // The content changed: the scroll bars re-read it.
    public virtual void RefreshScrollBars() { }

    // The scroll bars follow the content's position; visible: only when they are shown.
    public virtual void SyncScrollBars(bool visible) { }

    // The clip region changed.
    public virtual void OnScrollBarChanged() { }
}
