#include <gtest/gtest.h>

#include <cstdlib>

// Tests run from ctest or by hand: either way they find the data and never open a sound device.
int main(int argc, char** argv) {
    setenv("STUNTLINE_ASSETS", STUNTLINE_TEST_ASSETS_DIR, 0);
    setenv("STUNTLINE_TESTDATA", STUNTLINE_TEST_DATA_DIR, 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
