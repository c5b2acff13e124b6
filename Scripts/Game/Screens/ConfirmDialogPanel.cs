using VexelEngine;

// The confirm dialog: a message with one button (a notice, mode 1) or two, carrying the action
// code the stage director performs on confirm or cancel.
public class ConfirmDialogPanel : MonoBehaviour
{
    public const string ConfirmButtonName = "ConfirmButton";
    public const string CancelButtonName = "CancelButton";
    public const string ConfirmText = "OK";
    public const string CancelText = "Cancel";
    // The stage select's offer for the stage last played: confirm goes on from the saved wave,
    // cancel starts the stage afresh.
    public const string RestartConfirmText = "Continue";
    public const string RestartCancelText = "Restart";
    public const int NoticeMode = 1;
    public const int RestartAction = 5;

    public static ConfirmDialogPanel instance;

    public UITextLabel messageLabel;
    public UIPushButton confirmButton;
    public UIPushButton cancelButton;
    public UITextLabel confirmCaption;
    public UITextLabel cancelCaption;
    public int m_Action;
    public int m_Mode;
    // The text shown last.
    public string message;

    public int action { get { return m_Action; } set { m_Action = value; } }
    public int mode { get { return m_Mode; } set { m_Mode = value; } }

    public virtual void Awake()
    {
        Bind();
    }

    public virtual void OnDestroy()
    {
    }

    public void Bind()
    {
        instance = this;
        UITools.ShiftDepth(gameObject, 16);
        Transform t = transform;
        messageLabel = t.childCount > 1 ? t.GetChild(1).GetComponent<UITextLabel>() : null;
        foreach (UIPushButton button in GetComponentsInChildren<UIPushButton>(true))
        {
            if (button.name == ConfirmButtonName)
            {
                confirmButton = button;
                confirmCaption = FirstLabel(button);
            }
            else if (button.name == CancelButtonName)
            {
                cancelButton = button;
                cancelCaption = FirstLabel(button);
            }
        }
    }

    static UITextLabel FirstLabel(Component button)
    {
        UITextLabel[] labels = button.GetComponentsInChildren<UITextLabel>(true);
        return labels.Length > 0 ? labels[0] : null;
    }

    public void Hide()
    {
        gameObject.SetActive(false);
    }

    public void HideB()
    {
        gameObject.SetActive(false);
    }

    public virtual void Show(string text, int newAction, int newMode)
    {
        message = text;
        GameUiTools.SetText(messageLabel, text);
        m_Action = newAction;
        m_Mode = newMode;
        bool notice = newMode == NoticeMode;
        GameUiTools.SetActiveOf(cancelButton, !notice);
        if (confirmButton != null)
            confirmButton.transform.localPosition = new Vector3(notice ? 0.0f : 108.0f, -54.0f, 0.0f);
        bool restart = newAction == RestartAction;
        GameUiTools.SetText(confirmCaption, restart ? RestartConfirmText : ConfirmText);
        GameUiTools.SetText(cancelCaption, restart ? RestartCancelText : CancelText);
    }

    public void OnConfirmButton()
    {
        StageDirector director = StageDirector.Instance;
        if (director != null)
            director.PlayButtonSound();
        gameObject.SetActive(false);
        if (director != null)
            director.OnDialogConfirm(m_Action);
    }

    public void OnCancelButton()
    {
        StageDirector director = StageDirector.Instance;
        if (director != null)
            director.PlayButtonSound();
        gameObject.SetActive(false);
        if (director != null)
            director.OnDialogCancel(m_Action);
    }
}
