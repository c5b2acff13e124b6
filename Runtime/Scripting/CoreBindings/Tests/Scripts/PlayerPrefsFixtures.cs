using System;
using VexelEngine;

namespace CoreBindingTests
{
    // PlayerPrefs over the store the native test installs; each result as a text.
    public static class PlayerPrefsCases
    {
        static string Bits(float value)
        {
            return BitConverter.ToInt32(BitConverter.GetBytes(value), 0).ToString("X8");
        }

        public static string[] WriteAndRead()
        {
            PlayerPrefs.SetInt("user@level", 1);
            PlayerPrefs.SetFloat("volume", 0.1f);
            PlayerPrefs.SetFloat("tiny", float.Epsilon);
            PlayerPrefs.SetString("name", null);
            PlayerPrefs.SetString("text", "été");
            string[] results = new string[] {
                PlayerPrefs.GetInt("user_level").ToString(),
                PlayerPrefs.HasKey("user@level") + " " + PlayerPrefs.HasKey("user_level"),
                PlayerPrefs.GetInt("volume", 7).ToString(),
                PlayerPrefs.GetFloat("user@level", 2.5f).ToString(),
                PlayerPrefs.GetString("user@level", "default"),
                PlayerPrefs.GetString("name", "default") == "" ? "empty" : "not empty",
                PlayerPrefs.GetInt("name", 3).ToString(),
                PlayerPrefs.GetString("text"),
                PlayerPrefs.GetString("missing") == "" ? "empty" : "not empty",
                PlayerPrefs.GetFloat("missing").ToString(),
            };
            PlayerPrefs.Save();
            return results;
        }

        public static string[] ReadBack()
        {
            return new string[] {
                PlayerPrefs.GetInt("user_level").ToString(),
                Bits(PlayerPrefs.GetFloat("volume")),
                Bits(PlayerPrefs.GetFloat("tiny")),
                PlayerPrefs.GetString("text"),
            };
        }

        public static string[] DeleteAll()
        {
            for (int i = 0; i < 300; ++i)
                PlayerPrefs.SetInt("key" + i, i);
            PlayerPrefs.DeleteAll();
            int left = 0;
            for (int i = 0; i < 300; ++i)
                if (PlayerPrefs.HasKey("key" + i))
                    ++left;
            return new string[] {
                left.ToString(),
                PlayerPrefs.HasKey("VexelGraphicsQuality") + " " + PlayerPrefs.HasKey("StatsDone"),
            };
        }
    }
}
