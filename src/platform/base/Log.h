#pragma once

#include <filesystem>
#include <string_view>

namespace hl {

// Makes spdlog's default logger write to stderr and to "<dataDir>/holdline.log" (rotating,
// 1 MiB x 3 files). Level names: "trace", "debug", "info", "warn", "error", "critical", "off";
// an unknown name keeps "info" and warns. If the file cannot be opened, logs to stderr only.
// Code everywhere else logs with spdlog::info / warn / error directly.
void InitLogging(const std::filesystem::path& dataDir, std::string_view level);
void SetLogLevel(std::string_view level);

}  // namespace hl
