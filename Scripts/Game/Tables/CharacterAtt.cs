// The character's balance at one level.
public class CharacterAtt
{
    public int power { get; set; }
    public long upgradeCost { get; set; }

    public CharacterAtt()
    {
    }

    public CharacterAtt(int power, long upgradeCost)
    {
        this.power = power;
        this.upgradeCost = upgradeCost;
    }
}
