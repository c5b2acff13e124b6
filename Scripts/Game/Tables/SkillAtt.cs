// The skills' balance at one skill level.
public class SkillAtt
{
    public float attackFactor { get; set; }
    public float skillFactor { get; set; }
    public long upgradeCost { get; set; }

    public SkillAtt()
    {
    }

    public SkillAtt(float attackFactor, float skillFactor, long upgradeCost)
    {
        this.attackFactor = attackFactor;
        this.skillFactor = skillFactor;
        this.upgradeCost = upgradeCost;
    }
}
