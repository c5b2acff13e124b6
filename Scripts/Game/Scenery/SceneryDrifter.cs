using VexelEngine;

// A slow sprite of the home scenery drifting left from x 2700; it switches itself off past
// x 1300 and waits in the builder's pool until the builder respawns it.
public class SceneryDrifter : MonoBehaviour
{
    public const float Limit = 1300;
    public const float EntryX = 2700;

    public float speed = 30;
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

    // Adds a new renderer showing the sprite; called once per drifter.
    public void SetSprite(Sprite sprite)
    {
        SpriteRenderer renderer = gameObject.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        transform.localScale = new Vector3(100, 100, 1);
        transform.eulerAngles = Vector3.zero;
    }

    public void Respawn()
    {
        position = new Vector3(EntryX, Random.Range(180.0f, 280.0f), 5);
        transform.position = position;
    }

    public void SetPosition(Vector3 p)
    {
        position = p;
        transform.position = p;
    }
}
