using VexelEngine;

// A home prop's slow vertical bob around where it stood when it started.
public class HomePropBob : MonoBehaviour
{
    public float amplitude = 3;
    public float period = 4;
    Vector3 rest;
    float time;

    public void Start()
    {
        rest = transform.localPosition;
    }

    public void Update()
    {
        time += Time.deltaTime;
        float phase = time / period * 2 * Mathf.PI;
        transform.localPosition = new Vector3(rest.x, rest.y + amplitude * Mathf.Sin(phase), rest.z);
    }
}
