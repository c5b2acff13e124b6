using VexelEngine;

// A home prop's blink: its sprite dims briefly every few seconds.
public class HomePropBlink : MonoBehaviour
{
    public float interval = 3;
    public float blinkTime = 0.15f;
    public float dimmed = 0.6f;
    float time;
    SpriteRenderer target;

    public void Update()
    {
        time += Time.deltaTime;
        if (time >= interval + blinkTime)
            time -= interval + blinkTime;
        if (target == null)
            target = GetComponent<SpriteRenderer>();
        if (target == null)
            return;
        float level = time >= interval ? dimmed : 1;
        target.color = new Color(level, level, level, 1);
    }
}
