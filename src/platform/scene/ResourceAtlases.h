#pragma once
// Inside the resource loader: the atlas indexes of the current roots.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hl::atlas {

// Names (last path part) of the indexed pictures directly in a folder, in no particular order.
std::vector<std::string> FramesIn(std::string_view folder);
// The atlas picture file for a frame's atlas (its 2x file, else its 1x file), empty if none.
std::filesystem::path AtlasFile(const std::string& atlas);
// Drops the indexes; they are read again from the roots when next asked.
void Forget();

}  // namespace hl::atlas
