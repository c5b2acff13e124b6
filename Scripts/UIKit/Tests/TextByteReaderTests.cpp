// TextByteReader: lines with and without skipping, key/value files, comma-separated records
// with quoted fields, damaged input and whole files.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Results are compared as numbers: a yes-or-no check expects 1 or 0, and rows such as the position
// expect the value itself.
TEST(TextByteReader, ReadsLinesPairsAndRecordsAsTheTableSays)
{
    StartUIKitRuntime();
    // For a CR LF b, CR and LF each end a line, so reading without skipping yields an empty line
    // between a and b. In the quoted rows the C++ escapes hide the input: the doubled quotes
    // around hi stand for one literal quote each, giving the field say "hi" and then z.
    const FixtureCase kCases[] = {
        {"a CR LF b, skipping: a, b, null", 1},
        {"not skipping: a, empty, b", 1},
        {"tabs before x are skipped", 1},
        {"last: the line, then null", 1},
        {"position is the length", 4},
        {"no bytes: HasMore", 0},
        {"no bytes: NextLine null", 1},
        {"key/value: pairs kept", 2},
        {"k is v = w", 1},
        {"a later k2 wins", 1},
        {"nothing: an empty dictionary", 0},
        {"a,b,,c", 1},
        {"a,b,", 1},
        {"\"x,y\",z", 1},
        {"\"say \"\"hi\"\"\",z", 1},
        {"a CR LF inside quotes is one newline", 1},
        {"text after a closing quote is dropped", 1},
        {"x,\"open then the end: null", 1},
        {"a line ending in an opening quote: the fields before it", 1},
        {"no data: null", 1},
        {"the record list is shared", 1},
        {"after the last record: null", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextByteReaderCases", "Reading"));
}

TEST(TextByteReader, SurvivesTruncatedAndRandomBytesAndReadsWholeFiles)
{
    StartUIKitRuntime();
    // Constructed after startup and before both fixture calls, so the final check covers log texts
    // from damaged input as well as from the missing file.
    LogCapture capture;
    // The expected value is a count, so a single exception on any prefix or random array fails the
    // row.
    const FixtureCase kRobustnessCases[] = {{"exceptions over every prefix and random array", 0}};
    ExpectFixtureCases(kRobustnessCases, CallKitFixtureArray("TextByteReaderCases", "Robustness"));
    const FixtureCase kFileCases[] = {
        {"3 MB file: length", 3 * 1024 * 1024},
        {"the same bytes", 1},
        {"a missing file raises FileNotFoundException", 1},
    };
    ExpectFixtureCases(kFileCases, CallKitFixtureArray("TextByteReaderCases", "Files"));
    EXPECT_TRUE(capture.Texts().empty());
}
