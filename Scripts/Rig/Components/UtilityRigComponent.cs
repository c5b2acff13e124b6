using System.Collections.Generic;
using Rig;
using VexelEngine;

public delegate void RigRebuiltHandler();

// Mirrors a skeleton's bones as plain game objects under one root. Every frame, through the
// animation component's three pose points, bone objects either copy their bone (follow) or write
// their own transform into it (override); registered constraints run in the world-pose step.
public class UtilityRigComponent : MonoBehaviour
{
    public Transform rigRoot;
    public SkeletonRenderer source;
    public SkeletonAnimation sourceAnimation;
    public List<UtilityBoneComponent> boneObjects = new List<UtilityBoneComponent>();
    public List<UtilityConstraintBase> constraints = new List<UtilityConstraintBase>();
    public RigRebuiltHandler rigRebuilt;
    public bool anyOverrideObjects;
    public bool anyConstraintWork;
    public bool needsRescan;

    // The nearest rig on the object or one of its ancestors, asking only objects active in the
    // hierarchy; null when there is none.
    public static UtilityRigComponent NearestRig(Transform start)
    {
        for (Transform at = start; at != null; at = at.parent)
        {
            if (!at.gameObject.activeInHierarchy)
                continue;
            UtilityRigComponent rig = at.GetComponent<UtilityRigComponent>();
            if (rig != null)
                return rig;
        }
        return null;
    }

    public virtual void OnEnable()
    {
        if (source == null)
            source = GetComponent<SkeletonRenderer>();
        if (sourceAnimation == null)
            sourceAnimation = GetComponent<SkeletonAnimation>();
        if (source != null)
        {
            source.rebuiltHandlers -= HandleSourceRebuilt;
            source.rebuiltHandlers += HandleSourceRebuilt;
        }
        if (sourceAnimation != null)
        {
            sourceAnimation.localPoseHandlers -= OnLocalPose;
            sourceAnimation.localPoseHandlers += OnLocalPose;
        }
        RescanBones();
    }

    public virtual void OnDisable()
    {
        if (source != null)
            source.rebuiltHandlers -= HandleSourceRebuilt;
        if (sourceAnimation != null)
        {
            sourceAnimation.localPoseHandlers -= OnLocalPose;
            sourceAnimation.worldPoseHandlers -= OnWorldPose;
            sourceAnimation.frameDoneHandlers -= OnFrameDone;
        }
    }

    public virtual void Update()
    {
        if (rigRoot == null || source == null || source.skeletonInstance == null)
            return;
        SkelInstance skeleton = source.skeletonInstance;
        rigRoot.localScale = new Vector3(skeleton.mirrorX ? -1 : 1, skeleton.mirrorY ? -1 : 1, 1);
    }

    public void HandleSourceRebuilt(SkeletonRenderer renderer)
    {
        if (rigRebuilt != null)
            rigRebuilt();
        RescanBones();
    }

    public void RegisterBoneObject(UtilityBoneComponent boneObject)
    {
        if (boneObjects.Contains(boneObject))
            return;
        boneObjects.Add(boneObject);
        needsRescan = true;
    }

    public void UnregisterBoneObject(UtilityBoneComponent boneObject)
    {
        boneObjects.Remove(boneObject);
    }

    public void RegisterConstraint(UtilityConstraintBase constraint)
    {
        if (constraints.Contains(constraint))
            return;
        constraints.Add(constraint);
        needsRescan = true;
    }

    public void UnregisterConstraint(UtilityConstraintBase constraint)
    {
        constraints.Remove(constraint);
    }

    public void RescanBones()
    {
        if (source == null || source.skeletonInstance == null)
            return;
        if (rigRoot == null)
        {
            boneObjects.Clear();
            constraints.Clear();
            return;
        }
        List<ReachConstraint> reaches = source.skeletonInstance.reachConstraints;
        for (int i = 0; i < boneObjects.Count; ++i)
        {
            UtilityBoneComponent boneObject = boneObjects[i];
            // An unresolved bone stops the scan; needsRescan stays set so the next local pose
            // tries again.
            if (boneObject.bone == null)
                return;
            if (boneObject.boneMode == UtilityBoneMode.Override)
                anyOverrideObjects = true;
            string boneName = boneObject.bone.setup.name;
            for (int r = 0; r < reaches.Count; ++r)
            {
                SkelBone target = reaches[r].target;
                if (target != null && target.setup.name == boneName)
                    anyConstraintWork = true;
            }
        }
        if (constraints.Count > 0)
            anyConstraintWork = true;
        if (sourceAnimation != null)
        {
            sourceAnimation.worldPoseHandlers -= OnWorldPose;
            sourceAnimation.frameDoneHandlers -= OnFrameDone;
            if (anyOverrideObjects || anyConstraintWork)
                sourceAnimation.worldPoseHandlers += OnWorldPose;
            if (anyConstraintWork)
                sourceAnimation.frameDoneHandlers += OnFrameDone;
        }
        needsRescan = false;
    }

    public void OnLocalPose(SkeletonAnimation animation)
    {
        if (needsRescan)
            RescanBones();
        for (int i = 0; i < boneObjects.Count; ++i)
            boneObjects[i].overrideDoneThisFrame = false;
        RefreshBoneObjects();
    }

    public void OnWorldPose(SkeletonAnimation animation)
    {
        RefreshBoneObjects();
        for (int i = 0; i < constraints.Count; ++i)
            constraints[i].ApplyConstraint();
    }

    public void OnFrameDone(SkeletonAnimation animation)
    {
        RefreshBoneObjects();
    }

    public void RefreshBoneObjects()
    {
        if (rigRoot == null)
            RescanBones();
        for (int i = 0; i < boneObjects.Count; ++i)
            boneObjects[i].UpdateFrame();
    }

    public Transform EnsureRigRoot()
    {
        if (rigRoot != null)
            return rigRoot;
        GameObject root = new GameObject(RigMessages.RigRootName);
        rigRoot = root.transform;
        rigRoot.parent = transform;
        rigRoot.localPosition = new Vector3(0, 0, 0);
        rigRoot.localRotation = Quaternion.identity;
        rigRoot.localScale = new Vector3(1, 1, 1);
        return rigRoot;
    }

    public GameObject SpawnRootBoneObject(UtilityBoneMode mode, bool position, bool rotation, bool scale)
    {
        EnsureRigRoot();
        GameObject spawned = SpawnBoneObject(source.skeletonInstance.RootBone, rigRoot, mode, position, rotation, scale);
        RescanBones();
        return spawned;
    }

    public GameObject SpawnBoneObjectTree(UtilityBoneMode mode, bool position, bool rotation, bool scale)
    {
        EnsureRigRoot();
        GameObject spawned =
            SpawnBoneObjectsBelow(source.skeletonInstance.RootBone, rigRoot, mode, position, rotation, scale);
        RescanBones();
        return spawned;
    }

    public GameObject SpawnBoneObjectsBelow(SkelBone bone, Transform parent, UtilityBoneMode mode, bool position,
                                            bool rotation, bool scale)
    {
        GameObject spawned = SpawnBoneObject(bone, parent, mode, position, rotation, scale);
        List<SkelBone> children = bone.children;
        for (int i = 0; i < children.Count; ++i)
            SpawnBoneObjectsBelow(children[i], spawned.transform, mode, position, rotation, scale);
        return spawned;
    }

    public GameObject SpawnBoneObject(SkelBone bone, Transform parent, UtilityBoneMode mode, bool position,
                                      bool rotation, bool scale)
    {
        GameObject spawned = new GameObject(bone.setup.name);
        Transform placed = spawned.transform;
        placed.parent = parent;
        UtilityBoneComponent boneObject = spawned.AddComponent<UtilityBoneComponent>();
        boneObject.rig = this;
        boneObject.copyPosition = position;
        boneObject.copyRotation = rotation;
        boneObject.copyScale = scale;
        boneObject.boneMode = mode;
        boneObject.Rebind();
        boneObject.bone = bone;
        boneObject.boundBoneName = bone.setup.name;
        boneObject.isReady = true;
        if (mode == UtilityBoneMode.Override)
        {
            if (rotation)
                placed.localRotation = Quaternion.Euler(0, 0, bone.solvedAngle);
            if (position)
                placed.localPosition = new Vector3(bone.offsetX, bone.offsetY, 0);
            // Scale z is 1: a zero there would make every matrix under the bone object singular.
            placed.localScale = new Vector3(bone.scaleX, bone.scaleY, 1);
        }
        return spawned;
    }

    public void SpawnPartRenderers(bool disableMain)
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        Mesh mesh = filter == null ? null : filter.sharedMesh;
        int count = mesh == null ? 0 : mesh.subMeshCount;
        Renderer main = GetComponent<Renderer>();
        for (int i = 0; i < count; ++i)
        {
            GameObject part = new GameObject(RigMessages.PartRendererPrefix + i);
            part.AddComponent<MeshFilter>();
            part.AddComponent<MeshRenderer>();
            Transform placed = part.transform;
            placed.parent = transform;
            placed.localPosition = new Vector3(0, 0, 0);
            placed.localRotation = Quaternion.identity;
            placed.localScale = new Vector3(1, 1, 1);
            SkeletonPartRenderer partRenderer = part.AddComponent<SkeletonPartRenderer>();
            partRenderer.sortOrder = i * 10;
            partRenderer.submeshIndex = i;
            partRenderer.SetSource(main);
            partRenderer.LateUpdate();
        }
        if (disableMain && main != null)
            main.enabled = false;
    }
}
