// The resource snapshot that hygiene tests compare: each kind of object it claims to count
// moves its count by one, and giving the object back restores every count.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "tests/support/ResourceCounts.h"

namespace {

TEST(ResourceCounts, EachKindOfObjectIsCountedUntilGivenBack) {
    struct Case {
        const char* what;
        std::function<void*()> make;
        std::function<void(void*)> release;
        DWORD ResourceCounts::*counter;
    } const cases[] = {
        {"event", [] { return static_cast<void*>(CreateEventA(nullptr, TRUE, FALSE, nullptr)); },
         [](void* p) { CloseHandle(p); }, &ResourceCounts::dwHandles},
        {"brush", [] { return static_cast<void*>(CreateSolidBrush(RGB(9, 8, 7))); },
         [](void* p) { DeleteObject(p); }, &ResourceCounts::dwGdiObjects},
        {"memory DC", [] { return static_cast<void*>(CreateCompatibleDC(nullptr)); },
         [](void* p) { DeleteDC(static_cast<HDC>(p)); }, &ResourceCounts::dwGdiObjects},
        {"window",
         [] {
             return static_cast<void*>(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                                       nullptr, nullptr));
         },
         [](void* p) { DestroyWindow(static_cast<HWND>(p)); }, &ResourceCounts::dwUserObjects},
        {"menu", [] { return static_cast<void*>(CreatePopupMenu()); },
         [](void* p) { DestroyMenu(static_cast<HMENU>(p)); }, &ResourceCounts::dwUserObjects},
        {"icon",
         [] {
             static const BYTE kMask[32] = {}, kColour[32] = {};
             return static_cast<void*>(CreateIcon(nullptr, 16, 16, 1, 1, kMask, kColour));
         },
         [](void* p) { DestroyIcon(static_cast<HICON>(p)); }, &ResourceCounts::dwUserObjects},
    };
    // A thread's first window brings a companion (the input method's) that lives as long as
    // the thread has windows: one stays open throughout, as in the tests that use the counts.
    HWND hKeep = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hKeep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ResourceCounts before = ResourceCounts::Take();
        void* p = c.make();
        ASSERT_NE(nullptr, p);
        const ResourceCounts with = ResourceCounts::Take();
        c.release(p);
        const ResourceCounts after = ResourceCounts::Take();
        // Only its own kind: an icon also holds bitmaps.
        EXPECT_EQ(before.*c.counter + 1, with.*c.counter)
            << "before " << before.Describe() << ", with " << with.Describe();
        EXPECT_EQ(before, after) << "before " << before.Describe() << ", after " << after.Describe();
    }
    DestroyWindow(hKeep);
}

}  // namespace
