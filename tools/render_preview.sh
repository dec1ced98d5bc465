#!/usr/bin/env bash
# Renders every SVG under Resources/Textures into PNGs at design size and lays
# them out on one contact sheet, for a visual check of the art.
#
#   tools/render_preview.sh [OUT_DIR] [ZOOM]
#
# OUT_DIR defaults to build/preview, ZOOM to 1. Writes OUT_DIR/png/<path>.png and
# OUT_DIR/contact_sheet.png. The sheet uses ImageMagick's montage when present,
# otherwise rsvg-convert itself composes it from a generated SVG.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="$root/Resources/Textures"
out="${1:-$root/build/preview}"
zoom="${2:-1}"

command -v rsvg-convert >/dev/null || {
  echo "rsvg-convert not found; install it with: apt-get install librsvg2-bin" >&2
  exit 1
}

rm -rf "$out/png"
mkdir -p "$out/png"
mapfile -t svgs < <(cd "$src" && find . -name '*.svg' | sed 's|^\./||' | LC_ALL=C sort)
if [ "${#svgs[@]}" -eq 0 ]; then
  echo "no SVG files under $src" >&2
  exit 1
fi

for rel in "${svgs[@]}"; do
  png="$out/png/${rel%.svg}.png"
  mkdir -p "$(dirname "$png")"
  rsvg-convert -z "$zoom" -o "$png" "$src/$rel"
done
echo "rendered ${#svgs[@]} pictures into $out/png"

if command -v montage >/dev/null && montage -version 2>/dev/null | grep -q ImageMagick; then
  pngs=()
  for rel in "${svgs[@]}"; do pngs+=("$out/png/${rel%.svg}.png"); done
  montage -label '%t' -background '#6d6d6d' -fill white -pointsize 12 \
    -geometry '240x180+8+8>' -tile 6x "${pngs[@]}" "$out/contact_sheet.png"
  echo "contact sheet: $out/contact_sheet.png"
  exit 0
fi

# Fallback: one SVG that places every PNG in a grid cell over a checkerboard
# (so transparency shows), rendered by rsvg-convert. The PNGs sit below the
# sheet's folder, where librsvg allows loading them.
cols=6 cw=240 ch=180 pad=8 lh=18
n=${#svgs[@]}
rows=$(((n + cols - 1) / cols))
sw=$((cols * (cw + 2 * pad)))
sh=$((rows * (ch + 2 * pad + lh)))
sheet="$out/contact_sheet.svg"
{
  printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">\n' "$sw" "$sh"
  printf '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
  printf '<rect width="16" height="16" fill="#8a8a8a"/><rect width="8" height="8" fill="#a4a4a4"/>'
  printf '<rect x="8" y="8" width="8" height="8" fill="#a4a4a4"/></pattern></defs>\n'
  printf '<rect width="100%%" height="100%%" fill="#505050"/>\n'
  i=0
  for rel in "${svgs[@]}"; do
    x=$(((i % cols) * (cw + 2 * pad) + pad))
    y=$(((i / cols) * (ch + 2 * pad + lh) + pad))
    name="$(basename "${rel%.svg}")"
    printf '<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>\n' "$x" "$y" "$cw" "$ch"
    printf '<image x="%d" y="%d" width="%d" height="%d" preserveAspectRatio="xMidYMid meet" xlink:href="png/%s"/>\n' \
      "$x" "$y" "$cw" "$ch" "${rel%.svg}.png"
    printf '<text x="%d" y="%d" font-family="sans-serif" font-size="13" fill="#ffffff" text-anchor="middle">%s</text>\n' \
      "$((x + cw / 2))" "$((y + ch + 14))" "$name"
    i=$((i + 1))
  done
  printf '</svg>\n'
} >"$sheet"
rsvg-convert -o "$out/contact_sheet.png" "$sheet"
echo "contact sheet: $out/contact_sheet.png"
