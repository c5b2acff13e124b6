using VexelEngine;

// Declared so the kit's other components can refer to it; its behaviour comes later.
public class UIScrollHandle : MonoBehaviour
{
}
