using VexelEngine;

// The battle HUD. For now only its combo gauge, 0 to 300, which the character's hits read
// through the static instance; the HUD's screens fill in the rest.
public class BattleHudPanel : MonoBehaviour
{
    public static BattleHudPanel instance;

    public float combo;

    public virtual void Awake()
    {
        instance = this;
    }

    public static void ShowLevel(int level)
    {
    }
}
