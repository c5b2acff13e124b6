using System.Runtime.InteropServices;
using VexelEngine;

// Shows one ad banner for the whole run through the native ad plug-in: the first manager
// keeps itself across scene loads, installs the banner for the platform and the device,
// registers the test devices, asks for a new ad on each resume and releases the banner when
// it goes. Inside the editor it calls nothing.
public class AdMobManager : MonoBehaviour
{
    // Where the plug-in places the banner; it gives the codes their meaning.
    public enum Position
    {
        TopCenter = 0,
        BottomCenter = 1,
        TopLeft = 2,
        TopRight = 3,
        BottomLeft = 4,
        BottomRight = 5,
    }

    const int IPhonePlatform = 8;
    const int AndroidPlatform = 11;

    public string iPhoneAdUnitId;
    public string iPadAdUnitId;
    public string androidAdUnitId;
    public string[] testDeviceIds;
    public Position position;

    static AdMobManager instance;

    [DllImport("__Internal")]
    static extern void installAdMobIOS_(string adUnitId, int position);
    [DllImport("__Internal")]
    static extern void addTestDeviceIDIOS_(string deviceId);
    [DllImport("__Internal")]
    static extern void hideAdIOS_();
    [DllImport("__Internal")]
    static extern void showAdIOS_();
    [DllImport("__Internal")]
    static extern void refreshAdIOS_();
    [DllImport("__Internal")]
    static extern void releaseAdMobIOS_();
    // A C bool: only its low byte means anything.
    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    static extern bool isIpadAdMob_();

    public static AdMobManager GetInstance()
    {
        return instance;
    }

    void Awake()
    {
        if (instance == null)
        {
            instance = this;
            DontDestroyOnLoad(gameObject);
        }
        else
        {
            Destroy(gameObject);
        }
    }

    void Start()
    {
        if (Application.isEditor)
            return;
        int platform = (int)Application.platform;
        if (platform == IPhonePlatform)
        {
            if (isIpadAdMob_() && !string.IsNullOrEmpty(iPadAdUnitId))
                InstallBanner(iPadAdUnitId, position);
            else
                InstallBanner(iPhoneAdUnitId, position);
        }
        else if (platform == AndroidPlatform)
        {
            InstallBanner(androidAdUnitId, position);
        }
    }

    void OnApplicationPause(bool paused)
    {
        if (!Application.isEditor && !paused)
            RefreshBanner();
    }

    void OnDestroy()
    {
        if (!Application.isEditor && instance == this)
            releaseAdMobIOS_();
    }

    // Installs the banner, registers the test devices in order and asks for the first ad.
    public void InstallBanner(string adUnitId, Position position)
    {
        installAdMobIOS_(adUnitId, (int)position);
        if (testDeviceIds != null)
        {
            foreach (string deviceId in testDeviceIds)
                addTestDeviceIDIOS_(deviceId);
        }
        refreshAdIOS_();
    }

    public void RefreshBanner()
    {
        if (!Application.isEditor)
            refreshAdIOS_();
    }

    public void HideBanner()
    {
        if (!Application.isEditor)
            hideAdIOS_();
    }

    public void ShowBanner()
    {
        if (!Application.isEditor)
            showAdIOS_();
    }
}
