// Memory objects: reservation granularity, commit and decommit, the states
// DosQueryMem reports, tiled placement.
#include <string.h>

#include "platform_test_util.h"

namespace {

// Checks the Dos memory calls by allocating objects, changing page states through DosSetMem and
// reading them back with DosQueryMem, whose size argument is both the limit going in and the run
// length coming out. The first test is one long sequence on a single object, so its steps depend
// on the page states left by earlier ones and can't be reordered freely.
static_assert(PLAT_PAG_COMMIT == 0x10 && PLAT_PAG_DECOMMIT == 0x20 && PLAT_OBJ_TILE == 0x40);
static_assert(PLAT_PAG_DEFAULT == 0x400 && PLAT_PAG_SHARED == 0x2000 && PLAT_PAG_FREE == 0x4000 &&
              PLAT_PAG_BASE == 0x10000);

constexpr uint32_t kRW = PLAT_PAG_READ | PLAT_PAG_WRITE;

TEST(Memory, ReservedObjectCommittedPageByPage) {
    void *base = nullptr;
    // 5 * 4096 + 1 is one byte past five pages, so the object takes six. Without PLAT_PAG_COMMIT
    // they are only reserved, and none may be touched before DosSetMem commits it.
    ASSERT_EQ(DosAllocMem(&base, 5 * 4096 + 1, kRW), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 65536, 0u);
    uint32_t size = 0xFFFFFFFFu, flags = 0;
    ASSERT_EQ(DosQueryMem(base, &size, &flags), 0u);
    EXPECT_EQ(size, 6u * 4096);  // the whole object, in pages
    EXPECT_EQ(flags, uint32_t(PLAT_PAG_BASE | PLAT_PAG_DEFAULT | kRW));

    char *p = static_cast<char *>(base);
    ASSERT_EQ(DosSetMem(p + 4096, 4096 * 2, PLAT_PAG_COMMIT | kRW), 0u);
    EXPECT_EQ(p[4096], 0);
    memset(p + 4096, 0x5A, 8192);
    // The previous query stored its answer here, so the limit must be raised again.
    size = 0xFFFFFFFFu;
    ASSERT_EQ(DosQueryMem(p + 4096 + 100, &size, &flags), 0u);
    // The address lies 100 bytes into page 1, yet the run counts from that page's start: 8192, not
    // 8092.
    EXPECT_EQ(size, 2u * 4096);
    EXPECT_EQ(flags, uint32_t(PLAT_PAG_COMMIT | kRW));
    // The size asked limits the run.
    size = 100;
    ASSERT_EQ(DosQueryMem(p + 4096, &size, &flags), 0u);
    EXPECT_EQ(size, 4096u);
    size = 0xFFFFFFFFu;
    ASSERT_EQ(DosQueryMem(p + 3 * 4096, &size, &flags), 0u);
    // Pages 3, 4 and 5 were never committed, so the run goes on to the object's end.
    EXPECT_EQ(size, 3u * 4096);
    EXPECT_EQ(flags & (PLAT_PAG_COMMIT | PLAT_PAG_DEFAULT | PLAT_PAG_BASE), uint32_t(PLAT_PAG_DEFAULT));

    // Decommitted pages read as zeros once committed again.
    ASSERT_EQ(DosSetMem(p + 4096, 4096, PLAT_PAG_DECOMMIT), 0u);
    ASSERT_EQ(DosQueryMem(p + 4096, &size, &flags), 0u);
    EXPECT_EQ(flags & PLAT_PAG_COMMIT, 0u);
    ASSERT_EQ(DosSetMem(p + 4096, 4096, PLAT_PAG_COMMIT | kRW), 0u);
    EXPECT_EQ(p[4096], 0);
    EXPECT_EQ(p[8192], 0x5A);  // the neighbour kept its contents
    // Read-only access on committed pages.
    ASSERT_EQ(DosSetMem(p + 8192, 4096, PLAT_PAG_READ), 0u);
    size = 4096;
    ASSERT_EQ(DosQueryMem(p + 8192, &size, &flags), 0u);
    EXPECT_EQ(flags, uint32_t(PLAT_PAG_COMMIT | PLAT_PAG_READ));
    // Access changes on pages that are not committed are refused.
    EXPECT_EQ(DosSetMem(p + 4 * 4096, 4096, PLAT_PAG_READ), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    // Page 5 is the last one, so 8192 bytes from it would run past the object.
    EXPECT_EQ(DosSetMem(p + 5 * 4096, 8192, PLAT_PAG_COMMIT | kRW), uint32_t(PLAT_ERROR_INVALID_ADDRESS));
    EXPECT_EQ(DosSetMem(p, 4096, PLAT_PAG_COMMIT | PLAT_PAG_DECOMMIT | kRW), uint32_t(PLAT_ERROR_INVALID_PARAMETER));

    EXPECT_EQ(DosFreeMem(p + 4096), uint32_t(PLAT_ERROR_INVALID_ADDRESS));
    EXPECT_EQ(DosFreeMem(base), 0u);
    EXPECT_EQ(DosFreeMem(base), uint32_t(PLAT_ERROR_INVALID_ADDRESS));
    size = 4096;
    ASSERT_EQ(DosQueryMem(base, &size, &flags), 0u);
    EXPECT_EQ(flags, uint32_t(PLAT_PAG_FREE));
}

TEST(Memory, CommittedAtAllocationAndZeroFilled) {
    void *base = nullptr;
    ASSERT_EQ(DosAllocMem(&base, 70000, kRW | PLAT_PAG_COMMIT), 0u);
    const unsigned char *p = static_cast<const unsigned char *>(base);
    // The step is smaller than a page, so every page is sampled; the last sample, 69790, lies in
    // the final page, which starts at 69632.
    for (uint32_t i = 0; i < 70000; i += 997) ASSERT_EQ(p[i], 0) << i;
    uint32_t size = 0xFFFFFFFFu, flags;
    ASSERT_EQ(DosQueryMem(base, &size, &flags), 0u);
    // 70000 is 17 * 4096 + 368, hence 18 pages.
    EXPECT_EQ(size, 18u * 4096);
    EXPECT_EQ(flags, uint32_t(PLAT_PAG_BASE | PLAT_PAG_COMMIT | kRW));
    // Two objects never share a 64 KB unit.
    void *other = nullptr;
    ASSERT_EQ(DosAllocMem(&other, 1, kRW), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(other) % 65536, 0u);
    EXPECT_EQ(DosFreeMem(other), 0u);
    EXPECT_EQ(DosFreeMem(base), 0u);
}

TEST(Memory, BadArguments) {
    void *base;
    EXPECT_EQ(DosAllocMem(&base, 0, kRW), uint32_t(PLAT_ERROR_INVALID_PARAMETER));
    // Commit without any access flag is refused.
    EXPECT_EQ(DosAllocMem(&base, 4096, PLAT_PAG_COMMIT), uint32_t(PLAT_ERROR_INVALID_PARAMETER));
    int local;
    // A stack variable belongs to no allocated object.
    EXPECT_EQ(DosSetMem(&local, 4, PLAT_PAG_COMMIT | kRW), uint32_t(PLAT_ERROR_INVALID_ADDRESS));
}

TEST(Memory, TiledObjectsBelow512MB) {
    void *base = nullptr;
    ASSERT_EQ(DosAllocMem(&base, 65536, kRW | PLAT_PAG_COMMIT | PLAT_OBJ_TILE), 0u);
    EXPECT_LT(reinterpret_cast<uintptr_t>(base), 0x20000000u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 65536, 0u);
    // Writing the last byte shows that the object is usable to its end.
    static_cast<char *>(base)[65535] = 1;
    EXPECT_EQ(DosFreeMem(base), 0u);
}

}  // namespace
