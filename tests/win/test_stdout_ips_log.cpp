// The engine's log on a text-mode stream: the runtime's own line ends, nothing lost across the
// gathering block, and the stream's own output kept in order with the log's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "patcher/engine/StdoutIpsLog.h"
#include "tests/support/TestPaths.h"

TEST(StdoutIpsLog, TextModeStreamGetsCrLfAndKeepsItsOrder) {
    testpaths::TempDir dir;
    const std::string path = dir.File("log.txt");
    FILE* f = std::fopen(path.c_str(), "w");  // text mode: the runtime writes LF as CR LF
    ASSERT_NE(f, nullptr);
    std::string expected;
    {
        StdoutIpsLog log(f);
        const uint8_t lines[] = {'a', '\n', 'b', '\n', '\n', 'c', 0, '\n', 'd'};
        log.OnRecord(0x10, lines, sizeof lines);
        expected += "Offset 0x000010 : modifications :<a\r\nb\r\n\r\nc>\r\n";
        log.Flush();
        std::fputs("between\n", f);  // the stream's own line, written by the runtime
        expected += "between\r\n";
        // Long records of line feeds and text cross the block many times over.
        std::vector<uint8_t> big(0xFFFF);
        for (size_t i = 0; i < big.size(); ++i) big[i] = (i % 7 == 3) ? '\n' : uint8_t('A' + i % 26);
        std::string bigText;
        for (uint8_t b : big) bigText += b == '\n' ? std::string("\r\n") : std::string(1, char(b));
        for (int r = 0; r < 5; ++r) {
            log.OnRecord(0xABCDEF, big.data(), static_cast<uint32_t>(big.size()));
            expected += "Offset 0xABCDEF : modifications :<" + bigText + ">\r\n";
        }
    }
    std::fclose(f);
    const std::string got = testpaths::ReadFileBytes(path);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}
