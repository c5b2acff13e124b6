using VexelEngine;

// Declared so the kit's other components can refer to it; its behaviour comes later.
public class UIFillBar : MonoBehaviour
{
    // The bar whose change callbacks are running.
    public static UIFillBar current;
    public float rawValue;

    public float GetValue()
    {
        return rawValue;
    }
}
