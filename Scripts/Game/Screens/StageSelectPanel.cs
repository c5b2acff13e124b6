using VexelEngine;

// The stage select menu of the home screen; the interface director creates it in its screen
// layer and reaches it through the static instance. One entry per stage, named with the stage
// number in its third field ("Stage_Entry_3"); each entry's first child is its lock overlay and
// its second its selection highlight. The first tap highlights an unlocked entry, a second tap
// on it starts that stage, or offers to restart it when it is the current one.
public class StageSelectPanel : MonoBehaviour
{
    public static int StageCount { get { return GameTables.Kinds.stages; } }
    public const char EntrySeparator = '_';
    public const string CloseButtonName = "CloseButton";
    public const string RestartMessage = "Continue this stage?";
    public const int RestartAction = 5;
    internal static string BadEntryPrefix
    {
        get { return "Stage select entries without a stage number from 1 to " + StageCount + ": "; }
    }

    public static StageSelectPanel instance;

    public GameObject[] stageEntries;
    public int selectedStage;

    public virtual void Awake()
    {
        Bind();
    }

    public virtual void OnEnable()
    {
        Refresh();
    }

    public virtual void Start() { }

    public virtual void Bind()
    {
        instance = this;
        UITools.ShiftDepth(gameObject, 10);
        stageEntries = new GameObject[StageCount];
        string skipped = null;
        Transform t = transform;
        for (int i = 0; i < t.childCount; ++i)
        {
            GameObject child = t.GetChild(i).gameObject;
            if (child.name == CloseButtonName)
                continue;
            int k = StageOf(child);
            if (k < 1)
            {
                skipped = skipped == null ? child.name : skipped + ", " + child.name;
                continue;
            }
            stageEntries[k - 1] = child;
            UIEventSink.GetOrAdd(child).onClick = OnEntry;
        }
        if (skipped != null)
            Debug.LogWarning(BadEntryPrefix + skipped + " (under " + name + ")");
    }

    // The stage number in the entry's name, or 0 when its third field is missing, not a
    // number or outside 1 to the stage count.
    public static int StageOf(GameObject entry)
    {
        if (!entry)
            return 0;
        string[] fields = entry.name.Split(EntrySeparator);
        int k;
        if (fields.Length < 3 || !int.TryParse(fields[2], out k) || k < 1 || k > StageCount)
            return 0;
        return k;
    }

    public virtual void Hide()
    {
        gameObject.SetActive(false);
    }

    public virtual void Refresh()
    {
        selectedStage = 0;
        if (stageEntries == null)
            return;
        StageDirector director = StageDirector.GetInstance();
        int unlocked = director != null ? director.unlockedStages : 0;
        for (int i = 0; i < stageEntries.Length; ++i)
        {
            GameObject entry = stageEntries[i];
            if (!entry)
                continue;
            SetChildActive(entry, 1, false);
            SetChildActive(entry, 0, i > unlocked - 1);
        }
    }

    public virtual void OnCloseButton()
    {
        StageDirector director = StageDirector.GetInstance();
        if (director != null)
            director.PlayButtonSound();
        Hide();
    }

    public virtual void OnEntry(GameObject go)
    {
        StageDirector director = StageDirector.GetInstance();
        if (director == null)
            return;
        director.PlayButtonSound();
        int k = StageOf(go);
        if (k < 1 || k > director.unlockedStages)
            return;
        if (k == selectedStage)
        {
            if (k == director.currentStage)
            {
                ConfirmDialogPanel dialog = ConfirmDialogPanel.instance;
                if (dialog != null)
                {
                    dialog.gameObject.SetActive(true);
                    dialog.Show(RestartMessage, RestartAction, 0);
                }
            }
            else
                director.BeginStage(k, false);
            Hide();
        }
        if (selectedStage != 0)
            SetChildActive(stageEntries[selectedStage - 1], 1, false);
        selectedStage = k;
        SetChildActive(stageEntries[k - 1], 1, true);
    }

    static void SetChildActive(GameObject entry, int index, bool state)
    {
        if (entry && entry.transform.childCount > index)
            entry.transform.GetChild(index).gameObject.SetActive(state);
    }
}
