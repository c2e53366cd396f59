// The printf and scanf engines over streams: output collected and written
// under the stream's lock, in text and binary mode, longer than the
// buffer; a failed write; the wide forms' bytes; input read and given back.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "../stdio/stdio_test_support.h"
#include "format/stdio_format.h"

namespace {

class StreamFormat : public vrx_test::StreamTest {};

TEST_F(StreamFormat, PrintfWritesThroughTheStream) {
    vrx::FILE *f = open("out", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::fprintf(f, "%d|%s|%.2f\n", 42, "text", 2.5), 13);
    std::string long_text(2000, 'x');
    EXPECT_EQ(vrx::fprintf(f, "%s%5d", long_text.c_str(), 7), 2005);
    EXPECT_EQ(vrx::_fprintfieee(f, "[%F]", __builtin_inf()), 10);
    EXPECT_EQ(vrx::fprintf(f, "[%F]", 1.0), 2);
    ASSERT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(dir_.read("out"), "42|text|2.50\n" + long_text + "    7[INFINITY][]");
}

TEST_F(StreamFormat, TextModeTranslatesLineEnds) {
    vrx::FILE *f = open("text", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::fprintf(f, "a\nb\n"), 4);
    ASSERT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(dir_.read("text"), "a\r\nb\r\n");
}

TEST_F(StreamFormat, Failures) {
    vrx_test::clear_error_number();
    EXPECT_EQ(vrx::fprintf(nullptr, "x"), -1);
    EXPECT_EQ(vrx_test::error_number(), 12);
    dir_.write("ro", "abc");
    vrx::FILE *f = open("ro", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::fprintf(f, "%d", 5), -1);  // not open for writing
    vrx_test::clear_error_number();
    EXPECT_EQ(vrx::fprintf(f, nullptr), -1);
    EXPECT_EQ(vrx_test::error_number(), 12);
    vrx::fclose(f);
}

TEST_F(StreamFormat, WidePrintfWritesDoubleByteValues) {
    vrx::FILE *f = open("wide", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::_fwprintfansi(f, u"%d-%S", 12, u"ab"), 5);
    ASSERT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(dir_.read("wide"), "12-ab");
}

TEST_F(StreamFormat, ScanfReadsAndGivesBack) {
    dir_.write("in", "12 abc 2.5x 0x1f\nrest");
    vrx::FILE *f = open("in", "rb");
    ASSERT_NE(f, nullptr);
    int i = 0, j = 0;
    char s[8] = {};
    double d = 0;
    EXPECT_EQ(vrx::fscanf(f, "%d %s %lf", &i, s, &d), 3);
    EXPECT_EQ(i, 12);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(vrx::fgetc(f), 'x');  // given back to the stream
    EXPECT_EQ(vrx::fscanf(f, "%i", &j), 1);
    EXPECT_EQ(j, 31);
    EXPECT_EQ(vrx::fscanf(f, "%d", &j), 0);
    EXPECT_EQ(drain(f), "rest");
    EXPECT_EQ(vrx::fscanf(f, "%d", &j), -1);
    vrx::fclose(f);
    EXPECT_EQ(vrx::fscanf(nullptr, "%d", &j), -1);
}

TEST_F(StreamFormat, WideScanf) {
    dir_.write("win", "42 word");
    vrx::FILE *f = open("win", "rb");
    ASSERT_NE(f, nullptr);
    int i = 0;
    char16_t w[8] = {};
    EXPECT_EQ(vrx::_fwscanfansi(f, u"%d %S", &i, w), 2);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(std::u16string(w), u"word");
    vrx::fclose(f);
}

}  // namespace

namespace {

// The narrow functions make the stream byte oriented, even with nothing to
// write or read; the wide ones make it wide oriented.
TEST_F(StreamFormat, Orientation) {
    vrx::FILE *f = open("o1", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::fprintf(f, ""), 0);
    EXPECT_LT(vrx::fwide(f, 0), 0);
    vrx::fclose(f);
    f = open("o2", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::_fwprintfansi(f, u""), 0);
    EXPECT_GT(vrx::fwide(f, 0), 0);
    vrx::fclose(f);
    dir_.write("o3", "");
    f = open("o3", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::fscanf(f, ""), 0);
    EXPECT_LT(vrx::fwide(f, 0), 0);
    vrx::fclose(f);
}

}  // namespace
