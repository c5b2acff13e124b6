using VexelEngine;

// The common base of the kit's container-like controls (toggles, lists, bars, layouts, tint
// buttons), so that they can be found by one type. It holds nothing and does nothing.
public class UIWidgetGroupBase : MonoBehaviour
{
}
