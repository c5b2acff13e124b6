using System.Runtime.InteropServices;
using VexelEngine.SocialPlatforms.Impl;

namespace VexelEngine.SocialPlatforms.GameCenter
{
    // A player as the native bridge writes it.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public Texture2D image;

        public UserProfile ToUserProfile()
        {
            return new UserProfile(userName, userID, isFriend == 1, UserState.Offline, image);
        }

        // Stores the profile at the index; an index outside the array is logged and dropped.
        public void AddToArray(ref UserProfile[] array, int number)
        {
            if (array.Length > number && number >= 0)
                array[number] = ToUserProfile();
            else
                Debug.Log("Index number out of bounds when setting user data");
        }
    }
}
