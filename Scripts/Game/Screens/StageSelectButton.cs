using System.Collections;

// The home button that opens the stage select menu.
public class StageSelectButton : HomeMenuButton
{
    protected override IEnumerator OpenRoutine(StageDirector director)
    {
        return director.OpenTitleRoutine();
    }
}
