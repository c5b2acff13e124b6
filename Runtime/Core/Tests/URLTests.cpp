#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Utilities/URL.h"

namespace
{
struct URLCase
{
    const char* url;
    const char* logged;
};

TEST(URLForLog, DropsUserInfoQueryAndFragment)
{
    const URLCase cases[] = {
        {"https://user:secret@example.com/bundles/a.vexel3d?token=abc#part",
         "https://example.com/bundles/a.vexel3d"},
        {"http://example.com:8080/a", "http://example.com:8080/a"},
        {"http://name@host", "http://host"},
        {"http://a@b@host/p@q", "http://host/p@q"},
        {"file:///data/bundle?x", "file:///data/bundle"},
        {"relative/path?query", "relative/path"},
        {"", ""},
    };
    for (const URLCase& test : cases)
        EXPECT_EQ(std::string(URLForLog(test.url).c_str()), test.logged) << test.url;
}
} // namespace
