#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"

namespace hl::test {

// A unique temporary folder, removed at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("holdline-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Write(const std::string& rel, const std::string& text) const {
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

  private:
    std::filesystem::path path_;
};

// Resource roots pointing at a scratch folder (for documents a test writes), then the real ones.
class ScratchResources {
  public:
    ScratchResources() : saved_(Resources::Roots()) {
        auto roots = saved_;
        roots.insert(roots.begin(), dir.path());
        Resources::SetRoots(roots);
    }
    ~ScratchResources() { Resources::SetRoots(saved_); }
    TempDir dir;

  private:
    std::vector<std::filesystem::path> saved_;
};

constexpr double kFrame = 1.0 / 60.0;

}  // namespace hl::test
