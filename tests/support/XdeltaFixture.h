#pragma once
// The xdelta fixtures that the build makes with the xdelta3 program
// (tests/support/make_xdelta_fixtures.py): NAME.vcdiff, the program's own decode of it
// NAME.out, and the ROMs they are made from. Header only: VORTANE_XDELTA_FIXTURES is a
// definition of each test target that uses them (cmake/Xdelta3.cmake).

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestPaths.h"

namespace xdeltafixture {

inline std::string Path(const std::string& name) { return std::string(VORTANE_XDELTA_FIXTURES) + "\\" + name; }

// The file's bytes; a missing or empty fixture fails the test that asked for it.
inline std::string Bytes(const std::string& name) {
    bool ok = false;
    std::string bytes = testpaths::ReadFileBytes(Path(name), &ok);
    EXPECT_TRUE(ok && !bytes.empty()) << "no fixture " << Path(name);
    return bytes;
}

}  // namespace xdeltafixture
