// Memory files: blocks and length, streams sharing one file, truncation and
// extension, positions and their records, temporary memory streams, remove
// and rename for memory and disk files.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "stdio/memory_file.h"
#include "stdio/stream_internal.h"
#include "stdio_test_support.h"

namespace {

using vrx_test::error_number;

class MemoryFiles : public vrx_test::StreamTest {
protected:
    void TearDown() override { vrx_test::expect_memory_files_closed_and_delete_them(); }
    static vrx::FILE *mem(const char *name, const char *mode) {
        return vrx::fopen(name, (std::string(mode) + ",type=memory").c_str());
    }
    static vrx::MemoryFile *file(const char *name) {
        vrx::LockGuard list(&vrx::runtime_globals.file_name_lock, vrx::FatalSite::kRemoveListRelease);
        return vrx::memory_file_find(name);
    }
    static std::string read_all(vrx::FILE *f) {
        std::string out;
        char block[1000];
        for (std::size_t n; (n = vrx::fread(block, 1, sizeof block, f)) != 0;) out.append(block, n);
        return out;
    }
    static std::string pattern(std::size_t n) {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 4088) % 26);
        return s;
    }
};

TEST_F(MemoryFiles, BlocksLengthAndReadingBack) {
    static_assert(vrx::kMemoryBlockSize == 4096 && vrx::kMemoryBlockData == 4088);
    EXPECT_EQ(*vrx::xdata::_MemoryFileUsed, 1);
    vrx::FILE *f = mem("five", "w+b");
    ASSERT_NE(f, nullptr);
    vrx::MemoryFile *m = file("five");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->block_count, 1u);
    std::string data = pattern(5000);
    EXPECT_EQ(vrx::fwrite(data.data(), 1, data.size(), f), data.size());
    EXPECT_EQ(m->block_count, 2u);
    EXPECT_EQ(m->last_used, 5000u - 4088u);
    EXPECT_EQ(vrx::ftell(f), 5000);
    vrx::rewind(f);
    EXPECT_EQ(read_all(f), data);
    EXPECT_EQ(vrx::feof(f), 1);
    EXPECT_EQ(vrx::fgetc(f), -1);
    EXPECT_EQ(error_number(), 29);
    EXPECT_EQ(f->_more_flags & vrx::kMoreHardEnd, vrx::kMoreHardEnd);
    // A full block moves the position on to a new, empty last block.
    EXPECT_EQ(vrx::fclose(f), 0);
    f = mem("full", "wb");
    std::string block = pattern(4088);
    EXPECT_EQ(vrx::fwrite(block.data(), 1, block.size(), f), block.size());
    m = file("full");
    EXPECT_EQ(m->block_count, 2u);
    EXPECT_EQ(m->last_used, 0u);
    EXPECT_EQ(vrx::memory_file_length(m), 4088u);
    EXPECT_EQ(f->_memory_block, m->last);
    EXPECT_EQ(f->_memory_offset, 0u);
    EXPECT_EQ(vrx::fclose(f), 0);
    // Text mode is not translated in memory.
    f = mem("text", "w");
    EXPECT_EQ(vrx::fputs("a\nb\n", f), 0);
    EXPECT_EQ(vrx::fclose(f), 0);
    f = vrx::fopen("text", "rb");
    EXPECT_EQ(read_all(f), "a\nb\n");
    EXPECT_EQ(vrx::fclose(f), 0);
}

// Several streams on one file: readers share it with a writer and see what
// it writes; a second writer is refused while it is open.
TEST_F(MemoryFiles, SharedOpenCounts) {
    EXPECT_EQ(mem("none", "r"), nullptr);
    EXPECT_EQ(error_number(), 10);
    EXPECT_EQ(mem("none", "r+"), nullptr);
    EXPECT_EQ(error_number(), 10);
    EXPECT_EQ(file("none"), nullptr);
    vrx::FILE *w = mem("s", "a");  // creates it
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(vrx::fputs("first ", w), 0);
    vrx::FILE *r = vrx::fopen("s", "r");  // the name alone finds the memory file
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->_kind, 1);
    EXPECT_EQ(r->_buffer, nullptr);
    EXPECT_EQ(file("s")->open_count, 2u);
    EXPECT_EQ(vrx::fopen("s", "w"), nullptr);
    EXPECT_EQ(error_number(), 9);
    EXPECT_EQ(vrx::fopen("s", "w+"), nullptr);
    EXPECT_EQ(error_number(), 9);
    EXPECT_EQ(read_all(r), "first ");
    vrx::clearerr(r);
    EXPECT_EQ(vrx::fputs("second", w), 0);
    EXPECT_EQ(vrx::fseek(r, 0, 1), 0);  // the hard end goes with a seek
    EXPECT_EQ(read_all(r), "second");
    EXPECT_EQ(vrx::fclose(w), 0);
    EXPECT_EQ(vrx::fclose(r), 0);
    EXPECT_EQ(file("s")->open_count, 0u);
    // Closed, it keeps its contents; opened for writing, it is emptied.
    r = vrx::fopen("s", "r");
    EXPECT_EQ(read_all(r), "first second");
    EXPECT_EQ(vrx::fclose(r), 0);
    // Names compare exactly: another case is a disk file.
    EXPECT_EQ(vrx::fopen("S", "r"), nullptr);
    vrx::FILE *big = vrx::fopen("s", "wb");
    std::string data = pattern(50000);
    EXPECT_EQ(vrx::fwrite(data.data(), 1, data.size(), big), data.size());
    EXPECT_EQ(vrx::fclose(big), 0);
    EXPECT_GT(file("s")->block_count, 12u);
    vrx::FILE *again = vrx::fopen("s", "w+b");
    vrx::MemoryFile *m = file("s");
    EXPECT_EQ(m->block_count, 1u);
    EXPECT_EQ(m->last_used, 0u);
    // The truncated file's old bytes do not come back when it is extended.
    EXPECT_EQ(vrx::fseek(again, 9000, 0), 0);
    EXPECT_EQ(vrx::fputc('!', again), '!');
    vrx::rewind(again);
    EXPECT_EQ(read_all(again), std::string(9000, '\0') + "!");
    EXPECT_EQ(vrx::fclose(again), 0);
}

TEST_F(MemoryFiles, SeekingAndExtending) {
    vrx::FILE *f = mem("x", "w+b");
    EXPECT_EQ(vrx::fputs("0123456789", f), 0);
    EXPECT_EQ(vrx::fseek(f, 10000, 0), 0);
    EXPECT_EQ(vrx::ftell(f), 10000);
    EXPECT_EQ(vrx::memory_file_length(file("x")), 10000u);
    EXPECT_EQ(f->_last_op, vrx::kOpFlush);
    EXPECT_EQ(vrx::fseek(f, -3, 2), 0);
    EXPECT_EQ(vrx::fgetc(f), 0);
    EXPECT_EQ(vrx::fseek(f, 4, 0), 0);
    EXPECT_EQ(vrx::fgetc(f), '4');
    EXPECT_EQ(vrx::fseek(f, 5, 1), 0);
    EXPECT_EQ(vrx::fgetc(f), 0);
    EXPECT_EQ(vrx::ftell(f), 11);
    // Pushed-back characters come off an origin-1 offset.
    EXPECT_EQ(vrx::ungetc('p', f), 'p');
    EXPECT_EQ(vrx::ftell(f), 10);
    EXPECT_EQ(vrx::fseek(f, 0, 1), 0);
    EXPECT_EQ(vrx::ftell(f), 10);
    EXPECT_EQ(vrx::fseek(f, -11, 1), -1);
    EXPECT_EQ(error_number(), 22);
    EXPECT_NE(vrx::ferror(f), 0);
    vrx::clearerr(f);
    EXPECT_EQ(vrx::fclose(f), 0);
    // Beyond the end: refused on a text stream and a read-only stream.
    f = mem("x", "r+");
    EXPECT_EQ(vrx::fseek(f, 10001, 0), -1);
    EXPECT_EQ(error_number(), 22);
    vrx::clearerr(f);
    EXPECT_EQ(vrx::fseek(f, 1, 1), -1);  // text: origin 0 only
    EXPECT_EQ(error_number(), 22);
    EXPECT_EQ(vrx::fclose(f), 0);
    f = mem("x", "rb");
    EXPECT_EQ(vrx::fseek(f, 1, 2), -1);
    EXPECT_EQ(error_number(), 22);
    EXPECT_EQ(vrx::fclose(f), 0);
    f = mem("y", "w+");
    EXPECT_EQ(vrx::fseek(f, 10000, 0), -1);
    EXPECT_EQ(error_number(), 22);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(vrx::memory_file_length(file("x")), 10000u);
}

// An extension that runs out of memory fails and leaves the file as it was:
// its length, its blocks and the memory they took. The child process runs
// under an address space limit (not under the address sanitizer, whose
// shadow memory such a limit breaks).
TEST_F(MemoryFiles, ExtensionOutOfMemoryLeavesTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address space limit breaks the address sanitizer";
#else
    vrx::FILE *f = mem("grow", "w+b");
    ASSERT_EQ(vrx::fwrite("0123456789", 1, 10, f), 10u);
    ASSERT_EQ(vrx::fseek(f, 3 * 4088, 0), 0);  // the first run's blocks
    ASSERT_EQ(vrx::fputs("end", f), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsigned long pages = 0;
        std::FILE *statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) _exit(10);
        std::fclose(statm);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = pages * 4096ul + (48ul << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(11);
        vrx::MemoryFile *m = file("grow");
        if (vrx::fseek(f, 256l << 20, 0) != -1 || error_number() != 13) _exit(12);
        if (vrx::memory_file_length(m) != 3 * 4088 + 3 || m->block_count != 4) _exit(13);
        vrx::clearerr(f);
        // The memory came back: a smaller extension fits.
        if (vrx::fseek(f, 24l << 20, 0) != 0 || vrx::memory_file_length(m) != (24ul << 20)) _exit(14);
        if (vrx::fseek(f, 3 * 4088, 0) != 0 || vrx::fgetc(f) != 'e') _exit(15);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(vrx::remove("grow"), 0);
#endif
}

// ftell and fseek find a block from its run of blocks, never by walking
// the chain: with the chain cut after the first block they still agree.
TEST_F(MemoryFiles, PositionsWithoutWalkingTheBlocks) {
    vrx::FILE *f = mem("long", "w+b");
    std::string data = pattern(300 * 4088 + 17);
    EXPECT_EQ(vrx::fwrite(data.data(), 1, data.size(), f), data.size());
    EXPECT_EQ(vrx::ftell(f), static_cast<long>(data.size()));
    vrx::MemoryFile *m = file("long");
    vrx::MemoryBlock *cut = m->first->next;
    m->first->next = nullptr;
    for (long at : {0L, 4087L, 4088L, 150L * 4088 + 9, 299L * 4088 + 4087, 300L * 4088 + 16}) {
        ASSERT_EQ(vrx::fseek(f, at, 0), 0) << at;
        EXPECT_EQ(vrx::ftell(f), at);
        EXPECT_EQ(vrx::fgetc(f), static_cast<unsigned char>(data[static_cast<std::size_t>(at)])) << at;
    }
    EXPECT_EQ(vrx::fseek(f, -5, 2), 0);
    EXPECT_EQ(vrx::ftell(f), static_cast<long>(data.size()) - 5);
    m->first->next = cut;
    EXPECT_EQ(vrx::fclose(f), 0);
}

// Reading characters takes them inline from the block; the place, the
// pushback and another stream's writes stay right around it.
TEST_F(MemoryFiles, CharactersFromTheBlockInline) {
    vrx::FILE *w = mem("c", "wb");
    std::string data = pattern(5000);
    for (std::size_t i = 0; i < 4080; ++i) vrx::fputc(static_cast<unsigned char>(data[i]), w);
    vrx::FILE *r = vrx::fopen("c", "rb");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(vrx::fgetc(r), static_cast<unsigned char>(data[static_cast<std::size_t>(i)]));
    EXPECT_NE(r->_available, 0u);  // the rest of the block is open to the inline path
    EXPECT_EQ(vrx::ftell(r), 5);
    EXPECT_EQ(vrx::ungetc('!', r), '!');
    EXPECT_EQ(vrx::ftell(r), 4);
    vrx::StreamPosition at{};
    EXPECT_EQ(vrx::fgetpos(r, &at), 0);
    EXPECT_EQ(at._block_offset, 4u);
    EXPECT_EQ(vrx::fgetc(r), '!');
    EXPECT_EQ(vrx::fgetc(r), static_cast<unsigned char>(data[5]));
    char line[32];
    EXPECT_EQ(vrx::fseek(r, 4070, 0), 0);
    EXPECT_STREQ(vrx::fgets(line, sizeof line, r), data.substr(4070, 10).c_str());
    EXPECT_EQ(vrx::feof(r), 1);
    // The writer goes on past the block: the reader finds the new bytes.
    vrx::fwrite(data.data() + 4080, 1, data.size() - 4080, w);
    EXPECT_EQ(vrx::fseek(r, 0, 1), 0);
    EXPECT_EQ(vrx::ftell(r), 4080);
    EXPECT_STREQ(vrx::fgets(line, 20, r), data.substr(4080, 19).c_str());
    EXPECT_EQ(vrx::ftell(r), 4099);
    EXPECT_EQ(vrx::fsetpos(r, &at), 0);
    EXPECT_EQ(vrx::fgetc(r), static_cast<unsigned char>(data[4]));
    EXPECT_EQ(vrx::fclose(w), 0);
    EXPECT_EQ(vrx::fclose(r), 0);
    // A reader at the end may write; the place is where reading stopped.
    vrx::FILE *u = vrx::fopen("c", "r+b");
    EXPECT_EQ(vrx::fseek(u, 4990, 0), 0);
    EXPECT_EQ(read_all(u), data.substr(4990));
    EXPECT_EQ(vrx::fputc('+', u), '+');
    EXPECT_EQ(vrx::ftell(u), 5001);
    EXPECT_EQ(vrx::fclose(u), 0);
    u = vrx::fopen("c", "rb");
    EXPECT_EQ(read_all(u), data + "+");
    EXPECT_EQ(vrx::fclose(u), 0);
}

// Two streams on one memory file against a model of the file and of each
// stream's place: random reads (fgetc, fread, fgets), writes (fputc,
// fwrite), seeks and tells, each stream switching between reading and
// writing through a seek.  Whatever one writes, the other reads at once.
TEST_F(MemoryFiles, TwoStreamsAgainstAModel) {
    std::mt19937 rng(4088);
    for (int round = 0; round < 20; ++round) {
        std::string model = pattern(rng() % 20000);
        vrx::FILE *seed = mem("two", "wb");
        vrx::fwrite(model.data(), 1, model.size(), seed);
        vrx::fclose(seed);
        struct Side {
            vrx::FILE *f;
            std::size_t pos;
            bool writing;
            bool at_end;  // the hard end: reads give nothing until a seek
        } side[2] = {{vrx::fopen("two", "r+b"), 0, false, false}, {vrx::fopen("two", "r+b"), 0, false, false}};
        ASSERT_NE(side[0].f, nullptr);
        ASSERT_NE(side[1].f, nullptr);
        for (int step = 0; step < 400; ++step) {
            Side &s = side[rng() % 2];
            std::string label = "round " + std::to_string(round) + " step " + std::to_string(step);
            unsigned op = rng() % 7;
            bool write = op == 3 || op == 4;
            if (op < 5 && write != s.writing) {
                ASSERT_EQ(vrx::fseek(s.f, 0, 1), 0) << label;
                s.at_end = false;
                s.writing = write;
            }
            switch (op) {
            case 0: {  // fgetc
                int c = vrx::fgetc(s.f);
                int want = !s.at_end && s.pos < model.size() ? static_cast<unsigned char>(model[s.pos]) : -1;
                ASSERT_EQ(c, want) << label;
                if (want == -1)
                    s.at_end = true;
                else
                    ++s.pos;
                break;
            }
            case 1: {  // fread
                std::size_t n = rng() % 9000;
                std::string got(n, '\0');
                got.resize(vrx::fread(got.data(), 1, n, s.f));
                std::string want = s.at_end || s.pos >= model.size() ? "" : model.substr(s.pos, n);
                ASSERT_EQ(got, want) << label;
                s.pos += got.size();
                if (got.size() < n) s.at_end = true;
                break;
            }
            case 2: {  // fgets
                char line[64];
                char *r = vrx::fgets(line, static_cast<int>(rng() % 60 + 2), s.f);
                if (s.at_end || s.pos >= model.size()) {
                    ASSERT_EQ(r, nullptr) << label;
                    s.at_end = true;
                    break;
                }
                ASSERT_NE(r, nullptr) << label;
                std::size_t n = std::string(line).size();
                ASSERT_EQ(std::string(line), model.substr(s.pos, n)) << label;
                s.pos += n;
                break;
            }
            case 3: {  // fputc
                int c = 'A' + static_cast<int>(rng() % 26);
                ASSERT_EQ(vrx::fputc(c, s.f), c) << label;
                if (s.pos == model.size()) model += static_cast<char>(c);
                else model[s.pos] = static_cast<char>(c);
                ++s.pos;
                break;
            }
            case 4: {  // fwrite
                std::string data = pattern(rng() % 9000 + 1);
                ASSERT_EQ(vrx::fwrite(data.data(), 1, data.size(), s.f), data.size()) << label;
                if (s.pos + data.size() > model.size()) model.resize(s.pos + data.size());
                model.replace(s.pos, data.size(), data);
                s.pos += data.size();
                break;
            }
            case 5: {  // fseek within the file
                std::size_t to = rng() % (model.size() + 1);
                int origin = static_cast<int>(rng() % 3);
                long offset = origin == 0   ? static_cast<long>(to)
                              : origin == 1 ? static_cast<long>(to) - static_cast<long>(s.pos)
                                            : static_cast<long>(to) - static_cast<long>(model.size());
                ASSERT_EQ(vrx::fseek(s.f, offset, origin), 0) << label;
                s.pos = to;
                s.at_end = false;
                break;
            }
            case 6:
                ASSERT_EQ(vrx::ftell(s.f), static_cast<long>(s.pos)) << label;
                break;
            }
        }
        EXPECT_EQ(vrx::fclose(side[0].f), 0);
        EXPECT_EQ(vrx::fclose(side[1].f), 0);
        vrx::FILE *f = vrx::fopen("two", "rb");
        ASSERT_EQ(read_all(f), model) << "round " << round;
        vrx::fclose(f);
    }
}

TEST_F(MemoryFiles, PositionRecords) {
    vrx::FILE *f = mem("p", "w+b");
    std::string data = pattern(9000);
    vrx::fwrite(data.data(), 1, data.size(), f);
    vrx::MemoryFile *m = file("p");
    ASSERT_EQ(vrx::fseek(f, 4088, 0), 0);
    vrx::StreamPosition at{};
    EXPECT_EQ(vrx::fgetpos(f, &at), 0);
    EXPECT_EQ(at._position, reinterpret_cast<std::uintptr_t>(m->first->next));
    EXPECT_EQ(at._block_offset, 0u);
    // A pushback at a block's start steps back into the block before.
    EXPECT_EQ(vrx::ungetc('u', f), 'u');
    vrx::StreamPosition before{};
    EXPECT_EQ(vrx::fgetpos(f, &before), 0);
    EXPECT_EQ(before._position, reinterpret_cast<std::uintptr_t>(m->first));
    EXPECT_EQ(before._block_offset, 4087u);
    EXPECT_EQ(vrx::fsetpos(f, &before), 0);
    EXPECT_EQ(f->_pushback_count, 0u);
    EXPECT_EQ(vrx::fgetc(f), static_cast<unsigned char>(data[4087]));
    EXPECT_EQ(vrx::fsetpos(f, &at), 0);
    EXPECT_EQ(vrx::fgetc(f), static_cast<unsigned char>(data[4088]));
    // At the very start a pushback has no block before it.
    vrx::rewind(f);
    vrx::ungetc('z', f);
    vrx::StreamPosition none{};
    EXPECT_EQ(vrx::fgetpos(f, &none), -1);
    EXPECT_EQ(error_number(), 20);
    EXPECT_EQ(vrx::ftell(f), -1);
    EXPECT_EQ(error_number(), 20);
    vrx::rewind(f);
    // Records that name no place of this file.
    vrx::FILE *other = mem("q", "wb");
    struct Bad {
        const char *what;
        vrx::StreamPosition pos;
    } bad[] = {
        {"offset 4088", {at._position, 4088}},
        {"inside a block", {at._position + 8, 0}},
        {"another file's block", {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(file("q")->first)), 0}},
        {"no block", {0, 0}},
        {"beyond the end", {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m->last)), 4087}},
    };
    for (const Bad &b : bad) {
        vrx::clearerr(f);
        EXPECT_EQ(vrx::fsetpos(f, &b.pos), -1) << b.what;
        EXPECT_EQ(error_number(), 20) << b.what;
        EXPECT_NE(vrx::ferror(f), 0) << b.what;
    }
    EXPECT_EQ(vrx::fclose(other), 0);
    EXPECT_EQ(vrx::fclose(f), 0);
}

TEST_F(MemoryFiles, RefusedWhereAFileStreamIsNeeded) {
    vrx::FILE *f = mem("r", "w");
    EXPECT_EQ(vrx::_fileno(f), -1);
    EXPECT_EQ(error_number(), 39);
    char buf[64];
    EXPECT_EQ(vrx::setvbuf(f, buf, 1, sizeof buf), -1);
    EXPECT_EQ(error_number(), 39);
    EXPECT_EQ(vrx::fclose(f), 0);
    // freopen keeps a memory stream one when it reopens its own name.
    f = mem("r", "w");
    vrx::fputs("kept", f);
    vrx::FILE *again = vrx::freopen("", "r", f);
    ASSERT_EQ(again, f);
    EXPECT_EQ(f->_kind, 1);
    EXPECT_EQ(read_all(f), "kept");
    EXPECT_EQ(vrx::fclose(f), 0);
}

// A temporary memory stream, as a temporary file is opened in memory: its
// file is deleted when the last stream that has it open closes, not while
// another stream still reads it.
TEST_F(MemoryFiles, TemporaryFileGoesWithTheLastClose) {
    auto open_temporary = [](const char *name) {
        vrx::LockGuard list(&vrx::runtime_globals.stream_list_lock, vrx::FatalSite::kFopenListRelease);
        return vrx::open_memory_temporary(name);
    };
    vrx::FILE *t = open_temporary("T1.CTF");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(vrx::fputs("temporary", t), 0);
    vrx::FILE *reader = vrx::fopen("T1.CTF", "r");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(vrx::fclose(t), 0);
    ASSERT_NE(file("T1.CTF"), nullptr);
    EXPECT_EQ(read_all(reader), "temporary");
    EXPECT_EQ(vrx::fclose(reader), 0);
    EXPECT_EQ(file("T1.CTF"), nullptr);
    // Alone, it goes with its own close.
    t = open_temporary("T2.CTF");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->_kind, 1);
    EXPECT_EQ(t->_access, 10u);
    EXPECT_EQ(t->_text, 0);
    EXPECT_EQ(vrx::fclose(t), 0);
    EXPECT_EQ(file("T2.CTF"), nullptr);
}

TEST_F(MemoryFiles, RemoveMemoryAndDiskFiles) {
    EXPECT_EQ(vrx::remove(nullptr), -1);
    EXPECT_EQ(error_number(), 23);
    EXPECT_EQ(vrx::remove(""), -1);
    EXPECT_EQ(error_number(), 23);
    EXPECT_EQ(vrx::remove("dd:VRX_NOT_SET_ANYWHERE"), -1);
    EXPECT_EQ(error_number(), 4);
    vrx::FILE *f = mem("gone", "w");
    EXPECT_EQ(vrx::remove("gone"), -1);
    EXPECT_EQ(error_number(), 9);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(vrx::_unlink("gone"), 0);
    EXPECT_EQ(file("gone"), nullptr);
    EXPECT_EQ(vrx::fopen("gone", "r"), nullptr);
    // Disk files.
    dir_.write("d", "x");
    EXPECT_EQ(vrx::remove(path("d").c_str()), 0);
    EXPECT_FALSE(dir_.exists("d"));
    EXPECT_EQ(vrx::remove(path("d").c_str()), -1);
    EXPECT_EQ(error_number(), 23);
    EXPECT_EQ(vrx::remove(path("no/such/dir/d").c_str()), -1);
    EXPECT_EQ(error_number(), 23);
}

TEST_F(MemoryFiles, RenameMemoryAndDiskFiles) {
    EXPECT_EQ(vrx::rename(nullptr, "b"), 1);
    EXPECT_EQ(error_number(), 23);
    EXPECT_EQ(vrx::rename("a", ""), 1);
    EXPECT_EQ(error_number(), 23);
    vrx::FILE *f = mem("old", "w");
    vrx::fputs("contents", f);
    EXPECT_EQ(vrx::rename("old", "new"), 1);
    EXPECT_EQ(error_number(), 9);
    EXPECT_EQ(vrx::fclose(f), 0);
    vrx::fclose(mem("taken", "w"));
    EXPECT_EQ(vrx::rename("old", "taken"), 1);
    EXPECT_EQ(error_number(), 16);
    EXPECT_EQ(vrx::rename("old", "new"), 0);
    EXPECT_EQ(file("old"), nullptr);
    f = vrx::fopen("new", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "contents");
    EXPECT_EQ(vrx::fclose(f), 0);
    // Disk files: never onto an existing file.
    dir_.write("a", "A");
    dir_.write("b", "B");
    EXPECT_EQ(vrx::rename(path("a").c_str(), path("b").c_str()), 1);
    EXPECT_EQ(error_number(), 24);
    EXPECT_EQ(dir_.read("b"), "B");
    EXPECT_EQ(vrx::rename(path("a").c_str(), path("c").c_str()), 0);
    EXPECT_EQ(dir_.read("c"), "A");
    EXPECT_FALSE(dir_.exists("a"));
    EXPECT_EQ(vrx::rename(path("a").c_str(), path("d").c_str()), 1);
    EXPECT_EQ(error_number(), 23);
    EXPECT_EQ(vrx::rename(path("c").c_str(), path("no/dir/c").c_str()), 1);
    EXPECT_EQ(error_number(), 23);
}

// The record keywords are recorded in the flags and the block size is the
// buffer's; the bytes read and written are the same whatever they say.
TEST_F(MemoryFiles, RecordKeywordsChangeNoBytes) {
    struct Case {
        const char *mode;
        unsigned buffer_size;
        std::uint8_t flags;       // variable records
        std::uint8_t more_flags;  // not-given bits
    } cases[] = {
        {"wb", 4096, 0, 0x0E},
        {"wb lrecl=80", 4096, 0, 0x0C},
        {"wb blksize=800 lrecl=80 recfm=fb", 800, 0, 0x00},
        {"wb recfm=vb", 4096, 0x10, 0x06},
        {"wb recfm=v, blksize=32756", 32756, 0x10, 0x02},
    };
    std::string data = pattern(20000);
    for (const Case &c : cases) {
        vrx::FILE *f = open("rec", c.mode);
        ASSERT_NE(f, nullptr) << c.mode;
        EXPECT_EQ(f->_buffer_size, c.buffer_size) << c.mode;
        EXPECT_EQ(f->_flags & 0x10, c.flags) << c.mode;
        EXPECT_EQ(f->_more_flags & 0x0E, c.more_flags) << c.mode;
        EXPECT_EQ(vrx::fwrite(data.data(), 1, data.size(), f), data.size());
        EXPECT_EQ(vrx::fclose(f), 0);
        EXPECT_EQ(dir_.read("rec"), data) << c.mode;
        f = mem("rec", (std::string(c.mode) + " ").c_str());
        ASSERT_NE(f, nullptr) << c.mode;
        EXPECT_EQ(f->_buffer_size, 0u) << c.mode;
        EXPECT_EQ(f->_flags & 0x10, c.flags) << c.mode;
        EXPECT_EQ(vrx::fwrite(data.data(), 1, data.size(), f), data.size());
        EXPECT_EQ(vrx::fclose(f), 0);
        f = vrx::fopen("rec", "rb recfm=f lrecl=7");
        EXPECT_EQ(read_all(f), data) << c.mode;
        EXPECT_EQ(vrx::fclose(f), 0);
    }
}

}  // namespace
