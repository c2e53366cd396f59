// Opening and closing streams: mode strings and their keywords,
// data-definition names, the stream list, _fdopen, freopen, fclose and
// _fcloseall, _fileno.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "io/handle_table.h"
#include "process/environment.h"
#include "stdio_test_support.h"

namespace {

using vrx_test::error_number;

// Opens and closes streams through the runtime's own calls and checks the returned value, errno
// and the fields of the stream record. A test writes its files in the fixture's fresh directory,
// opens them there by short name, and reads the bytes back from disk where the closing matters.
// The stream list and the environment pointer are shared by the whole process, so a test closes
// what it opened and puts back what it replaced. A stream left open would upset the list-head
// comparisons and the count from _fcloseall.
class OpenClose : public vrx_test::StreamTest {};

TEST_F(OpenClose, ModeStrings) {
    struct Case {
        const char *mode;
        int err;  // 0: opens
        // The last three fields are compared only when err is 0; failing rows fill them with
        // zeros.
        std::uint32_t access;
        std::uint8_t text;
        // A blksize in the mode becomes the buffer size, while blksize=0 gives the same 4096 as no
        // blksize. Limits are tested on both sides: with recfm=v, 32756 opens and 32757 gives 49;
        // lrecl=80 fits blksize=100, but lrecl=200 does not and gives 51.
        std::uint32_t buffer_size;
    } cases[] = {
        {"r+b", 0, 9, 0, 4096},
        {"rb+", 0, 9, 0, 4096},
        {"  w", 0, 2, 1, 4096},
        {"a+", 0, 12, 1, 4096},
        {"w, blksize=8192", 0, 2, 1, 8192},
        {"w BLKSIZE = 100 , lrecl=80 recfm=fb", 0, 2, 1, 100},
        {"w blksize=0", 0, 2, 1, 4096},
        {"w,recfm=v,blksize=32756", 0, 2, 1, 32756},
        {"rw", 3, 0, 0, 0},
        {"x", 3, 0, 0, 0},
        {"w,,lrecl=80", 3, 0, 0, 0},
        {"w,", 3, 0, 0, 0},
        {"w lrecl", 3, 0, 0, 0},
        {"w colour=red", 3, 0, 0, 0},
        {"w recfm=u", 3, 0, 0, 0},
        {"w blksize=100 lrecl=200", 51, 0, 0, 0},
        {"w blksize=40000", 49, 0, 0, 0},
        {"w recfm=v blksize=32757", 49, 0, 0, 0},
        {"w lrecl=32761", 49, 0, 0, 0},
    };
    // The file must exist beforehand, because the "r+b" and "rb+" rows do not create one.
    dir_.write("m", "");
    for (const Case &c : cases) {
        vrx::FILE *f = open("m", c.mode);
        if (c.err != 0) {
            EXPECT_EQ(f, nullptr) << c.mode;
            EXPECT_EQ(error_number(), c.err) << c.mode;
            continue;
        }
        ASSERT_NE(f, nullptr) << c.mode;
        EXPECT_EQ(f->_access, c.access) << c.mode;
        EXPECT_EQ(f->_text, c.text) << c.mode;
        EXPECT_EQ(f->_buffer_size, c.buffer_size) << c.mode;
        EXPECT_EQ(f->_lookahead, -1);
        EXPECT_EQ(f->_reserved9, 3);
        // Every row uses the same file, and an open writer denies other writers by default, so the
        // next row could not open it without this close.
        EXPECT_EQ(vrx::fclose(f), 0);
    }
    // The argument at fault decides errno: 3 for a null mode, as for a malformed one, 4 for a null
    // or empty name, and 10 for a usable name with no file behind it.
    EXPECT_EQ(vrx::fopen(path("m").c_str(), nullptr), nullptr);
    EXPECT_EQ(error_number(), 3);
    EXPECT_EQ(vrx::fopen("", "r"), nullptr);
    EXPECT_EQ(error_number(), 4);
    EXPECT_EQ(vrx::fopen(nullptr, "r"), nullptr);
    EXPECT_EQ(error_number(), 4);
    EXPECT_EQ(open("missing", "r"), nullptr);
    EXPECT_EQ(error_number(), 10);
}

// "type=memory" makes a memory stream: unbuffered, no disk file.
TEST_F(OpenClose, TypeMemoryMakesNoDiskFile) {
    vrx::FILE *f = open("mem", "w type=memory");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->_kind, 1);
    EXPECT_EQ(f->_buffering, 3u);
    EXPECT_EQ(f->_buffer_size, 0u);
    EXPECT_EQ(vrx::fputs("in memory", f), 0);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_FALSE(dir_.exists("mem"));
    // A memory file outlives its stream, and this fixture does not delete such files, so the test
    // removes it by the name it was opened with.
    EXPECT_EQ(vrx::remove(path("mem").c_str()), 0);
}

// The environment seen by getenv, replaced for one test.
class EnvironmentOverride {
public:
    explicit EnvironmentOverride(std::vector<std::string> entries) : strings_(std::move(entries)) {
        // The pointers are taken from the member strings after the move, so they stay good as long
        // as strings_ is not changed. The null added after the loop ends the list, as readers of
        // an environment expect.
        for (std::string &s : strings_) pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
        saved_ = *vrx::xdata::_environ;
        *vrx::xdata::_environ = pointers_.data();
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests never see pointers into
    // destroyed strings.
    ~EnvironmentOverride() { *vrx::xdata::_environ = saved_; }

private:
    std::vector<std::string> strings_;
    std::vector<char *> pointers_;
    char **saved_;
};

TEST_F(OpenClose, DataDefinitionNames) {
    std::string out = path("out.txt");
    EnvironmentOverride env({"DD:OUT=" + out + " ,share(all),writethru(y)",
                             "DD:QUOTED=\"" + path("q.txt") + "\", blksize(512)",
                             "DD:BAD=" + out + ",colour(red)",
                             "DD:BIG=" + out + ",blksize(40000)",
                             "DD:SMALL=" + out + ",lrecl(100),blksize(50)",
                             "DD:EMPTYQ=\"\"",
                             "DD:TRAIL=" + out + ","});
    // The lower-case name finds the entry "DD:OUT", yet the record keeps the name as the caller
    // spelled it.
    vrx::FILE *f = vrx::fopen("dd:out", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->_dd_name, "dd:out");
    EXPECT_NE(f->_flags & vrx::kFlagWriteThrough, 0);
    // Deny-none: a second opener that itself denies nothing may write too.
    int second = vrx::_sopen(out.c_str(), vrx::kOpenWriteOnly, vrx::kShareDenyNone);
    EXPECT_GE(second, 0);
    vrx::_close(second);
    EXPECT_EQ(vrx::fclose(f), 0);
    // The default share mode denies writing to others.
    f = vrx::fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The same call succeeded above; only the first opener's sharing differs, share(all) then and
    // the default now.
    EXPECT_EQ(vrx::_sopen(out.c_str(), vrx::kOpenWriteOnly, vrx::kShareDenyNone), -1);
    EXPECT_EQ(vrx::fclose(f), 0);

    f = vrx::fopen("DD:QUOTED", "w");
    ASSERT_NE(f, nullptr);
    // The quotes are not part of the file name, and options may follow them after a comma and a
    // blank.
    EXPECT_EQ(f->_buffer_size, 512u);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_TRUE(dir_.exists("q.txt"));

    struct Case {
        const char *name;
        int err;
    } failures[] = {{"dd:missing", 4}, {"dd:bad", 4},    {"dd:big", 49},
                    {"dd:small", 51},  {"dd:emptyq", 4}, {"dd:trail", 4},
                    {",x", 4}};
    // An unknown keyword gives 4 here but 3 in a mode string. The size errors match those of mode
    // strings: blksize 40000 gives 49, and lrecl 100 over blksize 50 gives 51.
    for (const Case &c : failures) {
        EXPECT_EQ(vrx::fopen(c.name, "w"), nullptr) << c.name;
        EXPECT_EQ(error_number(), c.err) << c.name;
    }
}

TEST_F(OpenClose, DefaultShareDeniesOtherWriters) {
    vrx::FILE *f = open("s", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(open("s", "a"), nullptr);
    EXPECT_EQ(error_number(), 9);
    // A reader that denies nothing is let in.
    int reader = vrx::_sopen(path("s").c_str(), vrx::kOpenReadOnly, vrx::kShareDenyNone);
    EXPECT_GE(reader, 0);
    vrx::_close(reader);
    vrx::fclose(f);
}

TEST_F(OpenClose, NewStreamsGoAtTheHeadOfTheList) {
    vrx::FILE *a = open("a", "w");
    vrx::FILE *b = open("b", "w");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto *head = static_cast<vrx::FILE *>(vrx::runtime_globals.stream_list);
    EXPECT_EQ(head, b);
    EXPECT_EQ(b->_next, a);
    EXPECT_EQ(a->_previous, b);
    // Closing the head must move the list on to a and clear a's back link, which would otherwise
    // point to a closed record.
    EXPECT_EQ(vrx::fclose(b), 0);
    EXPECT_EQ(vrx::runtime_globals.stream_list, a);
    EXPECT_EQ(a->_previous, nullptr);
    EXPECT_EQ(vrx::fclose(a), 0);
    // The standard streams end the list: error, output, input.
    head = static_cast<vrx::FILE *>(vrx::runtime_globals.stream_list);
    EXPECT_EQ(head, *vrx::xdata::stderr);
    EXPECT_EQ(head->_next, *vrx::xdata::stdout);
    EXPECT_EQ(head->_next->_next, *vrx::xdata::stdin);
}

TEST_F(OpenClose, FcloseOfSomethingElseChangesNothing) {
    vrx::FILE fake{};
    // The record is on the stack and was never opened, so fclose has to refuse it rather than
    // unlink or free it. Only the result is checked; the errno below belongs to the null call.
    EXPECT_EQ(vrx::fclose(&fake), -1);
    EXPECT_EQ(vrx::fclose(nullptr), -1);
    EXPECT_EQ(error_number(), 12);
}

TEST_F(OpenClose, FcloseallLeavesTheStandardStreams) {
    vrx::FILE *a = open("a", "w");
    vrx::FILE *b = open("b", "w");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    vrx::fputs("kept", a);
    // The result counts a and b but not the standard streams. Nothing flushed "kept" before, so
    // finding it on disk shows that closing writes pending data.
    EXPECT_EQ(vrx::_fcloseall(), 2);
    EXPECT_EQ(dir_.read("a"), "kept");
    EXPECT_EQ(vrx::runtime_globals.stream_list, *vrx::xdata::stderr);
}

TEST_F(OpenClose, AppendCutsATrailingCtrlZ) {
    dir_.write("z", "abc\x1a");
    vrx::FILE *f = open("z", "a");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->_more_flags & vrx::kMoreCtrlZHandled, 0);
    vrx::fputs("d\n", f);
    vrx::fclose(f);
    // The four bytes lose their Ctrl-Z before "d" is added, and text mode writes the line feed as
    // carriage return and line feed.
    EXPECT_EQ(dir_.read("z"), "abcd\r\n");
    // Read-only and binary streams leave it.
    dir_.write("z", "abc\x1a");
    vrx::fclose(open("z", "r"));
    vrx::fclose(open("z", "ab"));
    EXPECT_EQ(dir_.read("z"), "abc\x1a");
}

TEST_F(OpenClose, FdopenChecksTheHandlesAccess) {
    dir_.write("h", "hello");
    int ro = ::open(path("h").c_str(), O_RDONLY);
    ASSERT_GE(ro, 0);
    // A refused _fdopen must leave the handle open, since the same ro is used again below and
    // finally succeeds.
    EXPECT_EQ(vrx::_fdopen(ro, "w"), nullptr);
    EXPECT_EQ(error_number(), 43);
    EXPECT_EQ(vrx::_fdopen(ro, "r+"), nullptr);
    EXPECT_EQ(error_number(), 43);
    EXPECT_EQ(vrx::_fdopen(ro, "r type=memory"), nullptr);
    EXPECT_EQ(error_number(), 3);
    EXPECT_EQ(vrx::_fdopen(ro, nullptr), nullptr);
    EXPECT_EQ(error_number(), 3);
    vrx::FILE *f = vrx::_fdopen(ro, "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(drain(f), "hello");
    EXPECT_EQ(vrx::_fileno(f), ro);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(fcntl(ro, F_GETFD), -1);  // closed with the stream
    // A handle that is no longer open gives the same 43 as one with the wrong access.
    EXPECT_EQ(vrx::_fdopen(ro, "r"), nullptr);
    EXPECT_EQ(error_number(), 43);
}

TEST_F(OpenClose, FdopenForAppendStartsAtTheEnd) {
    dir_.write("h", "abc");
    int fd = ::open(path("h").c_str(), O_RDWR);
    vrx::FILE *f = vrx::_fdopen(fd, "a");
    ASSERT_NE(f, nullptr);
    // The system handle was opened without O_APPEND and stands at 0, so position 3, the length of
    // "abc", comes from the "a" mode.
    EXPECT_EQ(vrx::ftell(f), 3);
    vrx::fclose(f);
}

TEST_F(OpenClose, FilenoTellsTheHandleLayerTheStreamsState) {
    vrx::FILE *f = open("n", "a");
    ASSERT_NE(f, nullptr);
    int fd = vrx::_fileno(f);
    // _fileno has to run before this, as the test expects it to pass the stream's text and append
    // state on. The mask ignores other flags.
    EXPECT_EQ(vrx::_get_handle_flags(fd) & (vrx::kHandleText | vrx::kHandleAppend),
              static_cast<int>(vrx::kHandleText | vrx::kHandleAppend));
    vrx::fclose(f);
    EXPECT_EQ(vrx::_fileno(nullptr), -1);
    EXPECT_EQ(error_number(), 12);
}

TEST_F(OpenClose, FreopenOnAnotherFileKeepsTheHandleNumber) {
    dir_.write("one", "1");
    dir_.write("two", "2");
    vrx::FILE *f = open("one", "r");
    ASSERT_NE(f, nullptr);
    std::uint32_t handle = f->_handle;
    // Reading first gives the stream buffered data and a position in "one"; after freopen, none of
    // it may show, so draining yields just "2".
    EXPECT_EQ(vrx::fgetc(f), '1');
    EXPECT_EQ(vrx::freopen(path("two").c_str(), "r", f), f);
    EXPECT_EQ(f->_handle, handle);
    EXPECT_EQ(f->_orientation, 0);
    EXPECT_EQ(drain(f), "2");
    // The stored name is the full path name, in the system's form.
    std::string stored = f->_file_name;
    EXPECT_EQ(stored.substr(stored.size() - 4), "\\two");
    // An empty name reopens the stream's own file in the new mode.
    EXPECT_EQ(vrx::freopen("", "w", f), f);
    EXPECT_EQ(vrx::fputs("3", f), 0);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(dir_.read("two"), "3");
    EXPECT_EQ(vrx::freopen("x", "r", nullptr), nullptr);
    EXPECT_EQ(error_number(), 12);
}

TEST_F(OpenClose, FreopenThatCannotOpenClosesTheStream) {
    dir_.write("one", "1");
    vrx::FILE *f = open("one", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::freopen(path("missing").c_str(), "r", f), nullptr);
    EXPECT_EQ(error_number(), 10);
    // f is only compared as an address and not dereferenced, because the failed freopen has
    // already closed it. For the same reason no fclose follows.
    for (auto *s = static_cast<vrx::FILE *>(vrx::runtime_globals.stream_list); s != nullptr; s = s->_next)
        EXPECT_NE(s, f);
}

// A standard stream on its inherited handle changes its mode in place; it
// cannot change its access.  Run in a child, which owns its standard input.
TEST_F(OpenClose, FreopenChangesAStandardStreamsModeInPlace) {
    int status = vrx_test::run_in_child([] {
        vrx::FILE *in = *vrx::xdata::stdin;
        // Asking for write access is refused with 3, but unlike a failed freopen on an ordinary
        // stream it leaves this one open, as the next call relies on it.
        if (vrx::freopen("", "w", in) != nullptr || error_number() != 3) _exit(1);
        if (vrx::freopen("", "rb", in) != in) _exit(2);
        // Descriptor 0 must still be open, which shows the mode changed without closing the
        // handle. Each step has its own exit code, so the parent's status tells which one failed.
        if (in->_text != 0 || in->_handle != 0 || fcntl(0, F_GETFD) == -1) _exit(3);
        if ((in->_flags & vrx::kFlagStandard) == 0 || in->_buffer == nullptr) _exit(4);
        _exit(0);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
