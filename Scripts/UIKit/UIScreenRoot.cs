using VexelEngine;

// The top of a UI hierarchy: it scales the tree below it to the screen. The rects below find
// it through UIRectBase.GetScreenRoot.
public class UIScreenRoot : MonoBehaviour
{
}
