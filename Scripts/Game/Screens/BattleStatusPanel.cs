using VexelEngine;

// The status and pause panel of the battle; the interface director creates it in its screen layer. Reached
// through the static instance; the screen's contents come with its own work.
public class BattleStatusPanel : MonoBehaviour
{
    public static BattleStatusPanel instance;

    public virtual void Awake()
    {
        instance = this;
    }

    public int kills;
    public int wave;
    public bool titleMode;

    public virtual void ShowKills(int count) { kills = count; }
    public virtual void ShowWave(int number) { wave = number; }
    // The title layout (true) or the battle layout.
    public virtual void SetTitleMode(bool title) { titleMode = title; }
}
