using System.Collections.Generic;
using VexelEngine;

// Lets physics animate the parts of a skeleton whose bone objects carry rigid bodies: at start
// the whole object is cloned into a hidden physics copy, the live object's bodies and colliders
// are removed, and each simulated part of the copy is paired with the live bone object of the
// same bone. Every physics step the copy's root is pulled to the live pose and the simulated
// local poses are handed back to the live bone objects.
public class PhysicsFollowerRig : MonoBehaviour
{
    public Dictionary<Transform, Transform> partMap;
    public GameObject physicsCopy;
    public bool hideCopy = true;
    Rigidbody2D copyBody;

    public void Start()
    {
        Transform own = transform;
        physicsCopy = (GameObject)Instantiate(gameObject);
        if (hideCopy)
            physicsCopy.hideFlags = (HideFlags)1;
        Transform copy = physicsCopy.transform;
        // Without a parent the root is this object itself: the copy would become its own child
        // (moved twice, its bones found among ours), so it stays at the scene root then.
        Transform root = own.root;
        copy.parent = root == own ? null : root;
        partMap = new Dictionary<Transform, Transform>();
        PhysicsFollowerRig copiedRig = physicsCopy.GetComponent<PhysicsFollowerRig>();
        if (copiedRig != null)
            DestroyImmediate(copiedRig);

        copy.position = own.position;
        copy.rotation = own.rotation;
        float scale = Vector3.Distance(own.position, own.TransformPoint(new Vector3(1, 0, 0)));
        copy.localScale = new Vector3(1, 1, 1);
        ScaleJointAnchors(copy, scale);

        RemoveSimulation(own);
        copyBody = physicsCopy.GetComponent<Rigidbody2D>();

        UtilityBoneComponent[] copyBones = physicsCopy.GetComponentsInChildren<UtilityBoneComponent>(true);
        UtilityBoneComponent[] ownBones = GetComponentsInChildren<UtilityBoneComponent>(true);
        GameObject ownObject = gameObject;
        for (int i = 0; i < ownBones.Length; ++i)
        {
            UtilityBoneComponent ownBone = ownBones[i];
            if (ownBone.gameObject == ownObject)
                continue;
            for (int c = 0; c < copyBones.Length; ++c)
            {
                UtilityBoneComponent copyBone = copyBones[c];
                if ((copyBone.rigidbody == null && copyBone.rigidbody2D == null) ||
                    copyBone.boundBoneName != ownBone.boundBoneName)
                    continue;
                Transform key = copyBone.transform;
                if (!partMap.ContainsKey(key))
                    partMap.Add(key, ownBone.transform);
            }
        }
        for (int c = 0; c < copyBones.Length; ++c)
            DestroyImmediate(copyBones[c]);
    }

    // The unscaled copy keeps the scaled live object's anchors: every joint's connected anchor
    // grows by the live object's scale.
    static void ScaleJointAnchors(Transform copy, float scale)
    {
        AnchoredJoint2D[] joints = copy.GetComponentsInChildren<AnchoredJoint2D>(true);
        for (int i = 0; i < joints.Length; ++i)
            joints[i].connectedAnchor = joints[i].connectedAnchor * scale;
    }

    // The simulation now runs in the copy: the live hierarchy's joints go first (they hold
    // the bodies), then its rigid bodies, then its colliders.
    void RemoveSimulation(Transform own)
    {
        Joint2D[] joints = GetComponentsInChildren<Joint2D>(true);
        for (int i = 0; i < joints.Length; ++i)
            DestroyImmediate(joints[i]);
        Rigidbody2D[] bodies2D = GetComponentsInChildren<Rigidbody2D>(true);
        for (int i = 0; i < bodies2D.Length; ++i)
            DestroyImmediate(bodies2D[i]);
        Rigidbody[] bodies = GetComponentsInChildren<Rigidbody>(true);
        for (int i = 0; i < bodies.Length; ++i)
            DestroyImmediate(bodies[i]);
        Collider2D[] colliders2D = GetComponentsInChildren<Collider2D>(true);
        for (int i = 0; i < colliders2D.Length; ++i)
            DestroyImmediate(colliders2D[i]);
        Collider[] colliders = GetComponentsInChildren<Collider>(true);
        for (int i = 0; i < colliders.Length; ++i)
            DestroyImmediate(colliders[i]);
    }

    public void FixedUpdate()
    {
        if (physicsCopy == null || partMap == null)
            return;
        // The copy's root is pulled kinematically to the live pose; its jointed parts follow.
        if (copyBody != null)
        {
            Transform own = transform;
            Vector3 p = own.position;
            copyBody.MovePosition(new Vector2(p.x, p.y));
            copyBody.MoveRotation(own.rotation.eulerAngles.z);
        }
        foreach (KeyValuePair<Transform, Transform> pair in partMap)
        {
            if (pair.Key == null || pair.Value == null)
                continue;
            pair.Value.localPosition = pair.Key.localPosition;
            pair.Value.localRotation = pair.Key.localRotation;
        }
    }

    // The copy would otherwise outlive the live object and keep simulating.
    public void OnDestroy()
    {
        if (physicsCopy != null)
            Destroy(physicsCopy);
        physicsCopy = null;
    }
}
