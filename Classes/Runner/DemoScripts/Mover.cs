namespace VexelDemo
{
    // Moves its game object right by a fixed step each Update, so frame n of a run shows the
    // object n steps further on whatever the frame time was.
    public class Mover : VexelEngine.MonoBehaviour
    {
        const float kStep = 0.02f;

        void Update()
        {
            transform.position += new VexelEngine.Vector3(kStep, 0.0f, 0.0f);
        }
    }
}
