using VexelEngine;

// A fast-mode speed line racing left from x 900 in front of every layer, whatever the game
// speed; it switches itself off past x -900.
public class SceneryStreak : MonoBehaviour
{
    public const float Limit = -900;
    public const float EntryX = 900;
    // The single-precision number next above -10.
    public const float Depth = -9.999999046325684f;

    public float speed = 10000;
    public Vector3 position;

    public void Update()
    {
        if (position.x < Limit)
        {
            gameObject.SetActive(false);
            return;
        }
        position.x -= Time.deltaTime * speed;
        transform.position = position;
    }

    public void SetSprite(Sprite sprite)
    {
        SpriteRenderer renderer = gameObject.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
    }

    public void Respawn()
    {
        position = new Vector3(EntryX, Random.Range(-300.0f, 300.0f), Depth);
        transform.position = position;
    }

    public void SetPosition(Vector3 p)
    {
        position = p;
        transform.position = p;
    }
}
