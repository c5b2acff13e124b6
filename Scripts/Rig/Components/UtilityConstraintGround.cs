using VexelEngine;

// Keeps its object (a bone object) above the ground that a downward probe finds, easing the
// ground height at settleSpeed while the game runs, and writes the resulting local position
// into the bone's offset.
public class UtilityConstraintGround : UtilityConstraintBase
{
    const float kLowest = -3.4028235e38f;
    const float kHighest = 3.4028235e38f;

    public int groundLayers;
    public bool use2DPhysics;
    public bool useThickProbe;
    public float probeRadius = 0.1f;
    public float probeHeight = 5;
    public float probeShiftX;
    public float groundLift;
    public float settleSpeed = 5;
    public Vector3 probeOrigin = new Vector3(0, 0, 0);
    public Vector3 probeDirection = new Vector3(0, -1, 0);
    public float groundHeight;
    public float previousGroundHeight;

    public override void OnEnable()
    {
        base.OnEnable();
    }

    public override void OnDisable()
    {
        base.OnDisable();
    }

    // The probe's hit height; false when nothing on groundLayers lies within distance.
    bool Probe(float distance, out float hitY)
    {
        hitY = 0;
        if (use2DPhysics)
            return Probe2D(distance, out hitY);
        RaycastHit hit;
        bool found = useThickProbe
                         ? Physics.SphereCast(probeOrigin, probeRadius, probeDirection, out hit, distance, groundLayers)
                         : Physics.Raycast(probeOrigin, probeDirection, out hit, distance, groundLayers);
        if (found)
            hitY = hit.point.y;
        return found;
    }

    // The 2D probes run in the x-y plane: a hit without a collider found nothing.
    bool Probe2D(float distance, out float hitY)
    {
        Vector2 origin = new Vector2(probeOrigin.x, probeOrigin.y);
        Vector2 direction = new Vector2(probeDirection.x, probeDirection.y);
        RaycastHit2D hit = useThickProbe
                               ? Physics2D.CircleCast(origin, probeRadius, direction, distance, groundLayers)
                               : Physics2D.Raycast(origin, direction, distance, groundLayers);
        hitY = hit ? hit.point.y : 0;
        return hit;
    }

    public override void ApplyConstraint()
    {
        Transform own = transform;
        Vector3 p = own.position;
        probeOrigin = p + new Vector3(probeShiftX, probeHeight, 0);
        groundHeight = kLowest;
        float distance = probeHeight + groundLift;
        bool playing = Application.isPlaying;
        float step = settleSpeed * Time.deltaTime;
        float hitY;
        if (Probe(distance, out hitY))
        {
            groundHeight = hitY + groundLift;
            if (playing)
                groundHeight = Mathf.MoveTowards(previousGroundHeight, groundHeight, step);
        }
        else if (playing)
        {
            groundHeight = Mathf.MoveTowards(previousGroundHeight, p.y, step);
        }
        float clamped = Mathf.Clamp(p.y, Mathf.Min(previousGroundHeight, groundHeight), kHighest);
        // Writing an unchanged position would only dirty the hierarchy.
        if (clamped != p.y)
        {
            p.y = clamped;
            own.position = p;
        }
        if (boneObject != null && boneObject.bone != null)
        {
            Vector3 local = own.localPosition;
            boneObject.bone.offsetX = local.x;
            boneObject.bone.offsetY = local.y;
        }
        previousGroundHeight = groundHeight;
    }

    // An editor aid: the probe down to the ground it found, then on to its full length in red;
    // a thick probe shows its width at both ends.
    public virtual void OnDrawGizmos()
    {
        float reach = Mathf.Min(probeHeight, probeOrigin.y - groundHeight);
        Vector3 hitEnd = probeOrigin + probeDirection * reach;
        Vector3 end = probeOrigin + probeDirection * probeHeight;
        Gizmos.DrawLine(probeOrigin, hitEnd);
        if (useThickProbe)
        {
            Gizmos.DrawLine(new Vector3(hitEnd.x - probeRadius, hitEnd.y - groundLift, hitEnd.z),
                            new Vector3(hitEnd.x + probeRadius, hitEnd.y - groundLift, hitEnd.z));
            Gizmos.DrawLine(new Vector3(end.x - probeRadius, end.y, end.z),
                            new Vector3(end.x + probeRadius, end.y, end.z));
        }
        Gizmos.color = new Color(1, 0, 0, 1);
        Gizmos.DrawLine(hitEnd, end);
    }
}
