using VexelEngine;

// A monster's health gauge. For now it keeps what it was told: the bars' fill and the share
// last read from its monster; the drawing comes with the interface effects.
public class TargetGaugeEffect : MonoBehaviour
{
    public MonsterUnit target;
    public float share = 1;
    public int fillCount;
    public int refreshCount;

    // A new gauge on an object of its own, following the owner.
    public static TargetGaugeEffect Create(GameObject owner)
    {
        GameObject gaugeObject = new GameObject("gauge");
        TargetGaugeEffect gauge = gaugeObject.AddComponent<TargetGaugeEffect>();
        gauge.target = owner == null ? null : owner.GetComponent<MonsterUnit>();
        return gauge;
    }

    // Both bars full.
    public virtual void Fill()
    {
        ++fillCount;
        share = 1;
    }

    public virtual void Refresh()
    {
        ++refreshCount;
        share = target == null || target.IsDying() ? 0 : target.GetHealthShare();
    }
}
