// Modules over the dynamic loader; code pages and lead-byte ranges.
#include <string.h>

#include <string>

#include "platform_test_util.h"

namespace {

// The tests below compare results with the named constants, so a wrong number in the header would
// go unseen; the expected numbers are pinned here at compile time.
static_assert(PLAT_ERROR_MOD_NOT_FOUND == 126 && PLAT_ERROR_PROC_NOT_FOUND == 127);
static_assert(sizeof(plat_countrycode) == 8);

TEST(Modules, LoadFindAndFree) {
    plat_hmod h = 0;
    char fail[64] = "unchanged";
    ASSERT_EQ(DosLoadModule(fail, sizeof fail, "c.so.6", &h), uint32_t(PLAT_ERROR_MOD_NOT_FOUND));
    // The buffer receives the name that could not be loaded. The text put there beforehand proves
    // that the call wrote it.
    EXPECT_STREQ(fail, "c.so.6");
    ASSERT_EQ(DosLoadModule(fail, sizeof fail, "libc.so.6", &h), 0u);
    void *p = nullptr;
    ASSERT_EQ(DosQueryProcAddr(h, 0, "strlen", &p), 0u);
    EXPECT_EQ(reinterpret_cast<size_t (*)(const char *)>(p)("four"), 4u);
    EXPECT_EQ(DosQueryProcAddr(h, 0, "no_such_procedure_here", &p), uint32_t(PLAT_ERROR_PROC_NOT_FOUND));
    // A null name with a nonzero number asks for a procedure by ordinal, which is refused even
    // though the handle is good.
    EXPECT_EQ(DosQueryProcAddr(h, 5, nullptr, &p), uint32_t(PLAT_ERROR_INVALID_ORDINAL));
    EXPECT_EQ(DosFreeModule(h), 0u);
    // h keeps its number after the free, so this line and the next present a stale handle, which
    // both calls must reject.
    EXPECT_EQ(DosFreeModule(h), uint32_t(PLAT_ERROR_INVALID_HANDLE));
    EXPECT_EQ(DosQueryProcAddr(h, 0, "strlen", &p), uint32_t(PLAT_ERROR_INVALID_HANDLE));
    // A bare name is also tried as lib<name>.so, in lower case too.
    ASSERT_EQ(DosLoadModule(fail, sizeof fail, "VRXPLAT", &h), 0u);
    ASSERT_EQ(DosQueryProcAddr(h, 0, "DosQueryCp", &p), 0u);
    // Equal addresses show that the load gave the copy of the library this program already uses,
    // not a second one with its own state.
    EXPECT_EQ(p, reinterpret_cast<void *>(&DosQueryCp));
    EXPECT_EQ(DosFreeModule(h), 0u);
    // By path through the drive table.
    std::string path = plat_test::sys_name(VRX_TEST_BINARY_DIR "/lib/libvrxplat.so");
    ASSERT_EQ(DosLoadModule(fail, sizeof fail, path.c_str(), &h), 0u);
    EXPECT_EQ(DosFreeModule(h), 0u);
    EXPECT_EQ(DosLoadModule(fail, sizeof fail, "C:\\no\\such\\module.dll", &h), uint32_t(PLAT_ERROR_MOD_NOT_FOUND));
}

TEST(Modules, ModuleFromAddress) {
    plat_hmod h = 0;
    // The 9 is a filler: reading 0 later proves that the call stored an object number.
    uint32_t object = 9, offset = 0;
    char name[512];
    ASSERT_EQ(DosQueryModFromEIP(&h, &object, sizeof name, name, &offset, reinterpret_cast<uintptr_t>(&DosQueryCp)),
              0u);
    EXPECT_NE(strstr(name, "libvrxplat.so"), nullptr) << name;
    EXPECT_EQ(object, 0u);
    EXPECT_GT(offset, 0u);
    // The program itself is named by its executable.
    ASSERT_EQ(DosQueryModFromEIP(&h, &object, sizeof name, name, &offset,
                                 reinterpret_cast<uintptr_t>(&plat_test::sys_name)),
              0u);
    char exe[512];
    // readlink adds no terminating zero, hence the byte kept free. On failure n is -1 and the name
    // becomes empty, so the comparison fails cleanly.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = 0;
    EXPECT_STREQ(name, exe);
    EXPECT_EQ(DosQueryModFromEIP(&h, &object, 3, name, &offset, reinterpret_cast<uintptr_t>(&DosQueryCp)),
              uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
}

TEST(CodePage, DefaultIs850) {
    if (getenv("VRXPLAT_CODEPAGE") != nullptr) GTEST_SKIP() << "code page set outside";
    uint32_t cps[4] = {}, out = 0;
    ASSERT_EQ(DosQueryCp(sizeof cps, cps, &out), 0u);
    // The size comes back in bytes, not entries: two code pages of four bytes each, though the
    // array has room for four.
    EXPECT_EQ(out, 8u);
    EXPECT_EQ(cps[0], 850u);
    EXPECT_EQ(cps[1], 437u);
    // Room for one: the current one and 473; none: 111.
    cps[0] = 0;
    ASSERT_EQ(DosQueryCp(4, cps, &out), uint32_t(PLAT_ERROR_CPLIST_TOO_SMALL));
    EXPECT_EQ(out, 4u);
    EXPECT_EQ(cps[0], 850u);
    EXPECT_EQ(DosQueryCp(3, cps, &out), uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
    // Single-byte: only the ending pair.
    char buf[16];
    // With a nonzero fill, the two zeros checked below can only come from the call.
    memset(buf, 0x55, sizeof buf);
    plat_countrycode cc = {0, 0};
    ASSERT_EQ(DosQueryDBCSEnv(sizeof buf, &cc, buf), 0u);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 0);
    EXPECT_EQ(DosQueryDBCSEnv(1, &cc, buf), uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
}

// Page 0 asks for the process's current code page. A failed call yields "error", which no expected
// list equals.
std::string ranges(uint32_t cp) {
    unsigned char buf[16];
    plat_countrycode cc = {0, cp};
    if (DosQueryDBCSEnv(sizeof buf, &cc, reinterpret_cast<char *>(buf)) != 0) return "error";
    std::string s;
    char part[16];
    // Pairs run up to a 00-00 pair. For 932 the bytes 81 9F E0 FC 00 00 give "81-9F;E0-FC;". The
    // bytes are unsigned so that 0x81 prints as 81, without sign extension.
    for (int i = 0; buf[i] || buf[i + 1]; i += 2) {
        snprintf(part, sizeof part, "%02X-%02X;", buf[i], buf[i + 1]);
        s += part;
    }
    return s;
}

TEST(CodePage, LeadByteRangesOfGivenPages) {
    EXPECT_EQ(ranges(932), "81-9F;E0-FC;");
    EXPECT_EQ(ranges(943), "81-9F;E0-FC;");
    EXPECT_EQ(ranges(936), "81-FE;");
    EXPECT_EQ(ranges(949), "81-FE;");
    EXPECT_EQ(ranges(950), "81-FE;");
    EXPECT_EQ(ranges(437), "");
    EXPECT_EQ(ranges(866), "");
    unsigned char buf[5];
    plat_countrycode cc = {0, 932};
    // Page 932 needs six bytes, two ranges and the ending pair, so five are one too few.
    EXPECT_EQ(DosQueryDBCSEnv(5, &cc, reinterpret_cast<char *>(buf)), uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
}

TEST(CodePageChild, DISABLED_Setting932) {
    PLAT_CHILD_ONLY();
    uint32_t cps[2], out;
    ASSERT_EQ(DosQueryCp(sizeof cps, cps, &out), 0u);
    EXPECT_EQ(cps[0], 932u);
    EXPECT_EQ(ranges(0), "81-9F;E0-FC;");
}

TEST(CodePage, SettingFromEnvironment) {
    // A skipped child counts as a failure here, since run_self looks for one passed test in the
    // output.
    EXPECT_TRUE(plat_test::run_self("CodePageChild.DISABLED_Setting932", "VRXPLAT_CODEPAGE=932"));
}

}  // namespace
