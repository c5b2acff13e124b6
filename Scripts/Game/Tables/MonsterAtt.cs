// One monster's balance: a boss by number, or one slot of a wave.
public class MonsterAtt
{
    public int hitPoints { get; set; }
    public int reward { get; set; }

    public MonsterAtt()
    {
    }

    public MonsterAtt(int hitPoints, int reward)
    {
        this.hitPoints = hitPoints;
        this.reward = reward;
    }
}
