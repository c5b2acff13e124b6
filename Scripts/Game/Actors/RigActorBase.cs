using Rig;
using AnimationState = Rig.AnimationState;
using VexelEngine;

// The base of the game's skeletal actors: finds the skeleton component, works out the actor's
// world size, knows the anchor and ground marker children by name, starts animations on
// tracks 0 and 1 and remembers the entry each of them plays until it ends.
public class RigActorBase : MonoBehaviour
{
    public const string AnchorText = "anchor";
    public const string GroundText = "ground";

    public SkeletonAnimation skeletonAnimation;
    public GameObject anchorChild;
    public GameObject groundChild;
    public PlayingTrack[] activeTracks;
    float m_Width;
    float m_Height;
    bool m_MissingSkeletonLogged;

    public RigActorBase()
    {
        activeTracks = new PlayingTrack[2];
    }

    public float width { get { return m_Width; } set { m_Width = value; } }
    public float height { get { return m_Height; } set { m_Height = value; } }

    // The listener for ended notices: forgets the track's entry.
    public virtual void OnTrackEnd(AnimationState state, int track)
    {
        if (track >= 0 && track < 2)
            activeTracks[track] = null;
    }

    public virtual void Awake()
    {
        skeletonAnimation = GetComponentInChildren<SkeletonAnimation>();
        ComputeSize();
        Transform own = transform;
        int count = own.childCount;
        for (int i = 0; i < count; ++i)
        {
            GameObject child = own.GetChild(i).gameObject;
            string name = child.name;
            if (name.IndexOf(AnchorText, System.StringComparison.Ordinal) >= 0)
                anchorChild = child;
            else if (name.IndexOf(GroundText, System.StringComparison.Ordinal) >= 0)
                groundChild = child;
        }
    }

    public void ComputeSize()
    {
        SkelSetup setup = null;
        float scale = 1;
        if (skeletonAnimation != null)
        {
            if (skeletonAnimation.animationState != null)
                setup = skeletonAnimation.animationState.crossfadeTable.skeletonSetup;
            if (skeletonAnimation.setupAsset != null)
            {
                scale = skeletonAnimation.setupAsset.importScale;
                if (setup == null)
                    setup = skeletonAnimation.setupAsset.GetSetupData(true);
            }
        }
        if (setup == null)
        {
            width = height = 0;
            return;
        }
        Vector3 local = transform.localScale;
        width = setup.width * scale * local.x;
        height = setup.height * scale * local.y;
    }

    // Local position p with an identity rotation, the ground marker shown; answers the local
    // position now in effect.
    public Vector3 Place(Vector3 p)
    {
        Transform own = transform;
        own.localPosition = p;
        own.localRotation = Quaternion.identity;
        if (groundChild != null && !groundChild.activeSelf)
            groundChild.SetActive(true);
        return own.localPosition;
    }

    // Starting over a busy track raises the replaced entry's ended notice first, so its
    // OnTrackEnd runs before the new entry is recorded.
    // An actor without a skeleton (or one whose skeleton has no animation state yet) plays
    // nothing and answers null: the first such call logs one error, later ones stay quiet.
    public PlayingTrack PlayAnimation(int track, string name, bool loop)
    {
        if (skeletonAnimation == null || skeletonAnimation.animationState == null)
        {
            if (!m_MissingSkeletonLogged)
            {
                m_MissingSkeletonLogged = true;
                Debug.LogError(gameObject.name + " has no skeleton to play '" + name + "' on");
            }
            return null;
        }
        PlayingTrack entry = skeletonAnimation.animationState.SetAnimationByName(track, name, loop);
        if (track >= 0 && track < 2)
            activeTracks[track] = entry;
        return entry;
    }

    public virtual void Start()
    {
    }

    public virtual void OnDestroy()
    {
    }
}
