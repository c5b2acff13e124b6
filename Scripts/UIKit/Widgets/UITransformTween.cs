using VexelEngine;

// Moves, turns and scales its object from a source transform (or from its own pose at its
// first apply) to a target transform, optionally parenting it to the target at the end.
public class UITransformTween : UITweenBase
{
    public Transform from;
    public Transform to;
    Transform m_Transform;
    public bool parentWhenFinished;
    Vector3 m_Position;
    Quaternion m_Rotation;
    Vector3 m_Scale;

    public override void ApplyValue(float shaped, bool finished)
    {
        if (to == null)
            return;
        if (m_Transform == null)
        {
            m_Transform = transform;
            m_Position = m_Transform.position;
            m_Rotation = m_Transform.rotation;
            m_Scale = m_Transform.localScale;
        }
        Vector3 position = from != null ? from.position : m_Position;
        Vector3 scale = from != null ? from.localScale : m_Scale;
        Quaternion rotation = from != null ? from.rotation : m_Rotation;
        m_Transform.position = position * (1.0f - shaped) + to.position * shaped;
        m_Transform.localScale = scale * (1.0f - shaped) + to.localScale * shaped;
        m_Transform.rotation = Quaternion.Slerp(rotation, to.rotation, shaped);
        if (parentWhenFinished && finished)
            m_Transform.parent = to;
    }

    public static UITransformTween Begin(GameObject go, float duration, Transform target)
    {
        return BeginEx(go, duration, null, target);
    }

    public static UITransformTween BeginEx(GameObject go, float duration, Transform source, Transform target)
    {
        UITransformTween tween = StartOn<UITransformTween>(go, duration);
        tween.from = source;
        tween.to = target;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
