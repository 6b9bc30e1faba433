#include <gtest/gtest.h>
#include "framework/CString.h"
TEST(WinSmoke, Works) { CString s("a"); s += "b"; EXPECT_EQ(s, "ab"); }
