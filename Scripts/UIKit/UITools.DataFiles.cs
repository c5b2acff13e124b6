using System;
using System.IO;
using VexelEngine;

// The kit's data files, kept inside the persistent data folder.
public static partial class UITools
{
    // ---- Data files and the clipboard ----

    // Not on the two web players (platforms 3 and 5).
    public static bool CanUseFiles()
    {
        int platform = (int)Application.platform;
        return platform != 3 && platform != 5;
    }

    // Writes the bytes to the named file of the persistent data folder, or deletes the file
    // for null bytes. A name that would leave the folder is refused (false, an error logged);
    // the file system's own failures reach the caller as I/O exceptions.
    public static bool WriteDataFile(string fileName, byte[] bytes)
    {
        string path = DataFilePath(fileName);
        if (path == null)
            return false;
        if (bytes == null)
        {
            if (File.Exists(path))
                File.Delete(path);
            return true;
        }
        using (FileStream file = new FileStream(path, FileMode.Create, FileAccess.Write, FileShare.None, 8192))
            file.Write(bytes, 0, bytes.Length);
        return true;
    }

    // The named file's bytes, or null where WriteDataFile would answer false or when the file
    // does not exist.
    public static byte[] ReadDataFile(string fileName)
    {
        string path = DataFilePath(fileName);
        if (path == null || !File.Exists(path))
            return null;
        return File.ReadAllBytes(path);
    }

    // The file's path in the persistent data folder; null where files cannot be used, where
    // there is no such folder, and for a name that is empty, rooted or holds a ".." segment.
    static string DataFilePath(string fileName)
    {
        if (!CanUseFiles())
            return null;
        string folder = Application.persistentDataPath;
        if (string.IsNullOrEmpty(folder))
            return null;
        if (string.IsNullOrEmpty(fileName) || Path.IsPathRooted(fileName) ||
            Array.IndexOf(fileName.Split('/'), "..") != -1)
        {
            Debug.LogError(UIKitTexts.DataFileNameRefused + "\"" + fileName + "\"");
            return null;
        }
        return folder + UIKitTexts.FilePathSeparator + fileName;
    }
}
