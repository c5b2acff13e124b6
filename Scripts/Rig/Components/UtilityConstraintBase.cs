using VexelEngine;

// A small component that the utility rig runs in its world-pose step, after the bone objects
// were refreshed and before the world transforms are computed again. It joins the nearest rig
// on enable and leaves it on disable.
public abstract class UtilityConstraintBase : MonoBehaviour
{
    public UtilityBoneComponent boneObject;
    public UtilityRigComponent rig;

    public abstract void ApplyConstraint();

    public virtual void OnDisable()
    {
        if (rig != null)
            rig.UnregisterConstraint(this);
    }

    public virtual void OnEnable()
    {
        boneObject = GetComponent<UtilityBoneComponent>();
        rig = UtilityRigComponent.NearestRig(transform);
        if (rig != null)
            rig.RegisterConstraint(this);
    }
}
