// Going to a line: where each line starts for every kind of line end, in bytes and UTF-16
// units, with a CR and its LF in different slices, after a signature, and lines the file
// does not have.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "viewer/modes/FindSource.h"
#include "viewer/modes/LineSeek.h"

namespace {

class CopySource : public FindSource {
public:
    explicit CopySource(const std::string& file) : m_file(file) {}
    const uint8_t* Bytes(int64_t nOffset, uint32_t nLength) override {
        if (nOffset < 0 || nLength == 0 || nOffset + nLength > static_cast<int64_t>(m_file.size()))
            ADD_FAILURE() << "asked for " << nLength << " bytes at " << nOffset;
        m_copy.reset(new uint8_t[nLength]);
        for (uint32_t k = 0; k < nLength; ++k) m_copy[k] = static_cast<uint8_t>(m_file.at(nOffset + k));
        return m_copy.get();
    }

private:
    std::string m_file;
    std::unique_ptr<uint8_t[]> m_copy;
};

std::string U16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string(1, c) + '\0';
    return out;
}

struct Case {
    const char* name;
    std::string file;
    unsigned nUnit;
    int64_t nTextStart;
    int64_t nLine;
    int64_t nStart;  // -1: no such line
};

TEST(LineSeekTest, FindsWhereEachLineStarts) {
    const std::string kMixed = "a\r\nb\nc\rd";  // lines start at 0, 3, 5, 7
    const Case cases[] = {
        {"first", kMixed, 1, 0, 1, 0},
        {"after_crlf", kMixed, 1, 0, 2, 3},
        {"after_lf", kMixed, 1, 0, 3, 5},
        {"after_cr", kMixed, 1, 0, 4, 7},
        {"past_the_last", kMixed, 1, 0, 5, -1},
        {"empty_rest_is_no_line", "a\n", 1, 0, 2, -1},
        {"empty_lines", "\n\n\r\r\n", 1, 0, 4, 3},
        {"line_zero", kMixed, 1, 0, 0, -1},
        {"empty_file", "", 1, 0, 1, -1},
        {"utf16", "\xFF\xFE" + U16("a\r\nb\rc"), 2, 2, 3, 12},
        {"utf16_no_unit_0d0a_inside", U16("x") + "\x0D\x0A" + "\x0A\x0D" + U16("y"), 2, 0, 2, -1},
        {"utf16_odd_tail", U16("a\n") + "\n", 2, 0, 2, -1},
    };
    for (const Case& c : cases) {
        for (uint32_t nSlice : {1u, 2u, 3u, 4096u}) {
            CopySource source(c.file);
            LineSeek seek(static_cast<int64_t>(c.file.size()), c.nLine, c.nUnit, c.nTextStart);
            LineSeek::State s;
            while ((s = seek.Step(source, nSlice)) == LineSeek::State::Running) {
            }
            if (c.nStart < 0) {
                EXPECT_EQ(LineSeek::State::NotFound, s) << c.name << ", slice " << nSlice;
            } else {
                EXPECT_EQ(LineSeek::State::Found, s) << c.name << ", slice " << nSlice;
                EXPECT_EQ(c.nStart, seek.LineStart()) << c.name << ", slice " << nSlice;
            }
        }
    }
}

// Where lines start, against a plain split of random text whose line ends fall on every place
// of the blocks and chunks the count takes whole, in bytes and in UTF-16 units.
TEST(LineSeekTest, LinesOfRandomTextStartWhereASplitSays) {
    std::mt19937 random(17);
    const char kAlphabet[] = {'a', '\r', '\n', 'b', '\r', ' ', 'c', 'd'};
    for (unsigned nUnit : {1u, 2u}) {
        for (int round = 0; round < 60; ++round) {
            std::string text(random() % (round < 30 ? 300 : 9000), 'a');
            for (char& c : text) c = kAlphabet[random() % sizeof kAlphabet];
            std::vector<int64_t> starts;  // the reference: a line starts after each end
            if (!text.empty()) starts.push_back(0);
            for (size_t i = 0; i < text.size(); ++i) {
                const bool bEnd = text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
                if (bEnd && i + 1 < text.size()) starts.push_back(static_cast<int64_t>(i + 1) * nUnit);
            }
            const std::string file = nUnit == 2 ? U16(text) : text;
            // Every line of a short text; of a long one some, the last and the one past it.
            std::vector<size_t> lines;
            for (size_t n = 1; n <= starts.size() + 1; ++n)
                if (starts.size() < 64 || random() % 64 == 0 || n + 1 >= starts.size()) lines.push_back(n);
            for (size_t nLine : lines) {
                for (uint32_t nSlice : {7u, 16u, 2100u, 65536u}) {
                    CopySource source(file);
                    LineSeek seek(static_cast<int64_t>(file.size()), static_cast<int64_t>(nLine), nUnit, 0);
                    LineSeek::State s;
                    while ((s = seek.Step(source, nSlice)) == LineSeek::State::Running) {
                    }
                    if (nLine > starts.size()) {
                        ASSERT_EQ(LineSeek::State::NotFound, s) << "line " << nLine << " of " << text.size();
                    } else {
                        ASSERT_EQ(LineSeek::State::Found, s) << "line " << nLine;
                        ASSERT_EQ(starts[nLine - 1], seek.LineStart()) << "line " << nLine << ", slice " << nSlice;
                    }
                }
            }
        }
    }
}

}  // namespace
