/*
 * Creates and removes randomly named folders for tests, and looks up the data and assets folders
 * in the environment.
 */
#include "TempDir.h"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
    std::random_device device;
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("stuntline-test-" + std::to_string(device()));
        // False means the name is already taken, so another is drawn; other errors throw at once.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

namespace {

std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset.
    if (!value || !*value) {
        throw std::runtime_error(std::string(name) + " is not set; run the tests through ctest");
    }
    return value;
}

}

std::filesystem::path TestDataDir() {
    return FromEnv("STUNTLINE_TESTDATA");
}

std::filesystem::path AssetsDir() {
    return FromEnv("STUNTLINE_ASSETS");
}

}
