#!/usr/bin/env bash
# Draws the program's icons and pictures with ImageMagick into src/resources/.
# Everything is drawn large and scaled down, which gives smooth edges at every size.
# Usage: tools/make_resources.sh   (run again after changing a drawing; commit the results)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/src/resources
mkdir -p "$out/icons" "$out/pictures"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

font=DejaVu-Sans
font_bold=DejaVu-Sans-Bold
# Strip dates and other variable chunks so that re-running gives identical files.
png_opts=(-define png:exclude-chunks=date,time -strip)
jpg_opts=(-strip -quality 92 -sampling-factor 4:2:0)

tower_dark='#262a35'

# --- application icon: a tower with a thermometer, in front of a furnace glow ----
# Drawn on a 512 canvas. The small variant has a stouter tower and fewer details so that
# it stays readable at 16 and 32 pixels.
draw_app_icon() { # variant file size
    local variant=$1 file=$2 size=$3
    local body top slit tube column bulb ring
    if [[ $variant == large ]]; then
        body="polygon 192,474 320,474 300,178 212,178"
        top="polygon 182,186 330,186 330,118 308,118 308,84 284,84 284,118 267,118 267,84 245,84
             245,118 228,118 228,84 204,84 204,118 182,118"
        slit="roundrectangle 246,206 266,250 10,10"
        tube="roundrectangle 243,272 269,440 13,13"
        column="rectangle 250,320 262,436"
        bulb="circle 256,438 256,458"
        ring=14
    else
        # Edges sit on the 16-pixel grid (32 units) so the merlons stay crisp.
        body="polygon 176,464 336,464 320,192 192,192"
        top="polygon 160,192 352,192 352,64 320,64 320,96 288,96 288,64 224,64 224,96 192,96
             192,64 160,64"
        slit=""
        tube=""
        column="rectangle 232,224 280,400"
        bulb="circle 256,400 256,440"
        ring=24
    fi
    convert -size 512x512 radial-gradient:'#fff4a8'-'#c01c00' \
        \( -size 512x512 xc:black -fill white -draw "circle 256,256 256,8" \) \
        -alpha off -compose CopyOpacity -composite -compose over \
        -fill none -stroke '#7c1200' -strokewidth $ring -draw "circle 256,256 256,$((8 + ring / 2))" \
        -stroke none -fill "$tower_dark" -draw "$body" -draw "$top" \
        ${slit:+-fill '#ffd23a' -draw "$slit"} \
        ${tube:+-fill '#e8e8ec' -draw "$tube"} \
        -fill '#ff4a10' -draw "$column" -draw "$bulb" \
        -filter Lanczos -resize "${size}x${size}" "${png_opts[@]}" PNG32:"$file"
}

for size in 16 32; do draw_app_icon small "$out/icons/vezha-$size.png" $size; done
for size in 48 64 128 256; do draw_app_icon large "$out/icons/vezha-$size.png" $size; done

# The Windows program's icon: every size in one .ico, for Explorer and "Programs and Features".
convert "$out"/icons/vezha-{16,32,48,64,128,256}.png "$out/icons/vezha.ico"

# --- the graph window's icon: a red line chart on a sheet -------------------------------
convert -size 256x256 xc:none \
    -fill white -stroke '#5a6070' -strokewidth 10 -draw "roundrectangle 12,12 244,244 24,24" \
    -stroke '#c8ccd6' -strokewidth 6 \
    -draw "line 56,88 224,88" -draw "line 56,136 224,136" -draw "line 56,184 224,184" \
    -draw "line 112,44 112,208" -draw "line 168,44 168,208" \
    -stroke '#30343e' -strokewidth 12 -draw "line 52,40 52,214" -draw "line 46,208 228,208" \
    -fill none -stroke '#e01010' -strokewidth 20 \
    -draw "stroke-linejoin round stroke-linecap round polyline 60,184 100,150 134,166 172,92 214,56" \
    -filter Lanczos -resize 32x32 "${png_opts[@]}" PNG32:"$out/icons/graph-32.png"

# --- button and menu pictures -------------------------------------------------------------
# Open: a yellow folder with its front flap tipped forward and a sheet inside (20x16).
convert -size 160x128 xc:none -stroke '#7a5200' -strokewidth 6 \
    -fill '#d9a020' -draw "polygon 8,24 8,118 132,118 132,36 66,36 56,24" \
    -fill white -stroke '#8a8a8a' -draw "polygon 26,46 112,46 112,100 26,100" \
    -stroke '#7a5200' -fill '#ffd24a' -draw "polygon 8,118 132,118 156,62 34,62" \
    -filter Lanczos -resize 20x16\! "${png_opts[@]}" PNG32:"$out/icons/open-20x16.png"

# Save: a blue disk with a metal shutter and a paper label (16x16).
convert -size 128x128 xc:none -stroke '#14285a' -strokewidth 6 \
    -fill '#2c56b0' -draw "polygon 6,6 106,6 122,22 122,122 6,122" \
    -fill '#d8dce4' -stroke '#14285a' -draw "rectangle 30,6 96,48" \
    -fill '#14285a' -stroke none -draw "rectangle 70,14 86,40" \
    -fill white -stroke '#14285a' -draw "rectangle 22,68 106,122" \
    -stroke '#8aa0d0' -strokewidth 6 -draw "line 34,86 94,86" -draw "line 34,104 94,104" \
    -filter Lanczos -resize 16x16 "${png_opts[@]}" PNG32:"$out/icons/save-16x16.png"

# Exit: an open door with a red arrow leaving through it (16x16).
convert -size 128x128 xc:none -stroke '#4a2a10' -strokewidth 6 \
    -fill '#3a3a3a' -draw "rectangle 10,8 74,122" \
    -fill '#b06a30' -draw "polygon 10,8 50,22 50,118 10,122" \
    -fill '#ffd24a' -stroke none -draw "circle 40,70 40,76" \
    -fill '#d81818' -stroke '#6a0000' -strokewidth 5 \
    -draw "polygon 56,56 92,56 92,34 124,68 92,102 92,80 56,80" \
    -filter Lanczos -resize 16x16 "${png_opts[@]}" PNG32:"$out/icons/exit-16x16.png"

# --- pictures of the information windows ----------------------------------------------------
# A tower silhouette with a glowing thermometer, as in the icon, for the larger pictures.
# Arguments: left x, base y, width of the base (height follows from the width); the drawing
# options are left in the array "tower".
tower_silhouette() {
    local x=$1 y=$2 w=$3
    local h=$((w * 3)) top=$((w * 3 / 10)) m=$((w / 8))
    local bx0=$x bx1=$((x + w))
    local tx0=$((x + w / 10)) tx1=$((x + w - w / 10))
    local cy=$((y - h)) cx0=$((x)) cx1=$((x + w))
    local my=$((cy - top))
    local mt=$((my - m * 2))
    local tube_x=$((x + w / 2)) tube_w=$((w / 10))
    tower=(
        -fill "$tower_dark"
        -draw "polygon $bx0,$y $bx1,$y $tx1,$cy $tx0,$cy"
        -draw "rectangle $((cx0 - w / 12)),$my $((cx1 + w / 12)),$((cy + 4))"
        -draw "rectangle $((cx0 - w / 12)),$mt $((cx0 - w / 12 + 2 * m)),$my"
        -draw "rectangle $((tube_x - m)),$mt $((tube_x + m)),$my"
        -draw "rectangle $((cx1 + w / 12 - 2 * m)),$mt $((cx1 + w / 12)),$my"
        -fill '#ffd23a'
        -draw "roundrectangle $((tube_x - tube_w / 2)),$((cy + h / 14)) $((tube_x + tube_w / 2)),$((cy + h / 14 + h / 9)) $((tube_w / 2)),$((tube_w / 2))"
        -fill '#e8e8ec'
        -draw "roundrectangle $((tube_x - tube_w * 6 / 10)),$((cy + h / 4)) $((tube_x + tube_w * 6 / 10)),$((y - h / 8)) $((tube_w / 2)),$((tube_w / 2))"
        -fill '#ff4a10'
        -draw "rectangle $((tube_x - tube_w / 4)),$((cy + h * 4 / 10)) $((tube_x + tube_w / 4)),$((y - h / 8))"
        -draw "circle $tube_x,$((y - h / 8)) $tube_x,$((y - h / 8 + tube_w))"
    )
}

# "Про програму...": a furnace glow with a tower, a rising temperature curve and the name.
tower_silhouette 60 338 80
convert -size 690x338 -define gradient:center=470,300 -define gradient:radii=520,360 \
    radial-gradient:'#ffd870'-'#2a0600' \
    "${tower[@]}" \
    -fill none -stroke '#fff2c0' -strokewidth 5 \
    -draw "stroke-linejoin round polyline 190,318 250,310 310,290 370,284 430,252 500,236 560,226 650,222" \
    -stroke none -font "$font_bold" -pointsize 104 -fill '#00000080' -annotate +233+133 "Вежа" \
    -fill white -annotate +226+126 "Вежа" \
    -font "$font" -pointsize 26 -fill '#fff6dc' -annotate +230+180 "температура пірометра" \
    -filter Lanczos -resize 345x169\! "${jpg_opts[@]}" "$out/pictures/about-program.jpg"

# "Інформація про нас...", side banner: night sky over a glowing furnace, a tall tower.
tower_silhouette 125 802 120
convert -size 370x802 gradient:'#0c1428'-'#ff9a30' \
    \( -size 370x802 -define gradient:center=185,802 -define gradient:radii=300,320 \
       radial-gradient:'#fff0a0'-'#00000000' \) -compose screen -composite -compose over \
    -fill '#ffffffb0' -draw "circle 60,120 60,122" -draw "circle 300,80 300,83" \
    -draw "circle 250,190 250,192" -draw "circle 100,250 100,252" -draw "circle 320,300 320,302" \
    "${tower[@]}" \
    -font "$font_bold" -pointsize 80 -fill white -gravity north -annotate +0+40 "Вежа" \
    -font "$font" -pointsize 24 -fill '#d8e0f0' -annotate +0+140 "вимірювання" \
    -annotate +0+172 "температури" \
    -filter Lanczos -resize 185x401\! "${jpg_opts[@]}" "$out/pictures/about-us-side.jpg"

# "Інформація про нас...", logo: the icon and the name on a warm light ground.
convert -size 322x206 gradient:'#fffaf0'-'#ffd9a0' \
    \( "$out/icons/vezha-256.png" -resize 140x140 \) -geometry +12+33 -composite \
    -font "$font_bold" -pointsize 44 -fill "#8a1400" -annotate +162+106 "Вежа" \
    -font "$font" -pointsize 20 -fill '#5a3a20' -annotate +164+140 "пірометр" \
    -annotate +164+164 "і реєстратор" \
    -filter Lanczos -resize 161x103\! "${jpg_opts[@]}" "$out/pictures/about-us-logo.jpg"
