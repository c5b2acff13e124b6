using VexelEngine;

// Scrolls the main texture of its renderer's material to the left at a speed in texture
// widths per second; the offset stays in [0, 1) however long the frame.
public class TextureScroller : MonoBehaviour
{
    public float offset;
    public float speed;
    public float baseSpeed;
    // The renderer's own material, looked up once it exists.
    Material target;

    public void Update()
    {
        offset += Time.deltaTime * speed;
        offset = Wrap(offset);
        if (target == null)
        {
            Renderer renderer = GetComponent<Renderer>();
            if (renderer != null)
                target = renderer.material;
        }
        if (target != null)
            target.SetTextureOffset("_MainTex", new Vector2(offset, 0));
    }

    // The fraction of the offset in [0, 1).
    public static float Wrap(float value)
    {
        float wrapped = value - Mathf.Floor(value);
        return wrapped >= 1 ? 0 : wrapped;
    }

    public void SetSpeed(float s)
    {
        baseSpeed = s;
        speed = s * GameSpeed();
    }

    public void ApplyGameSpeed()
    {
        speed = baseSpeed * GameSpeed();
    }

    static float GameSpeed()
    {
        StageDirector director = StageDirector.Instance;
        return director != null ? director.gameSpeed : 1;
    }
}
