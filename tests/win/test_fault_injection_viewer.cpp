// Faults injected into the viewer: the heap or the global memory running out at each
// allocation of a copy, and the shown file cut short or grown by someone else while shown.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/ViewerFixture.h"
#include "viewer/ClipboardMemory.h"
#include "viewer/modes/CViewMode.h"
#include "viewer/modes/SelectionHeap.h"

namespace {

// Letters and line ends, no zero byte: every byte of a copy shows on the clipboard.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = (i % 64 == 63) ? '\n' : static_cast<char>('a' + i % 26);
    return s;
}

std::string Utf16(const std::string& ascii) {
    std::string s = "\xFF\xFE";
    for (char c : ascii) {
        s += c;
        s += '\0';
    }
    return s;
}

// The copy's allocations, counted in one sequence across the selection heap and the
// clipboard's global memory; the k-th (or the k-th and all after it) fails.
class CopyAllocFault {
public:
    CopyAllocFault(int k, bool bAllAfter)
        : m_oldHeap(SelectionHeap::SetAllocForTesting(&HeapAlloc)),
          m_oldGlobal(ClipboardMemory::SetAllocForTesting(&GlobalAllocFault)) {
        s_nCalls = 0;
        s_nFailAt = k;
        s_bAllAfter = bAllAfter;
    }
    ~CopyAllocFault() {
        SelectionHeap::SetAllocForTesting(m_oldHeap);
        ClipboardMemory::SetAllocForTesting(m_oldGlobal);
    }
    CopyAllocFault(const CopyAllocFault&) = delete;
    CopyAllocFault& operator=(const CopyAllocFault&) = delete;

    static int Calls() { return s_nCalls; }

private:
    static bool Fails() {
        ++s_nCalls;
        return s_nFailAt > 0 && (s_nCalls == s_nFailAt || (s_bAllAfter && s_nCalls > s_nFailAt));
    }
    static void* HeapAlloc(size_t n) { return Fails() ? nullptr : std::malloc(n ? n : 1); }
    static HGLOBAL WINAPI GlobalAllocFault(UINT uFlags, SIZE_T n) { return Fails() ? nullptr : ::GlobalAlloc(uFlags, n); }

    SelectionHeap::AllocFn m_oldHeap;
    ClipboardMemory::AllocFn m_oldGlobal;
    static int s_nCalls;
    static int s_nFailAt;
    static bool s_bAllAfter;
};
int CopyAllocFault::s_nCalls = 0;
int CopyAllocFault::s_nFailAt = 0;
bool CopyAllocFault::s_bAllAfter = false;

class ViewerFaultTest : public ViewerTest {
protected:
    ClipboardTestLock m_clipboardLock;
};

}  // namespace

TEST_F(ViewerFaultTest, EveryFailedCopyAllocationLeavesTheClipboardAndTheNextCopyWorks) {
    const std::string big = Pattern(1 << 20);
    struct Case {
        const char* name;
        std::string bytes;
        bool bScrollAway;          // the view leaves the selection: it is read from the file
        LONGLONG nFirst, nEnd;     // file offsets of the selection
        bool bUnicode;
        std::string text;          // what a copy without faults gives (ASCII of the UTF-16)
    } cases[] = {
        {"ascii_in_view", "hello\r\nworld\n", false, 0, 13, false, "hello\r\nworld\n"},
        {"ascii_read_from_the_file", big, true, 0, 200, false, big.substr(0, 200)},
        {"utf16_in_view", Utf16("h\xE9llo"), false, 0, 12, true, "h\xE9llo"},
        {"utf16_read_from_the_file", Utf16(big), true, 2, 402, true, big.substr(0, 200)},
    };
    int nFile = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "copy" + std::to_string(nFile++) + ".dat";
        ASSERT_TRUE(OpenBytes(c.bytes, 0, name.c_str()));
        ASSERT_EQ(m_ctrl.m_nDisplayType == DISPLAY_UNICODE, c.bUnicode);
        if (c.bScrollAway) {
            m_ctrl.ScrollToBottom();
            ASSERT_GT(m_ctrl.m_file.ViewStart(), c.nEnd);
        }
        ASSERT_TRUE(m_ctrl.SetSelection(static_cast<DWORD>(c.nFirst), 0, static_cast<DWORD>(c.nEnd), 0));
        auto copied = [&] {
            if (!c.bUnicode) return ClipboardText() == std::make_pair(true, c.text);
            const auto clip = ClipboardUnicodeText();
            std::wstring wide;
            for (unsigned char ch : c.text) wide += static_cast<wchar_t>(ch);
            return clip.first && clip.second == wide;
        };

        int n = 0;
        {
            CopyAllocFault counting(0, false);
            PutClipboardText("before");
            EXPECT_TRUE(m_ctrl.CopySelection());
            n = CopyAllocFault::Calls();
        }
        ASSERT_TRUE(copied());
        ASSERT_EQ(n, c.bScrollAway ? 2 : 1) << "the read buffer when outside the view, the global block";

        for (bool bAllAfter : {false, true}) {
            for (int k = 1; k <= n; ++k) {
                SCOPED_TRACE((bAllAfter ? "from allocation " : "allocation ") + std::to_string(k));
                PutClipboardText("before");
                std::vector<MessageBoxWatcher::Box> boxes;
                {
                    MessageBoxWatcher watcher;
                    CopyAllocFault fault(k, bAllAfter);
                    EXPECT_TRUE(m_ctrl.CopySelection());
                    boxes = watcher.Boxes();
                }
                EXPECT_TRUE(boxes.empty()) << "no message";
                EXPECT_EQ(ClipboardText(), std::make_pair(true, std::string("before")));
                EXPECT_FALSE(ClipboardUnicodeText().first && ClipboardUnicodeText().second != L"before");
                EXPECT_EQ(m_ctrl.m_pMode->SelectionText(), nullptr);
                // The control goes on: the same copy without the fault puts the text there.
                EXPECT_TRUE(m_ctrl.CopySelection());
                EXPECT_TRUE(copied());
            }
        }
    }
}

TEST_F(ViewerFaultTest, FileCutOrGrownWhileShownKeepsTheSizeReadAtOpening) {
    const std::string bytes = Pattern(1 << 20);
    const LONGLONG nSize = static_cast<LONGLONG>(bytes.size());
    const std::string lastLine = bytes.substr(bytes.size() - 64, 63);
    enum class Change { Truncate, Grow };
    for (Change change : {Change::Truncate, Change::Grow}) {
        const bool bCut = change == Change::Truncate;
        SCOPED_TRACE(bCut ? "truncated to half" : "grown by a quarter");
        const char* pszName = bCut ? "cut.txt" : "grown.txt";
        ASSERT_TRUE(OpenBytes(bytes, 0, pszName));
        ASSERT_EQ(m_ctrl.m_file.FileSize(), nSize);

        // Another writer, sharing as the viewer does.
        ScopedHandle hOther(::CreateFileA(Path(pszName).c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(hOther);
        LARGE_INTEGER pos;
        pos.QuadPart = bCut ? nSize / 2 : nSize + nSize / 4;
        ASSERT_TRUE(::SetFilePointerEx(hOther.Get(), pos, nullptr, FILE_BEGIN));
        const BOOL bChanged = ::SetEndOfFile(hOther.Get());
        const DWORD dwError = bChanged ? 0 : ::GetLastError();
        LARGE_INTEGER size = {};
        ASSERT_TRUE(::GetFileSizeEx(hOther.Get(), &size));
        if (bCut) {
            // The mapping holds the file's length, as on Windows.
            EXPECT_FALSE(bChanged);
            EXPECT_EQ(dwError, static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
            EXPECT_EQ(size.QuadPart, nSize);
        } else {
            EXPECT_TRUE(bChanged);
            EXPECT_EQ(size.QuadPart, pos.QuadPart);
            DWORD dwWritten = 0;
            ASSERT_TRUE(::SetFilePointerEx(hOther.Get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN));
            EXPECT_TRUE(::WriteFile(hOther.Get(), "CHANGED", 7, &dwWritten, nullptr));
        }

        // Jumps to both ends and through the middle: the end shown is the end read at opening.
        m_ctrl.ScrollToBottom();
        ASSERT_NE(m_ctrl.m_pMode, nullptr);
        EXPECT_EQ(RowText(m_ctrl.m_pMode->LastLine()), lastLine);
        EXPECT_LE(m_ctrl.m_file.ViewStart() + static_cast<LONGLONG>(m_ctrl.m_file.ViewLength()), nSize);
        m_ctrl.ScrollToTop();
        m_ctrl.PageDown();
        m_ctrl.ScrollToBottom();
        EXPECT_EQ(RowText(m_ctrl.m_pMode->LastLine()), lastLine);
        EXPECT_EQ(m_ctrl.m_file.FileSize(), nSize);

        // The whole file as it was opened, now read by its path: what the file holds there now.
        PutClipboardText("before");
        ASSERT_TRUE(m_ctrl.SetSelection(0, 0, 0xFFFFFFFF, -1));
        EXPECT_EQ(m_ctrl.m_pMode->SelEnd() - m_ctrl.m_pMode->SelStart(), nSize);
        EXPECT_TRUE(m_ctrl.CopySelection());
        const auto clip = ClipboardText();
        ASSERT_TRUE(clip.first);
        std::string now = bytes;
        if (!bCut) now.replace(0, 7, "CHANGED");
        EXPECT_EQ(clip.second.size(), now.size());
        EXPECT_TRUE(clip.second == now);
        hOther.Reset();
    }
}
