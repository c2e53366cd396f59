// The library's message file holds every numbered message the library
// writes, each using exactly the insertions its callers pass.
#include <gtest/gtest.h>

#include <string>

#include "runtime/messages/message_service.h"
#include "test_runtime.h"

namespace {

// Pairs a message number with the count of insertions its text must use. The two tables of such
// pairs are run through check, which formats each message with recognisable markers and searches
// the result for missing or surplus references. A last test compares eight of the texts word for
// word, which the marker check can't do.
struct Expected {
    int n;
    int inserts;
};

// Error texts: errno values, with _doserrno inserted for 60.
const Expected kErrorTexts[] = {
    {1, 0},  {2, 0},  {3, 0},  {4, 0},  {7, 0},  {8, 0},  {9, 0},  {10, 0}, {12, 0}, {13, 0},
    {14, 0}, {16, 0}, {17, 0}, {19, 0}, {20, 0}, {22, 0}, {23, 0}, {24, 0}, {25, 0}, {28, 0},
    {29, 0}, {30, 0}, {31, 0}, {32, 0}, {33, 0}, {34, 0}, {35, 0}, {36, 0}, {37, 0}, {38, 0},
    {39, 0}, {40, 0}, {41, 0}, {43, 0}, {44, 0}, {45, 0}, {46, 0}, {47, 0}, {49, 0}, {51, 0},
    {52, 0}, {53, 0}, {54, 0}, {60, 1}, {86, 0},
};

// Runtime messages and reports, with their insertion counts.
const Expected kRuntimeMessages[] = {
    {91, 0},  {99, 2},  {100, 0}, {101, 3},
    // the fatal exception report
    {102, 2}, {103, 2}, {104, 2}, {106, 2}, {110, 2}, {111, 2}, {112, 3}, {114, 0}, {115, 0},
    {116, 0}, {117, 4}, {118, 4}, {119, 4}, {120, 4}, {121, 4}, {124, 0}, {125, 4}, {126, 4},
    {127, 0}, {128, 5}, {130, 0}, {131, 2}, {132, 2}, {133, 2}, {134, 2}, {135, 2}, {136, 2},
    {137, 2}, {138, 2}, {139, 2}, {140, 2}, {141, 2}, {142, 2}, {143, 2}, {144, 2}, {145, 2},
    // the debugging heap
    {70, 0},  {71, 0},  {72, 0},  {73, 0},  {74, 0},  {75, 0},  {76, 0},  {77, 0},  {78, 0},
    {79, 0},  {80, 0},  {81, 2},  {82, 2},  {83, 0},  {84, 0},  {156, 1}, {165, 2}, {166, 2},
    {173, 0},
    // regerror texts, 176 + code
    {177, 0}, {178, 0}, {179, 0}, {180, 0}, {181, 0}, {182, 0}, {183, 0}, {184, 0}, {185, 0},
    {186, 0}, {187, 0}, {188, 0}, {189, 0}, {190, 0},
};

// Formats one message and checks it in both directions. For {99, 2} the text must contain "<1>"
// and "<2>", and a "%3" in it would be left unreplaced and reported.
void check(const Expected &e) {
    const char *inserts[9] = {"<1>", "<2>", "<3>", "<4>", "<5>", "<6>", "<7>", "<8>", "<9>"};
    char buffer[vrx::kMessageBufferSize];
    // The count passed is e.inserts, not the nine markers available. With all nine, a surplus
    // reference would be filled in and go unnoticed.
    std::uint32_t length = vrx::message_service(e.n, buffer, nullptr, inserts, e.inserts);
    std::string text(buffer, length);
    // A number that has no message shows as length 0, not as an error code.
    EXPECT_GT(length, 0u) << "message " << e.n << " is missing";
    // Runs from 1, as the references in the texts do; with a count of 0 only the search for
    // surplus references remains.
    for (int i = 1; i <= e.inserts; ++i)
        EXPECT_NE(text.find("<" + std::to_string(i) + ">"), std::string::npos)
            << "message " << e.n << " does not use insertion " << i << ": " << text;
    // A reference beyond the insertions given would stay as "%n".
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
        EXPECT_FALSE(at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9')
            << "message " << e.n << " uses more insertions than " << e.inserts << ": " << text;
}

TEST(MessageCatalog, ErrorTextsExist) {
    vrx_test::RuntimeUp up;
    for (const Expected &e : kErrorTexts) check(e);
}

TEST(MessageCatalog, RuntimeMessagesExistWithTheirInsertions) {
    vrx_test::RuntimeUp up;
    for (const Expected &e : kRuntimeMessages) check(e);
}

TEST(MessageCatalog, RegexTextsMatchTheBuiltInOnes) {
    vrx_test::RuntimeUp up;
    const char *texts[] = {"pattern not found", "invalid pattern", "invalid collating element",
                           "invalid character class", "last character is \\", "invalid backreference number",
                           "[] imbalance", "\\( \\) or ( ) imbalance"};
    // Codes 1 to 8 are messages 177 to 184, and code 1 is texts[0]. Numbers 185 to 190 are covered
    // by the table above only, for their presence and not for their wording.
    for (int code = 1; code <= 8; ++code) {
        char buffer[vrx::kMessageBufferSize];
        // These texts have no insertions, so a null array goes with the count 0.
        vrx::message_service(176 + code, buffer, nullptr, nullptr, 0);
        EXPECT_STREQ(buffer, texts[code - 1]) << code;
    }
}

}  // namespace
