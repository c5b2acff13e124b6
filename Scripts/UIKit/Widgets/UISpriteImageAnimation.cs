using VexelEngine;

// A flip-book of engine sprites on the sprite renderer or the engine-sprite widget of the same
// object, forwards or (at a negative rate) backwards. Playing is the behaviour's enabled state.
public class UISpriteImageAnimation : MonoBehaviour
{
    public Sprite[] frames;
    public SpriteRenderer spriteRenderer;
    public UISpriteImageWidget widget;
    public int framesPerSecond = 20;
    public bool ignoreTimeScale = true;
    public bool loop = true;
    public int frameIndex;
    public float nextFrameTime;

    int FrameCount()
    {
        return frames != null ? frames.Length : 0;
    }

    float Now()
    {
        return ignoreTimeScale ? UIRealClock.GetTime() : Time.time;
    }

    public bool IsPlaying()
    {
        return enabled;
    }

    public int GetFramesPerSecond()
    {
        return framesPerSecond;
    }

    public void SetFramesPerSecond(int value)
    {
        framesPerSecond = value;
    }

    // A run that ended (not looping, at its last frame) starts again from its first frame; a
    // paused one goes on from where it was.
    public void Play()
    {
        int count = FrameCount();
        if (count == 0)
            return;
        if (!enabled && !loop)
        {
            int next = framesPerSecond > 0 ? frameIndex + 1 : frameIndex - 1;
            if (next < 0 || next >= count)
                frameIndex = framesPerSecond < 0 ? count - 1 : 0;
        }
        enabled = true;
        ShowFrame();
    }

    public void Pause()
    {
        enabled = false;
    }

    public void Restart()
    {
        frameIndex = framesPerSecond < 0 ? FrameCount() - 1 : 0;
        ShowFrame();
    }

    protected virtual void Start()
    {
        Play();
    }

    protected virtual void Update()
    {
        int count = FrameCount();
        if (count == 0)
        {
            enabled = false;
            return;
        }
        if (framesPerSecond == 0)
            return;
        float now = Now();
        if (!(nextFrameTime < now))
            return;
        nextFrameTime = now;
        int next = framesPerSecond > 0 ? frameIndex + 1 : frameIndex - 1;
        if (!loop && (next < 0 || next >= count))
        {
            enabled = false;
            return;
        }
        frameIndex = UIMath.WrapIndex(next, count);
        ShowFrame();
    }

    // The frame array may have been replaced by a shorter one since the index was set: the
    // index is wrapped into the current count, and without frames the animation stops.
    void ShowFrame()
    {
        if (spriteRenderer == null && widget == null)
        {
            spriteRenderer = GetComponent<SpriteRenderer>();
            widget = GetComponent<UISpriteImageWidget>();
            if (spriteRenderer == null && widget == null)
            {
                enabled = false;
                return;
            }
        }
        int count = FrameCount();
        if (count == 0)
        {
            enabled = false;
            return;
        }
        frameIndex = UIMath.WrapIndex(frameIndex, count);
        if (framesPerSecond != 0)
            nextFrameTime = Now() + Mathf.Abs(1f / framesPerSecond);
        if (spriteRenderer != null)
            spriteRenderer.sprite = frames[frameIndex];
        else
            widget.pendingSprite = frames[frameIndex];
    }
}
