using VexelEngine;

// A camera that eases toward its target plus an offset, kept inside a box. It steps in
// LateUpdate, after the target moved in Update.
public class RigSampleCameraFollow : MonoBehaviour
{
    public Transform target;
    public Vector3 offset;
    public Vector3 minPosition;
    public Vector3 maxPosition;
    public float lerpSpeed = 5;

    public void LateUpdate()
    {
        if (target == null)
            return;
        Vector3 goal = target.position + offset;
        goal.x = Mathf.Clamp(goal.x, minPosition.x, maxPosition.x);
        goal.y = Mathf.Clamp(goal.y, minPosition.y, maxPosition.y);
        goal.z = Mathf.Clamp(goal.z, minPosition.z, maxPosition.z);
        Transform own = transform;
        own.position = Vector3.Lerp(own.position, goal, Mathf.Clamp01(lerpSpeed * Time.deltaTime));
    }
}
