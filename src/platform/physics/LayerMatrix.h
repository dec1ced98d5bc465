#pragma once
#include <cstdint>
#include <string_view>

namespace hl::physics_detail {

// Which layers meet: a symmetric 32 x 32 bit matrix over layer indices. All meet by default.
class LayerMatrix {
  public:
    LayerMatrix();
    bool Meet(int a, int b) const;
    void Set(int a, int b, bool meet);

    // Reads "A:B, C:D" (layer names; each pair never meets) from the settings key, falling back to
    // def when the key is unset. A malformed entry is logged with the key and skipped.
    static LayerMatrix FromSetting(std::string_view key, std::string_view def);

  private:
    uint32_t rows_[32];
};

// Bit mask of the layers named in "A, B, C" read from the settings key (def when unset).
uint32_t LayerMaskFromSetting(std::string_view key, std::string_view def);

}  // namespace hl::physics_detail
