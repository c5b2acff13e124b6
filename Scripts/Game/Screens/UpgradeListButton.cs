using System.Collections;

// The home button that opens the upgrade list.
public class UpgradeListButton : HomeMenuButton
{
    protected override IEnumerator OpenRoutine(StageDirector director)
    {
        return director.OpenRecordsRoutine();
    }
}
