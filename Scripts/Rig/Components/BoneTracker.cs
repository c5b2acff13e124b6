using Rig;
using VexelEngine;

// Makes its object follow one named bone of a skeleton renderer once per frame: local values
// when the object is a direct child of the skeleton's object, world values through the
// skeleton object's transform otherwise. It binds itself again whenever the renderer rebuilds.
public class BoneTracker : MonoBehaviour
{
    public SkeletonRenderer source;
    public SkelBone trackedBone;
    public string trackedBoneName;
    public Transform ownTransform;
    public Transform sourceTransform;
    public bool isReady;
    public bool zeroDepth = true;
    public bool copyBoneAngle = true;
    public bool rebindOnAwake = true;

    public SkeletonRenderer Source
    {
        get { return source; }
        set
        {
            source = value;
            Rebind();
        }
    }

    public void Rebind()
    {
        trackedBone = null;
        ownTransform = transform;
        isReady = source != null && source.isReady;
        if (!isReady)
            return;
        sourceTransform = source.transform;
        source.rebuiltHandlers -= HandleSourceRebuilt;
        source.rebuiltHandlers += HandleSourceRebuilt;
        if (Application.isEditor)
            Track();
    }

    public void HandleSourceRebuilt(SkeletonRenderer renderer)
    {
        Rebind();
    }

    public virtual void Awake()
    {
        if (rebindOnAwake)
            Rebind();
    }

    public virtual void LateUpdate()
    {
        Track();
    }

    public virtual void OnDestroy()
    {
        if (source != null)
            source.rebuiltHandlers -= HandleSourceRebuilt;
    }

    public void Track()
    {
        if (!isReady)
        {
            Rebind();
            return;
        }
        SkelInstance skeleton = source.skeletonInstance;
        if (trackedBone == null)
        {
            if (string.IsNullOrEmpty(trackedBoneName))
                return;
            trackedBone = skeleton.BoneNamed(trackedBoneName);
            if (trackedBone == null)
            {
                Debug.LogError(RigMessages.TrackedBoneNotFound + trackedBoneName, this);
                return;
            }
        }
        float sign = skeleton.mirrorX == skeleton.mirrorY ? 1 : -1;
        if (ownTransform.parent == sourceTransform)
        {
            float z = zeroDepth ? 0 : ownTransform.localPosition.z;
            ownTransform.localPosition = new Vector3(trackedBone.worldX, trackedBone.worldY, z);
            if (copyBoneAngle)
            {
                Vector3 euler = ownTransform.localRotation.eulerAngles;
                ownTransform.localRotation = Quaternion.Euler(euler.x, euler.y, trackedBone.worldAngle * sign);
            }
            return;
        }
        Vector3 point = sourceTransform.TransformPoint(new Vector3(trackedBone.worldX, trackedBone.worldY, 0));
        if (!zeroDepth)
            point.z = ownTransform.position.z;
        ownTransform.position = point;
        if (copyBoneAngle)
        {
            Vector3 euler = sourceTransform.rotation.eulerAngles;
            ownTransform.rotation = Quaternion.Euler(euler.x, euler.y, euler.z + trackedBone.worldAngle * sign);
        }
    }
}
