#pragma once
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace hl::test {

// Routes the default logger into a string for the lifetime of the object.
class LogCapture {
  public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        sink->set_pattern("%l: %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    // Lines of one level ("error", "warning", "info", ...), each starting with "<level>: ".
    std::vector<std::string> Lines(const std::string& level) const {
        std::vector<std::string> lines;
        std::istringstream in(stream_.str());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(level + ": ", 0) == 0) lines.push_back(line);
        return lines;
    }

  private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace hl::test
