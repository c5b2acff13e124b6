using Rig;
using VexelEngine;

public enum UtilityBoneMode
{
    Follow = 0,
    Override = 1,
}

// One mirrored bone of a utility rig. In follow mode the object copies its bone's local pose;
// in override mode it writes its own transform into the bone once per frame, blended by
// overrideWeight, optionally measured in another transform's space.
public class UtilityBoneComponent : MonoBehaviour
{
    public UtilityRigComponent rig;
    public SkelBone bone;
    public string boundBoneName;
    public Transform overrideSpace;
    public Transform ownTransform;
    public Transform rigTransform;
    public bool isReady;
    public UtilityBoneMode boneMode = UtilityBoneMode.Follow;
    public bool copyPosition;
    public bool copyRotation;
    public bool copyScale;
    public bool handleFlip;
    public bool flipState;
    public float overrideWeight = 1;
    public bool overrideDoneThisFrame;
    public bool nonUniformScale;

    public bool HasNonUniformScale
    {
        get { return nonUniformScale; }
    }

    public virtual void OnEnable()
    {
        rig = UtilityRigComponent.NearestRig(transform);
        if (rig == null)
            return;
        rig.RegisterBoneObject(this);
        rig.rigRebuilt += HandleRigRebuilt;
    }

    public virtual void OnDisable()
    {
        if (rig == null)
            return;
        rig.rigRebuilt -= HandleRigRebuilt;
        rig.UnregisterBoneObject(this);
    }

    public void Rebind()
    {
        bone = null;
        ownTransform = transform;
        isReady = rig != null && rig.source != null && rig.source.isReady;
        if (!isReady)
            return;
        rigTransform = rig.transform;
        rig.rigRebuilt -= HandleRigRebuilt;
        rig.rigRebuilt += HandleRigRebuilt;
        UpdateFrame();
    }

    public void HandleRigRebuilt()
    {
        Rebind();
    }

    // Reduces an angle that went one turn past either way.
    static float WrapOnce(float angle)
    {
        if (angle >= 360)
            return angle - 360;
        if (angle <= -360)
            return angle + 360;
        return angle;
    }

    public void UpdateFrame()
    {
        if (!isReady)
        {
            Rebind();
            return;
        }
        SkelInstance skeleton = rig.source.skeletonInstance;
        if (bone == null)
        {
            if (string.IsNullOrEmpty(boundBoneName))
                return;
            bone = skeleton.BoneNamed(boundBoneName);
            if (bone == null)
            {
                Debug.LogError(RigMessages.TrackedBoneNotFound + boundBoneName, this);
                return;
            }
        }
        float sign = skeleton.mirrorX != skeleton.mirrorY ? -1 : 1;
        float adjust = 0;
        if (handleFlip && (flipState || bone.mirrorX) && bone.parent != null)
            adjust = bone.parent.worldAngle * -2;

        if (boneMode == UtilityBoneMode.Follow)
        {
            if (handleFlip)
                flipState = bone.mirrorX;
            if (copyPosition)
                ownTransform.localPosition = new Vector3(bone.offsetX, bone.offsetY, 0);
            if (copyRotation)
            {
                if (bone.setup.takesParentAngle)
                {
                    ownTransform.localRotation = bone.mirrorX ? Quaternion.Euler(0, 180, bone.solvedAngle - adjust)
                                                              : Quaternion.Euler(0, 0, bone.solvedAngle);
                }
                else
                {
                    Vector3 euler = rigTransform.rotation.eulerAngles;
                    ownTransform.rotation = Quaternion.Euler(euler.x, euler.y, euler.z + bone.worldAngle * sign);
                }
            }
            if (copyScale)
            {
                ownTransform.localScale = new Vector3(bone.scaleX, bone.scaleY, 1);
                nonUniformScale = bone.scaleX != bone.scaleY;
            }
            return;
        }

        if (overrideDoneThisFrame)
            return;
        float w = overrideWeight;
        if (overrideSpace == null)
        {
            if (copyPosition)
            {
                Vector3 local = ownTransform.localPosition;
                bone.offsetX = Mathf.Lerp(bone.offsetX, local.x, w);
                bone.offsetY = Mathf.Lerp(bone.offsetY, local.y, w);
            }
            if (copyRotation)
                bone.angle = OverrideAngle(ownTransform.localRotation.eulerAngles.z, w, adjust);
        }
        else
        {
            if (copyPosition)
            {
                Vector3 q = overrideSpace.InverseTransformPoint(ownTransform.position);
                bone.offsetX = Mathf.Lerp(bone.offsetX, q.x, w);
                bone.offsetY = Mathf.Lerp(bone.offsetY, q.y, w);
            }
            if (copyRotation)
            {
                Vector3 forward = flipState ? new Vector3(0, 0, -1) : new Vector3(0, 0, 1);
                Vector3 up = overrideSpace.InverseTransformDirection(ownTransform.up);
                float z = Quaternion.LookRotation(forward, up).eulerAngles.z;
                bone.angle = OverrideAngle(z, w, adjust);
            }
        }
        if (copyScale)
        {
            Vector3 scale = ownTransform.localScale;
            bone.scaleX = Mathf.Lerp(bone.scaleX, scale.x, w);
            bone.scaleY = Mathf.Lerp(bone.scaleY, scale.y, w);
            nonUniformScale = bone.scaleX != bone.scaleY;
        }
        if (handleFlip)
            bone.mirrorX = flipState;
        overrideDoneThisFrame = true;
    }

    // The blended angle; a flipped bone drawn unflipped drops the parent correction, and the
    // result is kept within one turn either way.
    float OverrideAngle(float target, float w, float adjust)
    {
        float a = Mathf.LerpAngle(bone.angle, target, w) + adjust;
        if (handleFlip)
        {
            if (!flipState && bone.mirrorX)
                a -= adjust;
            a = WrapOnce(a);
        }
        return a;
    }

    public void SetFlip(bool state)
    {
        if (state != flipState)
        {
            flipState = state;
            float y = Mathf.Abs(transform.localRotation.eulerAngles.y);
            if ((state && y > 90) || (!state && y < 90))
            {
                if (rig != null && rig.sourceAnimation != null)
                    rig.sourceAnimation.BuildFrameMesh();
                return;
            }
        }
        if (bone != null)
            bone.mirrorX = state;
        Transform own = transform;
        Transform rigSide = rig != null ? rig.transform : own;
        own.RotateAround(own.position, rigSide.up, 180);
        float z = own.localRotation.eulerAngles.z;
        own.localRotation = Quaternion.Euler(0, bone != null && bone.mirrorX ? 180 : 0, z);
    }

    // An editor aid: the player draws no gizmos.
    public virtual void OnDrawGizmos()
    {
        if (nonUniformScale)
            Gizmos.DrawIcon(transform.position + new Vector3(0, 0.128f, 0), RigMessages.NonUniformScaleIcon);
    }
}
