#pragma once

// A fresh, empty folder under the system's temporary folder, deleted with everything in it
// when the object ends (links inside are removed, never followed).

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

class TemporaryFolder
{
public:
    explicit TemporaryFolder(std::string_view prefix = "vexel-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
    }
    ~TemporaryFolder()
    {
        if (m_Path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return m_Path; }
    // Path() + "/" + relative.
    std::string Child(std::string_view relative) const { return m_Path + "/" + std::string(relative); }

private:
    std::string m_Path;
};
