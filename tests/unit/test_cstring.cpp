#include <gtest/gtest.h>
#include "framework/CString.h"
TEST(CStringSmoke, Works) { CString s("a"); s += "b"; EXPECT_EQ(s, "ab"); }
