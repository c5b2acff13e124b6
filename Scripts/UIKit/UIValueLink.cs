using VexelEngine;

// Keeps two members in step: copies the source path's value to the destination path, the
// other way, or both ways (a change on the source side wins), once at start or in every frame
// of the chosen phase.
public class UIValueLink : MonoBehaviour
{
    public enum SyncDirection
    {
        SourceToDestination = 0,
        DestinationToSource = 1,
        BothWays = 2,
    }

    public enum SyncTiming
    {
        OnStart = 0,
        OnUpdate = 1,
        OnLateUpdate = 2,
        OnFixedUpdate = 3,
    }

    public UIPropertyPath source;
    public UIPropertyPath destination;
    // The value last copied both ways; null until the first copy.
    [System.NonSerialized] public object lastValue;
    public SyncDirection direction = SyncDirection.SourceToDestination;
    public SyncTiming timing = SyncTiming.OnUpdate;

    void Start()
    {
        Sync();
        if (timing == SyncTiming.OnStart)
            enabled = false;
    }

    void Update()
    {
        if (timing == SyncTiming.OnUpdate)
            Sync();
    }

    void LateUpdate()
    {
        if (timing == SyncTiming.OnLateUpdate)
            Sync();
    }

    void FixedUpdate()
    {
        if (timing == SyncTiming.OnFixedUpdate)
            Sync();
    }

    public void ForgetMembers()
    {
        if (source != null)
            source.ForgetMember();
        if (destination != null)
            destination.ForgetMember();
    }

    public void Sync()
    {
        if (source == null || destination == null || !source.IsValid() || !destination.IsValid())
            return;
        if (direction == SyncDirection.SourceToDestination)
        {
            destination.SetValue(source.GetValue());
        }
        else if (direction == SyncDirection.DestinationToSource)
        {
            source.SetValue(destination.GetValue());
        }
        else if (source.GetMemberType() == destination.GetMemberType())
        {
            object value = source.GetValue();
            if (lastValue == null || !lastValue.Equals(value))
            {
                lastValue = value;
                destination.SetValue(value);
                return;
            }
            value = destination.GetValue();
            if (!lastValue.Equals(value))
            {
                lastValue = value;
                source.SetValue(value);
            }
        }
    }
}
