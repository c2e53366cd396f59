// The system interface layer's own work around its system calls, driven with
// scripted system calls: handle limit retries, short writes, the current
// directory prefix, code page and memory queries, the 64 KB handling of
// child process blocks and console output, and the filling of the records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace {

using vrx::sys::kUnit64K;

// Four 64 KB units starting on a unit boundary.
struct Arena {
    // aligned_alloc requires a size that is a multiple of the alignment, which four whole units
    // satisfy. The destructor frees the block, so pointers into it are good only while the fixture
    // lives.
    char *base = static_cast<char *>(std::aligned_alloc(kUnit64K, 4 * kUnit64K));
    ~Arena() { std::free(base); }
    // Boundaries 1 to 3 have arena memory on both sides, so a test can place a block that ends
    // just before one or runs across it.
    char *boundary(int n) const { return base + n * kUnit64K; }
};

// ---------------------------------------------------------------- handle limit growth

TEST(SysHandleLimit, RetriesOnceOnlyAfterTooManyOpenFiles) {
    // The script lists the codes returned by successive calls. Each script is exactly as long as
    // the number of calls expected, and raises counts how often the limit is grown between them.
    struct Case { std::vector<std::uint32_t> script; std::uint32_t rc; int calls; int raises; };
    const Case cases[] = {
        {{0}, 0, 1, 0},
        {{5}, 5, 1, 0},
        {{4, 0}, 0, 2, 1},
        {{4, 4}, 4, 2, 1},   // the second refusal is final
        {{4, 32}, 32, 2, 1},
    };
    for (const Case &c : cases) {
        int calls = 0, raises = 0;
        // The post-increment both picks the next scripted code and counts the call. For {4, 0} the
        // first call returns 4, the raise callback runs once, and the second call returns 0, which
        // becomes the result.
        std::uint32_t rc = vrx::sys::retry_on_handle_limit([&] { return c.script[calls++]; }, [&] { ++raises; });
        EXPECT_EQ(rc, c.rc) << c.script[0];
        EXPECT_EQ(calls, c.calls) << c.script[0];
        EXPECT_EQ(raises, c.raises) << c.script[0];
    }
}

TEST(SysHandleLimit, DupRetryRestoresTheTargetWord) {
    // 0xFFFFFFFF asks for a new handle and 5 names a chosen one. The target word is input as well
    // as output, so both kinds of request have to survive a failed first attempt.
    for (std::uint32_t requested : {0xFFFFFFFFu, 5u}) {
        std::vector<std::uint32_t> seen;
        int raises = 0;
        std::uint32_t target = requested;
        std::uint32_t rc = vrx::sys::dup_handle(
            3, &target,
            [&](std::uint32_t handle, std::uint32_t *t) -> std::uint32_t {
                EXPECT_EQ(handle, 3u);
                // Records what the target word holds on entry to each attempt, before this
                // callback overwrites it.
                seen.push_back(*t);
                if (seen.size() == 1) {
                    *t = 99;  // a failed call that still scribbled on the target
                    // 4 is the code that leads to raising the limit and trying again.
                    return 4;
                }
                *t = 7;
                return 0;
            },
            [&] { ++raises; });
        EXPECT_EQ(rc, 0u);
        EXPECT_EQ(target, 7u);
        EXPECT_EQ(raises, 1);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], requested);
        // Without the restore, the second attempt would see the 99 left by the first one, and
        // would ask for handle 99 instead of the requested one.
        EXPECT_EQ(seen[1], requested);
    }
}

TEST(SysHandleLimit, RaisesTheLimitBy64) {
    std::vector<std::int32_t> steps;
    // The callback receives the change by pointer, together with a place for the resulting
    // maximum. Comparing the whole vector with {64} checks both the amount and that a refusal is
    // not followed by a second request.
    vrx::sys::raise_handle_limit_with([&](std::int32_t *relative, std::uint32_t *current_max) -> std::uint32_t {
        steps.push_back(*relative);
        return 87;  // a refusal changes nothing for the caller
    });
    EXPECT_EQ(steps, std::vector<std::int32_t>{64});
}

TEST(SysQueryHType, OnlyTheLowByteOfTheTypeIsPassedOn) {
    struct Case { std::uint32_t system_type; std::uint32_t system_rc; std::uint32_t type; };
    // 0x8001 is cut to 1 and 0xFF00 to 0. In the last row the system fails with 6, so the caller's
    // word must keep its 0xDEAD even though the callback did store a type.
    const Case cases[] = {{0x8001, 0, 1}, {0x0002, 0, 2}, {0xFF00, 0, 0}, {0x0001, 6, 0xDEAD}};
    for (const Case &c : cases) {
        std::uint32_t type = 0xDEAD;
        // The attribute word goes no further than this callback: query_htype has no parameter that
        // would hand it to the caller.
        std::uint32_t rc = vrx::sys::query_htype(4, &type, [&](std::uint32_t handle, std::uint32_t *t, std::uint32_t *attr) {
            EXPECT_EQ(handle, 4u);
            *t = c.system_type;
            *attr = 0x8080;
            return c.system_rc;
        });
        EXPECT_EQ(rc, c.system_rc);
        EXPECT_EQ(type, c.type) << std::hex << c.system_type;
    }
}

// ---------------------------------------------------------------- write

TEST(SysWriteFile, ShortWriteIsDiskFullWithTheCountWritten) {
    // The outcome depends on both the code and the count. 4 of 10 bytes with code 0 becomes 112,
    // while 0 of 0 bytes is a complete write and stays 0.
    struct Case { std::uint32_t count; std::uint32_t system_rc; std::uint32_t system_wrote; std::uint32_t rc; };
    const Case cases[] = {
        {10, 0, 4, 112},
        {10, 0, 0, 112},
        {10, 0, 10, 0},
        {0, 0, 0, 0},
        {10, 5, 0, 5},     // a refused write keeps its own code
        {10, 109, 4, 109},
    };
    const char data[10] = {};
    for (const Case &c : cases) {
        // The starting value shows that the count is stored on every path, including failures:
        // with code 109 after 4 bytes, the caller still learns about the 4.
        std::uint32_t written = 0xDEAD;
        std::uint32_t rc = vrx::sys::write_file(
            1, data, c.count, &written,
            [&](std::uint32_t handle, const void *buffer, std::uint32_t count, std::uint32_t *actual) {
                // The data must reach the system at the caller's own address and with the full
                // count, in a single request.
                EXPECT_EQ(buffer, data);
                EXPECT_EQ(count, c.count);
                *actual = c.system_wrote;
                return c.system_rc;
            });
        EXPECT_EQ(rc, c.rc) << c.count << " " << c.system_wrote;
        EXPECT_EQ(written, c.system_wrote);
    }
}

// ---------------------------------------------------------------- current directory

// A drive whose current directory is "WORK\SUB" (8 characters, 9 with the
// terminator), answering as the system does.
struct CurrentDirFixture : ::testing::Test {
    int dir_calls = 0;
    // The size the directory query was offered, which is what remains of the caller's size after
    // the three characters of the prefix.
    std::uint32_t size_given = 0;
    std::uint32_t disk_rc = 0;
    static constexpr const char *kDir = "WORK\\SUB";

    // Connects get_current_dir to two scripted calls. The first reports drive 3, which becomes the
    // letter C, and its code disk_rc decides whether the second one is reached at all.
    std::uint32_t run(char *buffer, std::uint32_t *size) {
        return vrx::sys::get_current_dir(
            buffer, size,
            [&](std::uint32_t *drive) {
                *drive = 3;
                return disk_rc;
            },
            [&](std::uint32_t drive, char *target, std::uint32_t *sz) -> std::uint32_t {
                ++dir_calls;
                EXPECT_EQ(drive, 3u);
                size_given = *sz;
                std::uint32_t need = std::strlen(kDir) + 1;
                // A size that is too small is replaced by the needed one, counted without the
                // drive prefix, and the target is left untouched. Adding the prefix length is
                // therefore up to get_current_dir.
                if (*sz < need) {
                    *sz = need;
                    return 111;
                }
                std::memcpy(target, kDir, need);
                return 0;
            });
    }
};

TEST_F(CurrentDirFixture, SmallSizeOnlyAsksForTheNeededSize) {
    // Up to 3 characters nothing is left once the prefix is taken off, so the directory query is
    // given 0 instead of a difference that would wrap around for 0, 1 and 2.
    for (std::uint32_t given : {0u, 1u, 2u, 3u}) {
        char buffer[8];
        std::memset(buffer, '#', sizeof buffer);
        std::uint32_t size = given;
        EXPECT_EQ(run(buffer, &size), 111u) << given;
        EXPECT_EQ(size_given, 0u) << given;
        // The query reports 9 and the prefix adds 3, so the caller is told 12, the same answer for
        // every given size.
        EXPECT_EQ(size, 9u + 3u) << given;
        EXPECT_EQ(std::string(buffer, sizeof buffer), "########") << given;  // not even the prefix
    }
}

TEST_F(CurrentDirFixture, PrefixIsWrittenAndCountedInTheSize) {
    char buffer[32];
    // 6 less the prefix leaves 3, which is below the 9 needed. The call fails with 111 and size
    // becomes 9 + 3 = 12.
    std::uint32_t size = 6;  // room for the prefix, not the directory
    EXPECT_EQ(run(buffer, &size), 111u);
    EXPECT_EQ(size_given, 3u);
    EXPECT_EQ(size, 12u);
    // With more than 3 characters available the prefix is stored before the directory is asked
    // for, so it is present even though the call failed.
    EXPECT_EQ(std::string(buffer, 3), "C:\\");

    // 12 less 3 leaves 9, exactly the directory with its terminator, so the size reported by the
    // failed call is enough for the next one.
    size = 12;  // exactly enough
    EXPECT_EQ(run(buffer, &size), 0u);
    EXPECT_EQ(size_given, 9u);
    EXPECT_STREQ(buffer, "C:\\WORK\\SUB");
}

TEST_F(CurrentDirFixture, DriveQueryFailureStopsBeforeTheDirectory) {
    disk_rc = 15;
    char buffer[32];
    std::uint32_t size = 32;
    EXPECT_EQ(run(buffer, &size), 15u);
    EXPECT_EQ(dir_calls, 0);
    // A failed drive query also leaves the caller's size as it was, so it cannot be mistaken for a
    // needed size.
    EXPECT_EQ(size, 32u);
}

// ---------------------------------------------------------------- code page and memory

TEST(SysQueryCp, CurrentPageEvenWhenMorePagesDidNotFit) {
    // returned is the number of bytes the system says it stored, where 4 means one code page.
    // written tells whether the caller's word is expected to change.
    struct Case { std::uint32_t system_rc; std::uint32_t returned; std::uint32_t rc; bool written; };
    const Case cases[] = {
        {0, 4, 0, true},
        {111, 4, 0, true},  // two prepared code pages, one fit: the first is the current one
        {111, 0, 111, false},
        {87, 0, 87, false},
    };
    for (const Case &c : cases) {
        std::uint32_t cp = 0xDEAD;
        // The query offers room for a single 32-bit page. With several pages prepared the system
        // answers 111 but still fills that one, so the byte count decides between success and
        // failure.
        std::uint32_t rc = vrx::sys::query_cp(&cp, [&](std::uint32_t size, std::uint32_t *pages, std::uint32_t *out) {
            EXPECT_EQ(size, 4u);
            *pages = 850;
            *out = c.returned;
            return c.system_rc;
        });
        EXPECT_EQ(rc, c.rc) << c.system_rc << "/" << c.returned;
        // When no bytes came back, the 850 that the callback stored must not reach the caller.
        EXPECT_EQ(cp, c.written ? 850u : 0xDEADu) << c.system_rc << "/" << c.returned;
    }
}

TEST(SysQueryMem, StateAndAccessAreWrittenWhateverTheResult) {
    struct Case { std::uint32_t flags; std::uint32_t system_rc; std::uint32_t state; std::uint32_t access; };
    // The flags are split by two masks. 0x0413 & 0x70 gives the state 0x10, and 0x0413 & 0x40F
    // gives the access 0x403. All bits set produce the masks themselves, and 0x6000 overlaps
    // neither.
    const Case cases[] = {
        {0x0413, 0, 0x10, 0x403},         // committed, read/write, default
        {0xFFFFFFFF, 487, 0x70, 0x40F},   // failure still reports both masks
        {0x2000 | 0x4000, 0, 0, 0},       // shared and free bits belong to neither
    };
    for (const Case &c : cases) {
        std::uint32_t size = 4096, state = 0xDEAD, access = 0xDEAD;
        // The base address can be null because the scripted query ignores it. Both outputs start
        // as 0xDEAD, so a mask that was not stored would show up.
        std::uint32_t rc = vrx::sys::query_mem(nullptr, &size, &state, &access,
                                               [&](void *, std::uint32_t *, std::uint32_t *flags) {
                                                   *flags = c.flags;
                                                   return c.system_rc;
                                               });
        EXPECT_EQ(rc, c.system_rc);
        EXPECT_EQ(state, c.state) << std::hex << c.flags;
        EXPECT_EQ(access, c.access) << std::hex << c.flags;
    }
}

// ---------------------------------------------------------------- child process blocks

TEST(SysCreateProcess, BlockEnds) {
    const char empty[] = "";
    // An empty environment is a lone zero, and that same byte is its end.
    EXPECT_EQ(vrx::sys::environment_end(empty), empty);
    // The literal adds a zero of its own after the written one. Bytes 0 to 3 are the string with
    // its terminator, so the zero that closes the block is at offset 4.
    const char one[] = "A=1\0";
    EXPECT_EQ(vrx::sys::environment_end(one) - one, 4);
    const char two[] = "A=1\0BB=22\0";
    EXPECT_EQ(vrx::sys::environment_end(two) - two, 10);
    // An argument block is the program name, the argument text and a closing zero. The length
    // counts all of them, so unlike environment_end it gives the position one past the last byte.
    EXPECT_EQ(vrx::sys::argument_block_length("prog\0arg text\0"), 5u + 9u + 1u);
    // An empty argument text still takes its own zero: 5 for the name, 1 for the text and 1 to
    // close the block.
    EXPECT_EQ(vrx::sys::argument_block_length("prog\0\0"), 7u);
}

// Runs create_process with blocks placed in an arena, remembering what the
// system was given and every allocation.
struct CreateProcessFixture : ::testing::Test {
    Arena arena;
    // Allocations not freed yet. After each run it has to be empty, whether the start succeeded,
    // failed or was never reached.
    std::set<void *> live;
    int allocations = 0;
    int fail_allocation = 0;  // 1-based; 0 never
    int exec_calls = 0;
    const char *exec_args = nullptr;
    const char *exec_env = nullptr;
    // The contents as the system saw them. They are kept here because any copies are already freed
    // when run returns, so exec_args and exec_env may then only be compared as addresses.
    std::string exec_args_bytes, exec_env_bytes;
    std::uint32_t exec_rc = 0;
    vrx::ResultCodes results{};

    // Places `bytes` so that its last byte is `last_offset` bytes before a
    // unit boundary (0: the last byte is the boundary's preceding byte).
    const char *place(const std::string &bytes, int unit, std::size_t before_boundary) {
        // With the 14 bytes of kArgs, unit 1 and 0 before the boundary, the block starts 14 bytes
        // below the boundary and its final zero is the last byte of the unit. With 1 everything
        // moves down by one byte.
        char *at = arena.boundary(unit) - before_boundary - bytes.size();
        std::memcpy(at, bytes.data(), bytes.size());
        return at;
    }

    // The two lengths tell the scripted start how many bytes to save. Blocks contain embedded
    // zeros, so their size cannot be taken from strlen, and with the default 0 nothing is saved.
    std::uint32_t run(const char *args, const char *env, std::size_t args_len = 0, std::size_t env_len = 0) {
        return vrx::sys::create_process(
            PLAT_EXEC_SYNC, args, env, &results, "prog.exe",
            [&](std::uint32_t flag, const char *a, const char *e, vrx::ResultCodes *r, const char *program) {
                ++exec_calls;
                EXPECT_EQ(flag, 0u);
                EXPECT_EQ(r, &results);
                EXPECT_STREQ(program, "prog.exe");
                exec_args = a;
                exec_env = e;
                if (a != nullptr) exec_args_bytes.assign(a, args_len);
                if (e != nullptr) exec_env_bytes.assign(e, env_len);
                return exec_rc;
            },
            [&](std::size_t size) -> void * {
                // The counter is raised before the comparison, so the first request is number 1
                // and a fail_allocation of 0 matches none.
                if (++allocations == fail_allocation) return nullptr;
                // malloc does not promise 64 KB alignment, yet the tests expect aligned copies.
                // The address handed to the system may therefore lie inside the allocation instead
                // of at its start.
                void *p = std::malloc(size);
                live.insert(p);
                return p;
            },
            [&](void *p) {
                // The address to free must be the one the allocator returned, not the aligned
                // address within it. A second free of the same block fails here too.
                EXPECT_EQ(live.erase(p), 1u) << "freed something not allocated";
                std::free(p);
            });
    }

    static bool unit_aligned(const void *p) { return (reinterpret_cast<std::uintptr_t>(p) & (kUnit64K - 1)) == 0; }
};

// The length is given explicitly because a string built from the bare literal would end at the
// first zero. It covers 5 bytes for the name, 8 for the text and the literal's own zero.
const std::string kArgs("prog\0one two\0", 14);  // with the final zero: 14 bytes
const std::string kEnv("A=1\0PATH=x\0", 12);      // ends at its second zero

TEST_F(CreateProcessFixture, ArgumentBlockEndingAtABoundaryIsCopied) {
    // The byte after the final zero is the first byte of the next unit.
    const char *args = place(kArgs, 1, 0);
    EXPECT_EQ(run(args, nullptr, kArgs.size()), 0u);
    // A different, aligned address with equal bytes shows that the block was copied in full. The
    // null environment needs no copy, which leaves a single allocation.
    EXPECT_NE(exec_args, args);
    EXPECT_TRUE(unit_aligned(exec_args));
    EXPECT_EQ(exec_args_bytes, kArgs);
    EXPECT_EQ(allocations, 1);
    EXPECT_TRUE(live.empty());
}

TEST_F(CreateProcessFixture, BlocksWithinOneUnitAreUsedInPlace) {
    // For arguments the byte after the final zero counts, for the environment the final zero
    // itself does. Hence the arguments need one spare byte before the boundary and the environment
    // none.
    const char *args = place(kArgs, 1, 1);  // the byte after the block is still in the unit
    const char *env = place(kEnv, 2, 0);    // the environment's own end is the unit's last byte
    EXPECT_EQ(run(args, env, kArgs.size(), kEnv.size()), 0u);
    EXPECT_EQ(exec_args, args);
    EXPECT_EQ(exec_env, env);
    EXPECT_EQ(allocations, 0);

    // The smallest environment, one zero in the unit's last byte, is not taken for a crossing
    // either.
    const char *empty = place(std::string(1, '\0'), 3, 0);
    EXPECT_EQ(run(nullptr, empty), 0u);
    EXPECT_EQ(exec_env, empty);
    EXPECT_EQ(allocations, 0);
}

TEST_F(CreateProcessFixture, EnvironmentCrossingABoundaryIsCopiedWhole) {
    const char *env = place(kEnv, 2, 0) + 1;  // shift one byte: its end now starts the next unit
    // The old and new positions overlap in 11 of the 12 bytes, so memmove is needed. Afterwards
    // the final zero is the first byte of unit 2 and the rest lies in unit 1.
    std::memmove(const_cast<char *>(env), env - 1, kEnv.size());
    const char *args = place(kArgs, 1, 0);
    exec_rc = 193;
    EXPECT_EQ(run(args, env, kArgs.size(), kEnv.size()), 193u);  // the system's code comes back
    EXPECT_TRUE(unit_aligned(exec_env));
    EXPECT_EQ(exec_env_bytes, kEnv);
    EXPECT_TRUE(unit_aligned(exec_args));
    EXPECT_EQ(allocations, 2);
    EXPECT_TRUE(live.empty());  // both copies freed after a failed start too
}

TEST_F(CreateProcessFixture, AllocationFailureFreesTheOtherCopyAndReturns8) {
    const char *env = place(kEnv, 2, 0) + 1;
    std::memmove(const_cast<char *>(env), env - 1, kEnv.size());
    const char *args = place(kArgs, 1, 0);
    // Both blocks need a copy here. Failing the first request and then the second covers a refusal
    // with nothing allocated before it and one where an earlier copy has to be released.
    for (int failing : {1, 2}) {
        // The count restarts so that the failing number is relative to this run. exec_calls is
        // left alone, since it must stay 0 over both passes.
        allocations = 0;
        fail_allocation = failing;
        EXPECT_EQ(run(args, env, kArgs.size(), kEnv.size()), 8u) << failing;
        EXPECT_EQ(exec_calls, 0) << failing;
        EXPECT_TRUE(live.empty()) << failing;
    }
}

// ---------------------------------------------------------------- console output

struct TtyFixture : ::testing::Test {
    Arena arena;
    // Holds the address passed to the screen, not a copy of the text, so tests can check where
    // each piece starts.
    struct Piece { const char *text; std::uint32_t length; };
    std::vector<Piece> pieces;
    int fail_at = 0;  // 1-based piece that the screen refuses

    std::uint32_t run(const char *text, std::uint32_t length) {
        return vrx::sys::vio_write_tty(text, length, [&](const char *t, std::uint32_t n) -> std::uint32_t {
            // The piece is recorded before the answer is chosen, so a refused piece is in the list
            // too, and the new size of the list is its 1-based number.
            pieces.push_back({t, n});
            // A full unit is 0x10000 characters, one more than this limit, so splitting at
            // boundaries alone is not enough.
            EXPECT_LE(n, 0xFFFFu);
            return static_cast<int>(pieces.size()) == fail_at ? 6u : 0u;
        });
    }
};

TEST_F(TtyFixture, SplitsAtEachUnitBoundary) {
    char *b = arena.boundary(1);
    // The text has 10 characters below the boundary and 20 from it on, and the pieces must be
    // split exactly there.
    EXPECT_EQ(run(b - 10, 30), 0u);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, b - 10);
    EXPECT_EQ(pieces[0].length, 10u);
    EXPECT_EQ(pieces[1].text, b);
    EXPECT_EQ(pieces[1].length, 20u);
}

TEST_F(TtyFixture, TextWithinOneUnitIsOneWrite) {
    char *b = arena.boundary(1);
    // The end of the text coincides with the boundary, which must not produce an extra piece of
    // length 0. Text of length 0 causes no write at all.
    EXPECT_EQ(run(b - 30, 30), 0u);  // ends on the unit's last byte
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].length, 30u);
    pieces.clear();
    EXPECT_EQ(run(b, 0), 0u);
    EXPECT_TRUE(pieces.empty());
}

TEST_F(TtyFixture, WholeUnitGoesOutInPiecesTheScreenTakes) {
    char *b = arena.boundary(1);
    // The first unit needs at least two pieces because of the 0xFFFF limit, and the last 5
    // characters lie in the next unit. How the unit is divided is left open; only the pieces'
    // properties are checked.
    EXPECT_EQ(run(b, kUnit64K + 5), 0u);
    std::uint32_t total = 0;
    const char *next = b;
    for (const Piece &p : pieces) {
        // Each piece must start where the previous one ended, so together with the total below no
        // character is skipped or sent twice.
        EXPECT_EQ(p.text, next);
        next += p.length;
        total += p.length;
        // The address bits above the low 16 number the unit. Comparing them for the first and last
        // character shows that the piece stays within one unit.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p.text) >> 16,
                  (reinterpret_cast<std::uintptr_t>(p.text) + p.length - 1) >> 16);
    }
    EXPECT_EQ(total, kUnit64K + 5);
}

TEST_F(TtyFixture, StopsAtTheFirstRefusal) {
    fail_at = 1;
    EXPECT_EQ(run(arena.boundary(1) - 10, 30), 6u);
    // The text would need two pieces, but after the refusal of the first one its code 6 is
    // returned and the second is not sent.
    EXPECT_EQ(pieces.size(), 1u);
}

TEST_F(TtyFixture, NullTextGoesToTheSystemAsNull) {
    // A null text with a length is still passed on once, so the system decides what to answer.
    EXPECT_EQ(run(nullptr, 5), 0u);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].text, nullptr);
}

// ---------------------------------------------------------------- records

TEST(SysPathInfo, PacksDateLowAndTimeHigh) {
    plat_filestatus3 status{};
    // All six date and time values differ, so a swapped half or a mixed-up pair changes a result.
    // Creation becomes 0x5678 << 16 | 0x1234.
    status.date_creation = 0x1234;
    status.time_creation = 0x5678;
    status.date_last_access = 0x9ABC;
    status.time_last_access = 0xDEF0;
    status.date_last_write = 0x0F1E;
    status.time_last_write = 0x2D3C;
    status.file_size = 123456;
    status.file_alloc = 131072;
    status.attributes = 0x21;
    vrx::SysPathInfo info;
    std::memset(&info, 0xAA, sizeof info);
    vrx::sys::fill_path_info(status, &info);
    EXPECT_EQ(info.creation, 0x56781234u);
    EXPECT_EQ(info.last_access, 0xDEF09ABCu);
    EXPECT_EQ(info.last_write, 0x2D3C0F1Eu);
    EXPECT_EQ(info.size, 123456u);
    // The status set up above gives no link count, and the record was filled with 0xAA, so the 1
    // has to come from fill_path_info itself.
    EXPECT_EQ(info.links, 1u);
    EXPECT_EQ(info.attributes, 0x21u);
}

// A directory with the scripted entries, answering as the system does.
struct FindFixture : ::testing::Test {
    std::vector<std::string> names;
    // Index of the entry to deliver next. It is shared by first and following, so a search
    // continues where the previous call stopped.
    std::size_t next = 0;

    void fill(void *buffer, std::uint32_t size, std::uint32_t *count) {
        EXPECT_EQ(size, 286u);
        EXPECT_EQ(*count, 1u);
        auto *entry = static_cast<plat_findbuf3 *>(buffer);
        // The filler makes sure that zeros after the name in the caller's record were put there by
        // the code under test, not carried over from this buffer.
        std::memset(entry, 'X', sizeof *entry);  // the system leaves garbage after the name
        const std::string &n = names[next++];
        std::memcpy(entry->name, n.c_str(), n.size() + 1);
        // A 256-character name wraps to 0 in this byte, so the field alone cannot give the length
        // of the longest name; the terminating zero copied above can.
        entry->name_length = static_cast<std::uint8_t>(n.size());
        // next has already been advanced, so the first entry gets 0x21 and the second 0x22, which
        // shows which entry a record came from.
        entry->attributes = 0x20 + static_cast<std::uint32_t>(next);
        *count = 1;
    }

    std::uint32_t first(std::uint32_t *search, vrx::SysFindData *found) {
        return vrx::sys::find_first(search, "*.txt", found,
                                    [&](const char *spec, std::uint32_t *hdir, std::uint32_t attributes, void *buffer,
                                        std::uint32_t size, std::uint32_t *count, std::uint32_t level) -> std::uint32_t {
                                        EXPECT_STREQ(spec, "*.txt");
                                        // The tests start with search at 0, so the value that asks
                                        // for a new search handle is supplied by find_first, not
                                        // by its caller.
                                        EXPECT_EQ(*hdir, 0xFFFFFFFFu);
                                        EXPECT_EQ(attributes, 0u);
                                        EXPECT_EQ(level, 1u);
                                        // 18 is returned before the buffer is filled, so there is
                                        // nothing to copy and the caller's record has to stay as
                                        // it was.
                                        if (names.empty()) return 18;
                                        *hdir = 9;
                                        fill(buffer, size, count);
                                        return 0;
                                    });
    }

    std::uint32_t following(std::uint32_t search, vrx::SysFindData *found) {
        return vrx::sys::find_next(search, found,
                                   [&](std::uint32_t hdir, void *buffer, std::uint32_t size, std::uint32_t *count) -> std::uint32_t {
                                       EXPECT_EQ(hdir, 9u);
                                       if (next == names.size()) return 18;
                                       fill(buffer, size, count);
                                       return 0;
                                   });
    }

    static void expect_name(const vrx::SysFindData &found, const std::string &name) {
        EXPECT_EQ(std::string(found.name), name);
        // Checks the terminator and everything after it up to the end of the field. The assertion
        // leaves this helper at the first wrong byte.
        for (std::size_t i = name.size(); i < sizeof found.name; ++i)
            ASSERT_EQ(found.name[i], '\0') << "byte " << i << " of " << name.size() << "-character name";
    }
};

TEST_F(FindFixture, EntriesFillTheRecordZeroPaddedToTheFieldEnd) {
    // The longest name stands between two short ones, so the third entry has to overwrite what the
    // second left in the record.
    names = {"a.txt", std::string(256, 'n'), "b.txt"};
    vrx::SysFindData found;
    std::memset(&found, 0x55, sizeof found);
    std::uint32_t search = 0;
    ASSERT_EQ(first(&search, &found), 0u);
    EXPECT_EQ(search, 9u);
    EXPECT_EQ(found.attributes, 0x21u);
    expect_name(found, "a.txt");

    std::memset(&found, 0x55, sizeof found);
    ASSERT_EQ(following(search, &found), 0u);
    EXPECT_EQ(found.attributes, 0x22u);
    expect_name(found, std::string(256, 'n'));

    // The record is deliberately not refilled before this call: it still holds 256 letters, and
    // only zero padding can remove those behind "b.txt".
    ASSERT_EQ(following(search, &found), 0u);
    expect_name(found, "b.txt");  // the longer name before it leaves nothing behind

    std::memset(&found, 0x55, sizeof found);
    EXPECT_EQ(following(search, &found), 18u);
    EXPECT_EQ(found.attributes, 0x55555555u);  // untouched when nothing was found
}

TEST_F(FindFixture, NoMatchLeavesTheRecordAlone) {
    vrx::SysFindData found;
    std::memset(&found, 0x55, sizeof found);
    std::uint32_t search = 0;
    EXPECT_EQ(first(&search, &found), 18u);
    EXPECT_EQ(found.attributes, 0x55555555u);
}

TEST(SysKbdStringIn, LengthIsCappedAt255AndTheLineEndedWithAZero) {
    struct Case { std::uint32_t allowed; std::uint16_t size_given; };
    // A request for 300 is cut to 255, 255 passes unchanged, and smaller lengths are handed on as
    // they are.
    const Case cases[] = {{300, 255}, {255, 255}, {10, 10}};
    for (const Case &c : cases) {
        char buffer[300];
        std::memset(buffer, '#', sizeof buffer);
        std::uint32_t length = c.allowed;
        std::uint32_t rc = vrx::sys::kbd_string_in(buffer, &length, [&](char *area, plat_stringinbuf *lengths) {
            EXPECT_EQ(lengths->size, c.size_given);
            std::memcpy(area, "hello\r", 6);
            // The count leaves out the carriage return stored at index 5, so the terminating zero
            // has to replace it. The buffer is full of '#', so the string comparison fails without
            // that zero.
            lengths->length_in = 5;
            return 0u;
        });
        EXPECT_EQ(rc, 0u);
        EXPECT_EQ(length, 5u);
        EXPECT_STREQ(buffer, "hello");
    }
    char buffer[4] = {'#', '#', '#', '#'};
    std::uint32_t length = 4;
    // On failure the code is returned while the length and the buffer stay unchanged, so not even
    // a terminator is stored.
    EXPECT_EQ(vrx::sys::kbd_string_in(buffer, &length, [](char *, plat_stringinbuf *) { return 95u; }), 95u);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(buffer[0], '#');
}

TEST(SysGetDateTime, CopiesTheSystemRecordAndAddsMilliseconds) {
    vrx::SysDateTime now;
    std::memset(&now, 0xAA, sizeof now);
    // The function returns the address of the record it filled, which lets a caller use the result
    // directly in an expression.
    vrx::SysDateTime *result = vrx::sys::get_date_time(&now, [](plat_datetime *dt) {
        *dt = plat_datetime{23, 59, 58, 99, 31, 12, 2024, -60, 2};
        return 0u;
    });
    EXPECT_EQ(result, &now);
    EXPECT_EQ(now.hours, 23);
    EXPECT_EQ(now.minutes, 59);
    EXPECT_EQ(now.seconds, 58);
    EXPECT_EQ(now.hundredths, 99);
    EXPECT_EQ(now.day, 31);
    EXPECT_EQ(now.month, 12);
    EXPECT_EQ(now.year, 2024);
    EXPECT_EQ(now.timezone, -60);
    EXPECT_EQ(now.weekday, 2);
    // Milliseconds are derived from the hundredths, 99 * 10 = 990, so the last digit is zero.
    EXPECT_EQ(now.milliseconds, 990);
}

}  // namespace
