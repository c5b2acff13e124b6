// The touch's balance at one touch level.
public class TouchAtt
{
    public float touchFactor { get; set; }
    public long upgradeCost { get; set; }

    public TouchAtt()
    {
    }

    public TouchAtt(float touchFactor, long upgradeCost)
    {
        this.touchFactor = touchFactor;
        this.upgradeCost = upgradeCost;
    }
}
