using VexelEngine;

// Drags a set of follower transforms toward a target, each kept within reach of its rest point.
// The rest points are the followers' local positions when the component was enabled, so the
// followers are expected to be children of this object. Only works while the game runs.
public class UtilityConstraintFollow : UtilityConstraintBase
{
    public Transform[] followers;
    public Transform followTarget;
    public Vector3[] restPositions;
    public float reach = 0.5f;
    public Vector3 lastTargetPosition = new Vector3(0, 0, 0);
    public float followSpeed = 10;
    public Vector3 restCentre = new Vector3(0, 0, 0);

    public override void OnEnable()
    {
        if (!Application.isPlaying)
            return;
        base.OnEnable();
        RecordRestPose();
    }

    public override void OnDisable()
    {
        if (!Application.isPlaying)
            return;
        base.OnDisable();
    }

    // A null follower list counts as an empty one: nothing recorded, nothing moved.
    void RecordRestPose()
    {
        int count = followers == null ? 0 : followers.Length;
        if (count == 0)
        {
            restPositions = null;
            return;
        }
        // A missing follower keeps a rest point at the origin and stays out of the box.
        restPositions = new Vector3[count];
        bool boxStarted = false;
        Vector3 low = new Vector3(0, 0, 0);
        Vector3 high = low;
        for (int i = 0; i < count; ++i)
        {
            if (followers[i] == null)
                continue;
            Vector3 local = followers[i].localPosition;
            restPositions[i] = local;
            low = boxStarted ? Vector3.Min(low, local) : local;
            high = boxStarted ? Vector3.Max(high, local) : local;
            boxStarted = true;
        }
        restCentre = (low + high) * 0.5f;
    }

    public override void ApplyConstraint()
    {
        if (followTarget != null)
            lastTargetPosition = followTarget.position;
        if (followers == null || restPositions == null)
            return;
        Transform own = transform;
        Vector3 offset = lastTargetPosition - own.TransformPoint(restCentre);
        if (offset.magnitude > 1)
            offset = offset.normalized;
        float step = followSpeed * Time.deltaTime;
        int count = Mathf.Min(followers.Length, restPositions.Length);
        for (int i = 0; i < count; ++i)
        {
            Transform follower = followers[i];
            if (follower == null)
                continue;
            Vector3 goal = own.TransformPoint(restPositions[i]) + offset * reach;
            follower.position = Vector3.MoveTowards(follower.position, goal, step);
        }
    }
}
