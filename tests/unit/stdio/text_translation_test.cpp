// Text-mode input on fixtures that put carriage returns and Ctrl-Z marks
// where the buffers and the 8,192-byte raw reads end: each fixture is read
// with every read function under every buffering mode, positions are taken
// with ftell along the way and read again after fseek.
#include <cstring>
#include <vector>

#include "runtime/sys/sys.h"
#include "stdio_test_support.h"

namespace {

struct Fixture {
    const char *name;
    std::string bytes;
};

std::string filler(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// `head` bytes of filler, then `mark`, then `tail` bytes of filler.
std::string with_mark_at(std::size_t head, const std::string &mark, std::size_t tail) {
    return filler(head) + mark + filler(tail);
}

std::vector<Fixture> fixtures() {
    std::string crlf, lf;
    for (int i = 0; i < 1500; ++i) {
        std::string line = "line " + std::to_string(i);
        crlf += line + "\r\n";
        lf += line + "\n";
    }
    std::vector<Fixture> f = {
        {"crlf lines", crlf},
        {"bare lf lines", lf},
        {"lone cr", "a\rb\r\nc\r"},
        {"only a cr", "\r"},
        {"cr cr lf", "x\r\r\ny"},
        {"ctrl-z at the end", "text\r\n\x1a"},
        {"ctrl-z alone", "\x1a"},
        {"ctrl-z in the middle", "ab\x1a" "cd\r\n"},
        {"ctrl-z ends a full raw read", filler(8191) + "\x1a"},
        {"ctrl-z at 4095 with more after", with_mark_at(4095, "\x1a", 100)},
        {"ctrl-z at 8191 with more after", with_mark_at(8191, "\x1a", 3)},
    };
    for (std::size_t at : {4095u, 4096u, 8191u, 8192u}) {
        f.push_back({"cr lf", with_mark_at(at, "\r\n", 50)});
        f.push_back({"lone cr", with_mark_at(at, "\ry", 50)});
        f.push_back({"cr lf at the end", with_mark_at(at, "\r\n", 0)});
        f.push_back({"cr at the end", with_mark_at(at, "\r", 0)});
    }
    return f;
}

// What a text stream delivers from `raw`, and for each delivered character
// the file offset at which it starts: a carriage return before a line feed
// goes, and a Ctrl-Z that is the file's last byte is not data.
void expected_text(const std::string &raw, std::string *text, std::vector<long> *offsets) {
    std::size_t end = raw.size();
    if (end != 0 && raw[end - 1] == '\x1a') --end;
    for (std::size_t i = 0; i < end; ++i) {
        offsets->push_back(static_cast<long>(i));
        if (raw[i] == '\r' && i + 1 < end && raw[i + 1] == '\n') ++i;
        *text += raw[i];
    }
    offsets->push_back(static_cast<long>(end));
}

enum class Reader { kFgetc, kFgetsShort, kFgetsLong, kFreadSmall, kFreadLarge, kFgetwc };
const char *reader_name(Reader r) {
    static const char *names[] = {"fgetc", "fgets 3", "fgets 200", "fread 1000", "fread 20000", "fgetwc"};
    return names[static_cast<int>(r)];
}

struct Buffering {
    const char *name;
    int mode;  // 0: as opened
    std::size_t size;
};

// Reads the whole stream with `reader`; at every 211th character it notes
// the ftell value for that character index.
std::string read_all(vrx::FILE *f, Reader reader, std::vector<std::pair<std::size_t, long>> *tells) {
    std::string out;
    auto note = [&] {
        if (out.size() % 211 == 0) tells->push_back({out.size(), vrx::ftell(f)});
    };
    char buffer[20000];
    for (;;) {
        note();
        switch (reader) {
        case Reader::kFgetc:
        case Reader::kFgetwc: {
            unsigned c = reader == Reader::kFgetc ? static_cast<unsigned>(vrx::fgetc(f)) : vrx::fgetwc(f);
            if (c == 0xFFFFFFFFu) return out;
            out += static_cast<char>(c);
            break;
        }
        case Reader::kFgetsShort:
        case Reader::kFgetsLong: {
            int n = reader == Reader::kFgetsShort ? 3 : 200;
            if (vrx::fgets(buffer, n, f) == nullptr) return out;
            // A line may hold a Ctrl-Z byte but no zero byte.
            out += buffer;
            break;
        }
        case Reader::kFreadSmall:
        case Reader::kFreadLarge: {
            std::size_t n = reader == Reader::kFreadSmall ? 1000 : sizeof buffer;
            std::size_t got = vrx::fread(buffer, 1, n, f);
            out.append(buffer, got);
            if (got < n) return out;
            break;
        }
        }
    }
}

class TextTranslation : public vrx_test::StreamTest {};

TEST_F(TextTranslation, EveryReaderUnderEveryBufferingMode) {
    const Buffering bufferings[] = {
        {"default", 0, 0}, {"line", 2, 0}, {"none", 3, 0}, {"full 7", 1, 7}, {"full 10000", 1, 10000}};
    const Reader readers[] = {Reader::kFgetc,      Reader::kFgetsShort, Reader::kFgetsLong,
                              Reader::kFreadSmall, Reader::kFreadLarge, Reader::kFgetwc};
    for (const Fixture &fx : fixtures()) {
        dir_.write("t", fx.bytes);
        std::string want;
        std::vector<long> offsets;
        expected_text(fx.bytes, &want, &offsets);
        for (const Buffering &b : bufferings) {
            for (Reader r : readers) {
                std::string label = std::string(fx.name) + " (" + std::to_string(fx.bytes.size()) + " bytes), " +
                                    b.name + ", " + reader_name(r);
                vrx::FILE *f = open("t", "r");
                ASSERT_NE(f, nullptr) << label;
                if (b.mode != 0) {
                    ASSERT_EQ(vrx::setvbuf(f, nullptr, b.mode, b.size), 0) << label;
                }
                std::vector<std::pair<std::size_t, long>> tells;
                EXPECT_EQ(read_all(f, r, &tells), want) << label;
                EXPECT_NE(vrx::feof(f), 0) << label;
                EXPECT_EQ(vrx::ferror(f), 0) << label;
                for (const auto &[index, at] : tells)
                    ASSERT_EQ(at, offsets[index]) << label << ": ftell before character " << index;
                // Back to each noted place: the same text follows.
                for (const auto &[index, at] : tells) {
                    ASSERT_EQ(vrx::fseek(f, at, 0), 0) << label << " to " << at << " errno " << vrx_test::error_number();
                    char again[24] = {};
                    std::size_t got = vrx::fread(again, 1, 20, f);
                    ASSERT_EQ(std::string(again, got), want.substr(index, 20)) << label << ": after fseek to " << at;
                }
                EXPECT_EQ(vrx::fclose(f), 0);
            }
        }
    }
}

// A flush after reading gives the unread bytes back to the file: the handle
// then stands where the program is, on CR LF and bare LF files alike.
TEST_F(TextTranslation, FlushAfterReadingPutsTheHandleWhereTheProgramIs) {
    for (const char *bytes : {"one\r\ntwo\r\nthree\r\n", "one\ntwo\nthree\n", "one\r\ntwo\nthree\r\n"}) {
        dir_.write("t", bytes);
        vrx::FILE *f = open("t", "r");
        char line[16];
        ASSERT_NE(vrx::fgets(line, sizeof line, f), nullptr);
        ASSERT_EQ(vrx::fflush(f), 0);
        std::uint32_t here = 0;
        ASSERT_EQ(vrx::_SysSetFilePtr(f->_handle, 0, 1, &here), 0u);
        EXPECT_EQ(here, std::strchr(bytes, '\n') - bytes + 1u) << bytes;
        ASSERT_NE(vrx::fgets(line, sizeof line, f), nullptr);
        EXPECT_STREQ(line, "two\n") << bytes;
        vrx::fclose(f);
    }
}

// A character pushed back counts against the position; two are allowed.
TEST_F(TextTranslation, PushbackAndPositions) {
    dir_.write("t", "ab\r\ncd");
    vrx::FILE *f = open("t", "r");
    EXPECT_EQ(vrx::fgetc(f), 'a');
    EXPECT_EQ(vrx::fgetc(f), 'b');
    EXPECT_EQ(vrx::fgetc(f), '\n');
    EXPECT_EQ(vrx::ftell(f), 4);
    EXPECT_EQ(vrx::ungetc('X', f), 'X');
    EXPECT_EQ(vrx::ungetc('Y', f), 'Y');
    EXPECT_EQ(vrx::ungetc('Z', f), -1);
    EXPECT_EQ(vrx_test::error_number(), 31);
    EXPECT_EQ(vrx::ftell(f), 2);
    EXPECT_EQ(vrx::fgetc(f), 'Y');
    EXPECT_EQ(vrx::fgetc(f), 'X');
    EXPECT_EQ(vrx::fgetc(f), 'c');
    EXPECT_EQ(vrx::ftell(f), 5);
    vrx::fclose(f);
}

TEST_F(TextTranslation, OutputDoublesLineFeedsAndFtellCountsThem) {
    vrx::FILE *f = open("w", "w");
    EXPECT_EQ(vrx::fputc('x', f), 'x');
    EXPECT_EQ(vrx::fputc('\n', f), '\n');
    EXPECT_EQ(vrx::ftell(f), 3);
    std::string lines;
    for (int i = 0; i < 3000; ++i) lines += "ab\n";
    EXPECT_EQ(vrx::fwrite(lines.data(), 1, lines.size(), f), lines.size());
    EXPECT_EQ(vrx::ftell(f), 3 + 4 * 3000);
    EXPECT_EQ(vrx::fclose(f), 0);
    std::string want = "x\r\n";
    for (int i = 0; i < 3000; ++i) want += "ab\r\n";
    EXPECT_EQ(dir_.read("w"), want);
}

}  // namespace
