using VexelEngine;

// Fits the orthographic camera to the screen: 1024 units across on screens wider than
// 512 : 300, 600 units from top to bottom on narrower ones.
public class CameraSizeFitter : MonoBehaviour
{
    public const float FullSize = 300;

    // A screen without area (headless, minimised) gets the full size.
    public static float FitSize(int width, int height)
    {
        if (width <= 0 || height <= 0)
            return FullSize;
        return Mathf.Min(FullSize, 512.0f * height / width);
    }

    public void Start()
    {
        Camera fitted = GetComponent<Camera>();
        if (fitted != null)
            fitted.orthographicSize = FitSize(Screen.width, Screen.height);
    }
}
