using System.Collections;
using VexelEngine;

// What the strike effects share: a sprite flip book on the object's renderer that plays when
// the object is activated and switches the object off at its end. An effect without frames
// reports it once and switches off at once, so its pool can reuse it.
public abstract class StrikeFlipbook : MonoBehaviour
{
    public SpriteRenderer spriteRenderer;
    public Sprite[] frames;
    public float frameTime = 0.05f;
    bool reportedEmpty;

    public void Awake()
    {
        spriteRenderer = GetComponent<SpriteRenderer>();
        TakeFrames();
    }

    protected abstract void TakeFrames();

    public void Start() { }
    public void Update() { }

    // False (and the object off) when there is nothing to play.
    protected bool HasFrames()
    {
        if (frames != null && frames.Length > 0)
            return true;
        if (!reportedEmpty)
        {
            Debug.LogError(GetType().Name + " on " + gameObject.name + " has no frames");
            reportedEmpty = true;
        }
        gameObject.SetActive(false);
        return false;
    }

    protected void ShowFrame(int index)
    {
        if (spriteRenderer != null)
            spriteRenderer.sprite = frames[index];
    }

    public void SetLocalPosition(Vector3 p)
    {
        transform.localPosition = p;
    }

    public IEnumerator PlayFrames()
    {
        // One wait for every frame of the play: the engine reads its time when it is yielded.
        WaitForSeconds wait = new WaitForSeconds(frameTime);
        for (int i = 0; i < frames.Length; ++i)
        {
            ShowFrame(i);
            yield return wait;
        }
        gameObject.SetActive(false);
    }
}
