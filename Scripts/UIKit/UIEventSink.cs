using VexelEngine;

// Turns the interface messages an object receives into delegate calls, so code elsewhere can
// react to the object without a script of its own on it. Each handler passes the sink's
// object first; a handler without a delegate does nothing. Main thread only.
public class UIEventSink : MonoBehaviour
{
    public delegate void ObjectDelegate(GameObject go);
    public delegate void BoolDelegate(GameObject go, bool state);
    public delegate void FloatDelegate(GameObject go, float delta);
    public delegate void VectorDelegate(GameObject go, Vector2 delta);
    public delegate void ObjectPairDelegate(GameObject go, GameObject other);
    public delegate void KeyDelegate(GameObject go, KeyCode key);

    public ObjectDelegate onSubmit;
    public ObjectDelegate onClick;
    public ObjectDelegate onDoubleClick;
    public BoolDelegate onHover;
    public BoolDelegate onPress;
    public BoolDelegate onSelect;
    public FloatDelegate onScroll;
    public ObjectDelegate onDragStart;
    public VectorDelegate onDrag;
    public ObjectDelegate onDragOver;
    public ObjectDelegate onDragOut;
    public ObjectDelegate onDragEnd;
    public ObjectPairDelegate onDrop;
    public KeyDelegate onKey;
    public BoolDelegate onTooltip;

    void OnUISubmit()
    {
        if (onSubmit != null)
            onSubmit(gameObject);
    }

    void OnUIClick()
    {
        if (onClick != null)
            onClick(gameObject);
    }

    void OnUIDoubleClick()
    {
        if (onDoubleClick != null)
            onDoubleClick(gameObject);
    }

    void OnUIHover(bool isOver)
    {
        if (onHover != null)
            onHover(gameObject, isOver);
    }

    void OnUIPress(bool isPressed)
    {
        if (onPress != null)
            onPress(gameObject, isPressed);
    }

    void OnUISelect(bool selected)
    {
        if (onSelect != null)
            onSelect(gameObject, selected);
    }

    void OnUIScroll(float delta)
    {
        if (onScroll != null)
            onScroll(gameObject, delta);
    }

    void OnUIDragStart()
    {
        if (onDragStart != null)
            onDragStart(gameObject);
    }

    void OnUIDrag(Vector2 delta)
    {
        if (onDrag != null)
            onDrag(gameObject, delta);
    }

    // The dragged object is not passed on.
    void OnUIDragOver(GameObject dragged)
    {
        if (onDragOver != null)
            onDragOver(gameObject);
    }

    void OnUIDragOut(GameObject dragged)
    {
        if (onDragOut != null)
            onDragOut(gameObject);
    }

    void OnUIDragEnd()
    {
        if (onDragEnd != null)
            onDragEnd(gameObject);
    }

    void OnUIDrop(GameObject dropped)
    {
        if (onDrop != null)
            onDrop(gameObject, dropped);
    }

    void OnUIKey(KeyCode key)
    {
        if (onKey != null)
            onKey(gameObject, key);
    }

    void OnUITooltip(bool show)
    {
        if (onTooltip != null)
            onTooltip(gameObject, show);
    }

    // The object's sink, added when it has none.
    public static UIEventSink GetOrAdd(GameObject go)
    {
        UIEventSink sink = go.GetComponent<UIEventSink>();
        if (sink == null)
            sink = go.AddComponent<UIEventSink>();
        return sink;
    }
}
