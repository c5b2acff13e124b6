using VexelEngine;

// A frames-per-second counter: the mean of the per-frame rates over each half second of game
// time, drawn as an immediate-mode label. Frames without game time (paused) are left out.
public class FrameStatsOverlay : MonoBehaviour
{
    public static readonly Rect LabelRect = new Rect(450, 5, 30, 30);

    public float updateInterval = 0.5f;
    public float accumulated;
    public int frameCount;
    public float timeLeft;
    public float fps;

    public void Start()
    {
        timeLeft = updateInterval;
    }

    public void Update()
    {
        float delta = Time.deltaTime;
        if (delta <= 0)
            return;
        timeLeft -= delta;
        accumulated += Time.timeScale / delta;
        ++frameCount;
        if (timeLeft <= 0)
        {
            fps = accumulated / frameCount;
            timeLeft = updateInterval;
            accumulated = 0;
            frameCount = 0;
        }
    }

    public void OnGUI()
    {
        ReplaceableEngineCalls.GUILabel(LabelRect, ((int)fps).ToString());
    }
}
