// The monsters' kinds: four kinds of a wave and the boss. The lower-cased name is part of the
// kind's sound paths.
public enum MonsterKind
{
    Slime = 0,
    Bat = 1,
    Golem = 2,
    Knight = 3,
    Boss = 4,
}
