// The display type that a file's first bytes call for, from a table: the system's signature
// answer comes in as the control passes it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "viewer/modes/TypeDetection.h"

namespace {

std::string U16(const std::u16string& s) {
    std::string b;
    for (char16_t c : s) {
        b += static_cast<char>(c & 0xFF);
        b += static_cast<char>(c >> 8);
    }
    return b;
}

struct DetectCase {
    const char* name;
    std::string bytes;
    bool bViewEndsFile;
    short nSignature;
    short nType;
    WORD wBomSize;
    const char* pszExtension = "txt";
};
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class TypeDetectionTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(TypeDetectionTest, Detects) {
    const DetectCase& c = GetParam();
    const DetectedType t = TypeDetection::Detect(reinterpret_cast<const BYTE*>(c.bytes.data()),
                                                 static_cast<DWORD>(c.bytes.size()), c.bViewEndsFile, c.nSignature,
                                                 c.pszExtension);
    EXPECT_EQ(c.nType, t.nType);
    EXPECT_EQ(c.wBomSize, t.wBomSize);
}

// French text in UTF-16 without a signature: accented letters make its bytes "binary".
const std::u16string kFrench = u"Install\u00E9 \u00E0 l'\u00E9t\u00E9, d\u00E9j\u00E0 fini.\r\n";
const std::string kFrench16 = U16(kFrench + kFrench + kFrench);

// Japanese and Bulgarian in UTF-8 without a signature: nearly every byte is high, so the 8-bit
// rules call them binary.
const std::string kJapaneseLine =
    "\t\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\xE3\x80\x82\r\n";
const std::string kJapanese8 = kJapaneseLine + kJapaneseLine + "\f" + kJapaneseLine;
const std::string kBulgarian8 = "\xD0\x97\xD0\xB4\xD1\x80\xD0\xB0\xD0\xB2\xD0\xB5\xD0\xB9, \xD1\x81\xD0\xB2\xD1\x8F\xD1\x82!\n";
// More than 500 bytes of it, so that what follows is past the sample.
const std::string kLongJapanese8 = kJapanese8 + kJapanese8 + kJapanese8 + kJapanese8 + kJapanese8 + kJapanese8;

// An .nfo's box drawn in code page 437, a few high bytes among its text.
const std::string kBox437 = "\xC9\xCD\xCD\xCD\xBB\r\n\xBA Demo Quest \xBA\r\n\xC8\xCD\xCD\xCD\xBC\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, TypeDetectionTest,
    ::testing::Values(
        DetectCase{"empty", "", true, 0, DISPLAY_ASCII, 0},
        DetectCase{"plain_ascii", "hello\r\n", true, 0, DISPLAY_ASCII, 0},
        DetectCase{"utf16le_signature", "\xFF\xFEh\0", true, DISPLAY_UNICODE, DISPLAY_UNICODE, 2},
        DetectCase{"utf16be_signature", "\xFE\xFF\0h", true, DISPLAY_UNICODE_BE, DISPLAY_UNICODE_BE, 2},
        DetectCase{"utf8_signature", "\xEF\xBB\xBFhello", true, 0, DISPLAY_UTF8, 3},
        DetectCase{"utf8_signature_alone", "\xEF\xBB\xBF", true, 0, DISPLAY_UTF8, 3},
        DetectCase{"utf8_signature_then_invalid", "\xEF\xBB\xBF\xFF\xFE\xFD", true, 0, DISPLAY_UTF8, 3},
        DetectCase{"utf8_without_signature", "Install\xC3\xA9 \xE6\x97\xA5 \xF0\x9D\x84\x9E\n", true, 0, DISPLAY_UTF8, 0},
        // Valid, but nothing beyond ASCII: stays ASCII.
        DetectCase{"utf8_nothing_multibyte", "plain text\n", true, 0, DISPLAY_ASCII, 0},
        DetectCase{"latin1_accent_is_not_utf8", "caf\xE9 au lait\n", true, 0, DISPLAY_ASCII, 0},
        DetectCase{"overlong_is_not_utf8", "ab\xC0\xAF" "cdefgh\n", true, 0, DISPLAY_ASCII, 0},
        DetectCase{"surrogate_is_not_utf8", "ab\xED\xA0\x80" "cdefgh\n", true, 0, DISPLAY_ASCII, 0},
        DetectCase{"beyond_10ffff_is_not_utf8", "ab\xF4\x90\x80\x80" "cdefgh\n", true, 0, DISPLAY_ASCII, 0},
        // Cut at the view's end: the file goes on, so the sequence may too; at the file's end it is broken.
        DetectCase{"cut_at_view_end", "Install\xC3\xA9 abcdef\xE6\x97", false, 0, DISPLAY_UTF8, 0},
        DetectCase{"cut_at_file_end", "Install\xC3\xA9 abcdef\xE6\x97", true, 0, DISPLAY_ASCII, 0},
        DetectCase{"cut_first_sequence_at_view_end", "abcdefgh\xE6\x97", false, 0, DISPLAY_UTF8, 0},
        // The whole view decides, not only the sample: a broken byte far after the first 500.
        DetectCase{"broken_after_the_sample", "\xC3\xA9" + std::string(600, 'a') + "\xFF", true, 0, DISPLAY_ASCII, 0},
        DetectCase{"binary_stays_binary", std::string(100, '\x01'), true, 0, DISPLAY_BINARY, 0},
        DetectCase{"utf16_french_without_signature", kFrench16, true, 0, DISPLAY_UNICODE, 0},
        DetectCase{"utf16_trailing_zero_units_at_file_end", kFrench16 + std::string(4, '\0'), true, 0, DISPLAY_UNICODE, 0},
        DetectCase{"utf16_zero_unit_inside", U16(u"\u00E9\u00E9\u00E9") + std::string(2, '\0') + U16(u"\u00E9\u00E9"),
                   true, 0, DISPLAY_BINARY, 0},
        DetectCase{"utf16_trailing_zeros_but_file_goes_on", kFrench16 + std::string(4, '\0'), false, 0, DISPLAY_BINARY, 0},
        DetectCase{"utf16_odd_length", kFrench16 + "\xE9", true, 0, DISPLAY_BINARY, 0},
        // Greek has high bytes 03: fewer than 90% of the units are below U+0100.
        DetectCase{"utf16_greek_without_signature", U16(u"\u0391\u03B8\u03AE\u03BD\u03B1 \u03B5\u03AF\u03BD\u03B1\u03B9"),
                   true, 0, DISPLAY_BINARY, 0},
        // UTF-8 without a signature that the 8-bit rules call binary: text when well-formed and free
        // of controls (the whole view decides); a character cut by the view's end may go on.
        DetectCase{"utf8_japanese_binary_by_the_8bit_rules", kJapanese8, true, 0, DISPLAY_UTF8, 0},
        DetectCase{"utf8_bulgarian_binary_by_the_8bit_rules", kBulgarian8 + kBulgarian8, true, 0, DISPLAY_UTF8, 0},
        DetectCase{"utf8_japanese_with_a_control_byte", kJapanese8 + "\x01" + kJapanese8, true, 0, DISPLAY_BINARY, 0},
        DetectCase{"utf8_japanese_malformed", kJapanese8 + "\xE6\x97" "a" + kJapanese8, true, 0, DISPLAY_BINARY, 0},
        DetectCase{"utf8_japanese_cut_at_view_end", kJapanese8 + "\xE6\x97", false, 0, DISPLAY_UTF8, 0},
        DetectCase{"utf8_japanese_cut_at_file_end", kJapanese8 + "\xE6\x97", true, 0, DISPLAY_BINARY, 0},
        DetectCase{"utf8_japanese_longer_than_the_sample", kLongJapanese8, true, 0, DISPLAY_UTF8, 0},
        DetectCase{"utf8_japanese_control_after_the_sample", kLongJapanese8 + "\x1B", true, 0, DISPLAY_BINARY, 0},
        DetectCase{"utf8_japanese_broken_after_the_sample", kLongJapanese8 + "\xFF", true, 0, DISPLAY_BINARY, 0},
        // ASCII in UTF-16 without a signature: only half its bytes are non-text.
        DetectCase{"utf16_ascii_without_signature", U16(u"hello world\r\n"), true, 0, DISPLAY_UNICODE, 0},
        DetectCase{"utf16_ascii_odd_length", U16(u"hello world\r\n") + "!", true, 0, DISPLAY_ASCII, 0},
        DetectCase{"utf16_ascii_an_odd_byte_not_zero", "h" + std::string(1, '\0') + "iX" + U16(u" world\r\n"), true, 0,
                   DISPLAY_ASCII, 0},
        // The sample's length counts: an odd byte at the end of a longer file does not.
        DetectCase{"utf16_ascii_odd_file_past_the_sample", U16(std::u16string(300, u'a')) + "!", true, 0, DISPLAY_UNICODE, 0},
        // 8-bit text of an .nfo or .diz file is code page 437; every other answer stays.
        DetectCase{"nfo_box", kBox437, true, 0, DISPLAY_OEM437, 0, "nfo"},
        DetectCase{"nfo_upper_case", kBox437, true, 0, DISPLAY_OEM437, 0, "NFO"},
        DetectCase{"diz_box", kBox437, true, 0, DISPLAY_OEM437, 0, "Diz"},
        DetectCase{"nfo_empty", "", true, 0, DISPLAY_OEM437, 0, "nfo"},
        DetectCase{"txt_box_stays_ascii", kBox437, true, 0, DISPLAY_ASCII, 0, "txt"},
        DetectCase{"no_extension_box_stays_ascii", kBox437, true, 0, DISPLAY_ASCII, 0, ""},
        DetectCase{"null_extension_box_stays_ascii", kBox437, true, 0, DISPLAY_ASCII, 0, nullptr},
        DetectCase{"nfox_stays_ascii", kBox437, true, 0, DISPLAY_ASCII, 0, "nfox"},
        DetectCase{"nf_stays_ascii", kBox437, true, 0, DISPLAY_ASCII, 0, "nf"},
        DetectCase{"nfo_binary_stays_binary", std::string(100, '\x01'), true, 0, DISPLAY_BINARY, 0, "nfo"},
        DetectCase{"nfo_utf8_signature_stays_utf8", "\xEF\xBB\xBF" + kBox437, true, 0, DISPLAY_UTF8, 3, "nfo"},
        DetectCase{"nfo_utf8_stays_utf8", "Install\xC3\xA9\n", true, 0, DISPLAY_UTF8, 0, "nfo"},
        DetectCase{"nfo_utf16_stays_utf16", U16(u"hello world\r\n"), true, 0, DISPLAY_UNICODE, 0, "nfo"},
        DetectCase{"nfo_utf16_signature_stays_utf16", "\xFF\xFEh\0", true, DISPLAY_UNICODE, DISPLAY_UNICODE, 2, "nfo"},
        DetectCase{"binary_with_zero_high_bytes_refused", std::string("\x01\x00\x02\x00\x00\x00\x03\x00", 8), true, 0,
                   DISPLAY_BINARY, 0}),
    [](const ::testing::TestParamInfo<DetectCase>& i) { return std::string(i.param.name); });

// Only the first 500 bytes count for the 8-bit rules and the UTF-16 test.
TEST(TypeDetectionSample, OnlyTheFirst500BytesDecideBinary) {
    const std::string text = std::string(500, 'a') + std::string(2000, '\x02');
    EXPECT_EQ(DISPLAY_ASCII, TypeDetection::Detect(reinterpret_cast<const BYTE*>(text.data()),
                                                   static_cast<DWORD>(text.size()), true, 0, "txt").nType);
    // A zero unit after the sample does not refuse UTF-16 text.
    const std::string u = (kFrench16 + kFrench16 + kFrench16 + kFrench16).substr(0, 500) + std::string(2, '\0') + "xy";
    EXPECT_EQ(DISPLAY_UNICODE,
              TypeDetection::Detect(reinterpret_cast<const BYTE*>(u.data()), static_cast<DWORD>(u.size()), true, 0, "txt").nType);
    EXPECT_EQ(DISPLAY_ASCII, TypeDetection::Detect(nullptr, 100, true, 0, "txt").nType);
}

// Of every byte below 0x20 and DEL, only tab, LF, FF and CR leave UTF-8 that looks binary text.
TEST(TypeDetectionUtf8, OnlyTabLineEndsAndFormFeedAmongControls) {
    for (int b = 0; b <= 0x7F; ++b) {
        if (b >= 0x20 && b < 0x7F) continue;
        const std::string s = kJapanese8 + std::string(1, static_cast<char>(b)) + kJapanese8;
        const bool bText = b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D;
        EXPECT_EQ(bText ? DISPLAY_UTF8 : DISPLAY_BINARY,
                  TypeDetection::Detect(reinterpret_cast<const BYTE*>(s.data()), static_cast<DWORD>(s.size()), true, 0,
                                        "txt").nType)
            << "byte " << b;
    }
}

// The test on its own (Detect asks it only where the 8-bit rules found text).
TEST(TypeDetectionUtf16, AsciiNeedsTextBytesBetweenZeros) {
    const std::pair<std::string, bool> cases[] = {
        {std::string("h\0i\0\r\0\n\0", 8), true},
        {std::string("h\0\x01\0", 4), false},
        {std::string("h\0\xE9\0", 4), false},
        {std::string("h\0\0\0", 4), false},
        {std::string("h\0iX", 4), false},
        {std::string("h\0i", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, TypeDetection::IsAsciiUtf16(reinterpret_cast<const BYTE*>(c.first.data()),
                                                         static_cast<UINT>(c.first.size())))
            << testing::PrintToString(c.first);
}

TEST(TypeDetectionExtension, FollowsTheLastDotOfTheFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\ips\\README.NFO", "NFO"},
        {"C:\\ips\\quete.v2.nfo", "nfo"},
        {"C:\\ips\\quete.nfo.txt", "txt"},
        {"C:\\ips\\file.diz", "diz"},
        {"C:\\ips\\.nfo", "nfo"},
        {"C:\\ips\\readme.", ""},
        {"C:\\ips\\readme", ""},
        // A dot in a folder's name is no extension of the file.
        {"C:\\x.nfo\\readme", ""},
        {"C:/x.nfo/readme", ""},
        {"nfo", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.second, TypeDetection::ExtensionOf(c.first)) << (c.first ? c.first : "null");
}

}  // namespace
