using VexelEngine;

// A key focus stored in an older form, whose links were component references; they move to
// the object links when the component is enabled.
public class UIKeyButton : UIKeyFocus
{
    public Component legacyClickTarget;
    public Component legacyUp;
    public Component legacyDown;
    public Component legacyLeft;
    public Component legacyRight;

    protected override void OnEnable()
    {
        MigrateLegacyLinks();
        base.OnEnable();
    }

    public void MigrateLegacyLinks()
    {
        Migrate(ref clickTarget, ref legacyClickTarget);
        Migrate(ref up, ref legacyUp);
        Migrate(ref down, ref legacyDown);
        Migrate(ref left, ref legacyLeft);
        Migrate(ref right, ref legacyRight);
    }

    static void Migrate(ref GameObject link, ref Component legacy)
    {
        if (link == null && legacy != null)
        {
            link = legacy.gameObject;
            legacy = null;
        }
    }
}
