#pragma once

#include <filesystem>

namespace testing_support {

/// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// The folder of committed test data (tests/data), from $STUNTLINE_TESTDATA.
std::filesystem::path TestDataDir();
/// The game's assets folder, from $STUNTLINE_ASSETS.
std::filesystem::path AssetsDir();

}
