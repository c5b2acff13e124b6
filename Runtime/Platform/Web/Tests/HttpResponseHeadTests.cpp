// The final response's head out of raw header lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Platform/Web/HttpResponseHead.h"

namespace
{
struct Case
{
    const char* name;
    std::vector<std::string> lines;
    int32_t status;
    const char* reason;
    const char* text;
};

TEST(HttpResponseHeadTest, KeepsTheFinalBlock)
{
    const Case cases[] = {
        {"plain",
         {"HTTP/1.1 200 OK\r\n", "A: 1\r\n", "B:  two words  \r\n", "\r\n"},
         200,
         "OK",
         "A: 1\nB: two words\n"},
        {"redirect then final",
         {"HTTP/1.1 302 Found\r\n", "Location: /x\r\n", "\r\n", "HTTP/1.1 404 Not Found\r\n", "C: 3\r\n",
          "\r\n"},
         404,
         "Not Found",
         "C: 3\n"},
        {"no reason", {"HTTP/2 204\r\n", "\r\n"}, 204, "", ""},
        {"junk lines dropped",
         {"HTTP/1.1 200 OK\r\n", "no colon here\r\n", ": empty name\r\n", "Bad Name: x\r\n", "Good: y\r\n",
          "\r\n"},
         200,
         "OK",
         "Good: y\n"},
        {"lines after the blank line", {"HTTP/1.1 200 OK\r\n", "\r\n", "Trailer: t\r\n"}, 200, "OK", ""},
        {"no status line", {"A: 1\r\n", "\r\n"}, 0, "", ""},
        {"bad status digits", {"HTTP/1.1 2x0 OK\r\n", "A: 1\r\n"}, 0, "", ""},
        {"lines without CR LF", {"HTTP/1.0 500 Oops", "A: b"}, 500, "Oops", "A: b\n"},
    };
    for (const Case& c : cases)
    {
        HttpResponseHead head;
        for (const std::string& line : c.lines)
            head.AddLine(line.data(), line.size());
        EXPECT_EQ(head.GetStatus(), c.status) << c.name;
        EXPECT_EQ(head.GetReason(), c.reason) << c.name;
        EXPECT_EQ(head.GetHeaderText(), c.text) << c.name;
    }
}

TEST(HttpResponseHeadTest, ValuesWithNulOrAnInnerCarriageReturnAreDropped)
{
    HttpResponseHead head;
    const std::string lines[] = {"HTTP/1.1 200 OK", std::string("A: x\0y", 6), "C: x\ry\r\n", "B: z\r\n"};
    for (const std::string& line : lines)
        head.AddLine(line.data(), line.size());
    EXPECT_EQ(head.GetHeaderText(), "B: z\n");
}

TEST(HttpResponseHeadTest, ReasonPhrases)
{
    EXPECT_STREQ(HttpStatusReason(404), "Not Found");
    EXPECT_STREQ(HttpStatusReason(500), "Internal Server Error");
    EXPECT_STREQ(HttpStatusReason(799), "Unknown Status");
}
} // namespace
