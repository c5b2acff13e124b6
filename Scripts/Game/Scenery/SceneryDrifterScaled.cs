using VexelEngine;

// A battle sprite hanging from the top edge, drifting left from x 700 at a speed set by its
// depth (nearer is faster) and the game speed; it switches itself off past x -700.
public class SceneryDrifterScaled : MonoBehaviour
{
    public const float Limit = -700;
    public const float EntryX = 700;
    public const float TopEdge = 300;

    public float speed;
    public float baseSpeed;
    public Vector3 position;

    // Runs after the builder's set-up in the frame the drifter is made, so the depth-based
    // base speed is replaced until the next respawn.
    public void Start()
    {
        baseSpeed = 900;
    }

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

    // Adds a new renderer showing the sprite and hangs it by its top edge; called once.
    public void SetSprite(Sprite sprite)
    {
        SpriteRenderer renderer = gameObject.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        transform.localScale = new Vector3(100, 100, 1);
        transform.eulerAngles = Vector3.zero;
        float height = sprite != null ? sprite.textureRect.height : 0;
        position = new Vector3(EntryX, TopEdge - height / 2, 3);
        transform.position = position;
    }

    public void Respawn()
    {
        position.x = EntryX;
        position.z = Random.Range(2.5f, 3.5f);
        baseSpeed = 500 - 150 * (position.z - 2.5f);
        speed = baseSpeed * GameSpeed();
        transform.position = position;
    }

    public void SetPosition(Vector3 p)
    {
        position = p;
        transform.position = p;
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
