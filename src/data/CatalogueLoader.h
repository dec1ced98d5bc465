#pragma once

// The one load step and the editor-time save shared by every catalogue controller.
//
// A catalogue is a collection record (hl::xml record with a static Fields()) read from a shipped
// XML text resource. A catalogue that cannot be read is a data error of the shipped resources:
// it is logged once and the catalogue stays empty; the game goes on without it.

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/XmlRecord.h"
#include "platform/scene/Resources.h"

namespace hl {

// Reads the document at `resourcePath` (resource path without extension) whose root element
// must be `rootName` into `out`. On a missing or unreadable document `out` is left unset (an
// empty catalogue, also when it held a previous load), one error line names the path and the
// reason, and false is returned.
template <class Collection>
bool LoadCatalogue(std::string_view resourcePath, std::string_view rootName,
                   std::optional<Collection>& out) {
    out.reset();
    std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text) {
        spdlog::error(
            "Catalogue '{}' not loaded, it stays empty: no such text resource (expected '{}.xml' "
            "in a resource folder)",
            resourcePath, resourcePath);
        return false;
    }
    xml::ReadResult<Collection> result = xml::Read<Collection>(*text, rootName);
    if (!result) {
        spdlog::error("Catalogue '{}' not loaded, it stays empty: {}", resourcePath, result.error);
        return false;
    }
    out = std::move(*result.value);
    return true;
}

// The folder that holds the source "Resources" folder; catalogue save paths
// ("/Resources/Data/...") are appended to it as text.
inline std::filesystem::path ProjectDataFolder() {
    return std::filesystem::path(HOLDLINE_RESOURCES_DIR).parent_path();
}

inline std::filesystem::path CatalogueSaveTarget(std::string_view savePath) {
    std::filesystem::path target = ProjectDataFolder();
    target += std::filesystem::path(savePath);
    return target;
}

// Editor-time save: creates or truncates `target`, writes `collection` under `rootName` and logs
// "Saved XML to <full path>". Returns false, with an error logged, when the file cannot be
// written; success is only reported for a file that was written completely.
template <class Collection>
bool SaveCatalogue(const Collection& collection, std::string_view rootName,
                   const std::filesystem::path& target) {
    std::string text = xml::Write(collection, rootName);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (!file) {
        spdlog::error("Cannot save XML to {}: the file cannot be created (does its folder exist?)",
                      target.string());
        return false;
    }
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        spdlog::error("Cannot save XML to {}: writing the file failed", target.string());
        return false;
    }
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(target, ec);
    spdlog::info("Saved XML to {}", (ec ? target : full).string());
    return true;
}

}  // namespace hl
