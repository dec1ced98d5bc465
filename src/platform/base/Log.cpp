/*
 * Builds spdlog's default logger from a console sink and, if it opens, a rotating file sink, then
 * applies the level. A failure to open the file is kept as text until the new logger can report
 * it.
 */
#include "platform/base/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace hl {

namespace {

constexpr size_t kLogFileSize = 1024 * 1024;
constexpr size_t kLogFileCount = 3;

std::optional<spdlog::level::level_enum> ParseLevel(std::string_view name) {
    const std::string text(name);
    // from_str answers "off" for names it does not know.
    const auto level = spdlog::level::from_str(text);
    if (level == spdlog::level::off && text != "off") return std::nullopt;
    return level;
}

}  // namespace

void InitLogging(const std::filesystem::path& dataDir, std::string_view level) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());

    const std::filesystem::path file = dataDir / "holdline.log";
    std::string fileProblem;
    try {
        // With the error code, a folder that cannot be created does not throw here; if the file
        // then cannot be opened, the sink's constructor throws and the handler below notes why.
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            file.string(), kLogFileSize, kLogFileCount));
    } catch (const std::exception& error) {
        fileProblem = error.what();
    }

    auto logger = std::make_shared<spdlog::logger>("holdline", sinks.begin(), sinks.end());
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] %v");
    // Warnings and errors reach the file even if the process dies right after.
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    SetLogLevel(level);

    // Reported only now so that it goes through the new logger. The level already applies, so
    // "error" or stricter hides this warning.
    if (!fileProblem.empty()) {
        spdlog::warn("Log file '{}' cannot be opened ({}); logging to the console only",
                     file.string(), fileProblem);
    }
}

void SetLogLevel(std::string_view level) {
    if (const auto parsed = ParseLevel(level)) {
        spdlog::set_level(*parsed);
    } else {
        // Set before warning, so the message gets through even if the previous level was stricter.
        spdlog::set_level(spdlog::level::info);
        spdlog::warn(
            "Unknown log level '{}'; using 'info' (trace, debug, info, warn, error, "
            "critical, off)",
            level);
    }
}

}  // namespace hl
