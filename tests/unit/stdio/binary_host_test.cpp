// Binary streams against the host C library: the same random sequence of
// reads, writes, pushbacks and seeks on the same generated file, with every
// result, position and the final bytes compared.
//
// Documented differences, kept out of the sequences: a seek beyond the end
// of a read-only stream stays at the end here (the host goes beyond); a
// read directly after a write (or the reverse) fails here, so every switch
// between reading and writing goes through a seek, as ISO C asks; a
// failed seek (before the start, after a pushback at the start) sets the
// error bit here, so pushbacks follow reads only.  The same sequences run
// on a memory file against the host's disk file; a memory stream has no
// buffer to set.
#include <cstdio>
#include <random>

#include "stdio_test_support.h"

namespace {

class BinaryAgainstHost : public vrx_test::TargetStreamTest {};
VRX_ON_DISK_AND_IN_MEMORY(BinaryAgainstHost);

std::string random_bytes(std::mt19937 &rng, std::size_t n) {
    std::string s(n, '\0');
    for (char &c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

TEST_P(BinaryAgainstHost, RandomSequences) {
    std::mt19937 rng(20261231);
    for (int round = 0; round < 40; ++round) {
        std::size_t size = rng() % 30000;
        std::string content = random_bytes(rng, size);
        seed("mine", content);
        dir_.write("host", content);
        vrx::FILE *mine = open_target("mine", "r+b");
        std::FILE *host = std::fopen(path("host").c_str(), "r+b");
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(host, nullptr);
        std::size_t bufsize = (round % 4) * 3000;  // 0: as opened
        if (bufsize != 0 && !memory()) {
            ASSERT_EQ(vrx::setvbuf(mine, nullptr, 1, bufsize), 0);
            ASSERT_EQ(std::setvbuf(host, nullptr, _IOFBF, bufsize), 0);
        }
        bool writing = false;
        bool pushed = false;
        bool just_read = false;  // the last step read at least one byte
        for (int step = 0; step < 300; ++step) {
            std::string label = "round " + std::to_string(round) + " step " + std::to_string(step);
            unsigned op = rng() % 7;
            if ((op == 2 || op == 3) == !writing && op < 4 && step != 0) {
                // Switching direction: a seek to the current place first.
                ASSERT_EQ(vrx::fseek(mine, 0, 1), std::fseek(host, 0, SEEK_CUR)) << label;
                pushed = false;
            }
            switch (op) {
            case 0: {  // fgetc
                writing = false;
                int c = vrx::fgetc(mine);
                ASSERT_EQ(c, std::fgetc(host)) << label;
                just_read = c != -1;
                break;
            }
            case 1: {  // fread
                writing = false;
                std::size_t n = rng() % 10000;
                std::string a(n, '\0'), b(n, '\0');
                std::size_t ga = vrx::fread(a.data(), 1, n, mine);
                std::size_t gb = std::fread(b.data(), 1, n, host);
                ASSERT_EQ(ga, gb) << label;
                ASSERT_EQ(a, b) << label;
                just_read = ga != 0;
                break;
            }
            case 2: {  // fputc
                writing = true;
                int c = static_cast<int>(rng() & 0xFF);
                ASSERT_EQ(vrx::fputc(c, mine), std::fputc(c, host)) << label;
                break;
            }
            case 3: {  // fwrite
                writing = true;
                std::string data = random_bytes(rng, rng() % 9000);
                ASSERT_EQ(vrx::fwrite(data.data(), 1, data.size(), mine),
                          std::fwrite(data.data(), 1, data.size(), host))
                    << label;
                break;
            }
            case 4: {  // fseek within the file
                long end = vrx::fseek(mine, 0, 2) == 0 ? vrx::ftell(mine) : -1;
                ASSERT_EQ(std::fseek(host, 0, SEEK_END), 0);
                ASSERT_EQ(end, std::ftell(host)) << label;
                long to = end > 0 ? static_cast<long>(rng() % static_cast<unsigned long>(end + 1)) : 0;
                int origin = static_cast<int>(rng() % 3);
                long offset = origin == 0 ? to : origin == 1 ? to - end : to - end;
                ASSERT_EQ(vrx::fseek(mine, offset, origin), std::fseek(host, offset, origin)) << label;
                pushed = false;
                break;
            }
            case 5: {  // ftell
                ASSERT_EQ(vrx::ftell(mine), std::ftell(host)) << label;
                break;
            }
            case 6: {  // ungetc, once after a read
                if (writing || pushed || !just_read) break;
                int c = static_cast<int>(rng() & 0xFF);
                ASSERT_EQ(vrx::ungetc(c, mine), std::ungetc(c, host)) << label;
                pushed = true;
                break;
            }
            }
            if (op != 6 && op != 5) pushed = false;
            if (op > 1 && op != 5) just_read = false;
            ASSERT_EQ(vrx::feof(mine) != 0, std::feof(host) != 0) << label;
        }
        EXPECT_EQ(vrx::fclose(mine), 0);
        EXPECT_EQ(std::fclose(host), 0);
        ASSERT_EQ(contents("mine"), dir_.read("host")) << "round " << round;
    }
}

}  // namespace
