using System.Collections;
using VexelEngine;

// A monster's health gauge in the pop-up layer: it follows the monster, fades in on a hit,
// shows the health share with a trailing bar that slides down to it in half a second, and
// fades out five seconds after the last hit, or at once when the monster is dead.
public class TargetGaugeEffect : MonoBehaviour
{
    public const string PrefabPath = "UI/Effects/TargetGauge";
    public const string HealthBarName = "health bar";
    public const string TrailBarName = "trail bar";
    public const float FadeTime = 0.5f;
    public const float ShowTime = 5f;
    public const float TrailSpeed = 2f;
    public const float HeadRoom = 10f;

    public UIAtlasSprite healthFill;
    public UIAtlasSprite trailFill;
    public MonsterUnit owner;
    public Transform ownerTransform;
    // Faded in and not hidden yet.
    public bool shown;
    // The share the trail slides to; infinity while no slide runs.
    public float trailTarget = float.PositiveInfinity;

    // The monster's gauge from its prefab in the pop-up layer; null without the prefab.
    public static TargetGaugeEffect Create(GameObject monster)
    {
        InterfaceDirector director = InterfaceDirector.GetInstance();
        TargetGaugeEffect gauge = director != null ? director.LoadPart<TargetGaugeEffect>(PrefabPath, director.popupLayer) : null;
        if (gauge != null)
            gauge.Attach(monster);
        return gauge;
    }

    public void Awake()
    {
        Bind();
    }

    // The two bars among the sprites of the object and below it, by name.
    public void Bind()
    {
        foreach (UIAtlasSprite sprite in GetComponentsInChildren<UIAtlasSprite>(true))
        {
            if (sprite.name == HealthBarName)
                healthFill = sprite;
            else if (sprite.name == TrailBarName)
                trailFill = sprite;
        }
    }

    public void Attach(GameObject monster)
    {
        owner = monster ? monster.GetComponent<MonsterUnit>() : null;
        if (monster)
            ownerTransform = monster.transform;
        GameUiTools.SetAlphaIn(gameObject, 0f);
        shown = false;
    }

    // Both bars full, as a monster spawns.
    public void Fill()
    {
        if (healthFill != null)
            healthFill.SetFillAmount(1f);
        if (trailFill != null)
            trailFill.SetFillAmount(1f);
    }

    public void Update()
    {
        Follow();
    }

    // Above the monster's head: its world position, raised by its height and a margin, is the
    // gauge's local position in the pop-up layer.
    public void Follow()
    {
        if (!ownerTransform)
            return;
        Vector3 p = ownerTransform.position;
        float height = owner != null ? owner.height : 0f;
        transform.localPosition = new Vector3(p.x, p.y + height + HeadRoom, p.z);
    }

    // After every hit of the monster.
    public void Refresh()
    {
        if (owner == null)
            return;
        if (!shown)
        {
            if (owner.IsDying())
                return;
            GameUiTools.FadeTo(gameObject, 1f, FadeTime, true);
            shown = true;
        }
        if (healthFill != null)
            healthFill.SetFillAmount(owner.GetHealthShare());
        StopAllCoroutines();
        StartCoroutine(TrailRoutine());
    }

    public IEnumerator TrailRoutine()
    {
        float t = 0f;
        float start = trailFill != null ? trailFill.GetFillAmount() : 0f;
        trailTarget = owner != null ? owner.GetHealthShare() : 0f;
        bool dead = !(trailTarget > 0f);
        while (t <= 1f && trailFill != null && !dead)
        {
            t += Time.deltaTime * TrailSpeed;
            trailFill.SetFillAmount(Mathf.Lerp(start, trailTarget, t));
            yield return new WaitForEndOfFrame();
        }
        trailTarget = float.PositiveInfinity;
        if (dead)
        {
            GameUiTools.FadeTo(gameObject, 0f, FadeTime, false);
            yield return new WaitForSeconds(FadeTime);
            shown = false;
        }
        else
        {
            yield return new WaitForSeconds(ShowTime);
            shown = false;
            GameUiTools.FadeTo(gameObject, 0f, FadeTime, false);
        }
    }
}
