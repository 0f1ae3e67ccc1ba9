#!/usr/bin/env bash
# Makes the phone-sized pictures under content/pictures/ from Debian's wallpaper and icon packages.
# Run by hand (not by the build) after `scripts/setup --assets`; the game ships the results, so
# none of these packages is needed to build or play. CREDITS names each source and its licence.
# Wallpapers and gallery pictures are cut to the portrait phone screen (540 x 960, JPEG quality
# 80, baseline: a progressive JPEG takes twice as long to decode, and the wallpaper is decoded
# before the first frame shows); the last column says which part of a landscape picture the cut
# keeps: a gravity (center, west, east) or the cut's middle as a fraction of the width (0.65).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/content/pictures"
bg=/usr/share/backgrounds
kde=/usr/share/wallpapers
icons=/usr/share/icons/Papirus/128x128/apps

# destination (under content/pictures) | source file | part kept
pictures=(
  "Marrowgate Scene/Wallpapers/marrowgate.jpg|$kde/EveningGlow/contents/images/2560x1600.jpg|center"
  "Marrowgate Scene/Wallpapers/fogpier.jpg|$kde/ColdRipple/contents/images/2560x1600.jpg|center"
  "Marrowgate Scene/Wallpapers/nightsea.jpg|$kde/DarkestHour/contents/images/2560x1600.jpg|center"
  "Marrowgate Scene/Wallpapers/storm.jpg|$bg/mate/nature/Storm.jpg|center"
  "Marrowgate Scene/Gallery/boardwalk.jpg|$kde/BytheWater/contents/images/2560x1600.jpg|west"
  "Marrowgate Scene/Gallery/bridge.jpg|$bg/Bridge_by_Sander_Klootwijk.jpg|center"
  "Marrowgate Scene/Gallery/kite.jpg|$kde/Kite/contents/images/2560x1600.jpg|0.65"
  "Marrowgate Scene/Gallery/facade.jpg|$kde/Grey/contents/images/2560x1600.jpg|center"
  "Marrowgate Scene/Gallery/midnight.jpg|$kde/summer_1am/contents/images/2560x1600.jpg|center"
  "Marrowgate Scene/Gallery/dunes.jpg|$bg/mate/nature/Dune.jpg|center"
  "Thornlea Scene/Wallpapers/thornlea.jpg|$bg/aitzgorri_by_Aitzol_Berasategi.jpg|east"
  "Thornlea Scene/Wallpapers/forestpath.jpg|$kde/Path/contents/images/2560x1600.jpg|center"
  "Thornlea Scene/Wallpapers/mountaintrail.jpg|$bg/picosdeeuropa_by_Aitzol_Berasategi.jpg|center"
  "Thornlea Scene/Wallpapers/dandelions.jpg|$bg/seeding_by_Clements_Engelhardt.jpg|center"
  "Thornlea Scene/Gallery/dogs.jpg|$bg/friends_by_Aitzol_Berasategi.jpg|center"
  "Thornlea Scene/Gallery/stream.jpg|$bg/life_by_Aitzol_Berasategi.jpg|center"
  "Thornlea Scene/Gallery/nuthatch.jpg|$bg/Kleiber_by_Lukas_Baubkus.jpg|center"
  "Thornlea Scene/Gallery/dragonfly.jpg|$bg/Dragonfly_by_Bolly.jpg|center"
  "Thornlea Scene/Gallery/ladybird.jpg|$bg/mate/nature/LadyBird.jpg|0.68"
  "Thornlea Scene/Gallery/leaf.jpg|$kde/FallenLeaf/contents/images/2560x1600.jpg|east"
  "Thornlea Scene/Gallery/sunset.jpg|$bg/sunset_by_Aitzol_Berasategi.jpg|center"
  "Ashgrove Room/Wallpapers/room.jpg|$bg/Wine_by_Jakkub_Mede.jpg|center"
  "Ashgrove Room/Wallpapers/lamps.jpg|$bg/free_by_Peter_Nerlich.jpg|center"
  "Ashgrove Room/Wallpapers/cups.jpg|$kde/ColorfulCups/contents/images/2560x1600.jpg|center"
  "Ashgrove Room/Wallpapers/raindrops.jpg|$bg/mate/nature/RainDrops.jpg|center"
  "Ashgrove Room/Gallery/fig.jpg|$bg/Picture_0B_by_freespace.jpg|center"
  "Ashgrove Room/Gallery/brushes.jpg|$bg/Picture_1A_by_freespace.jpg|center"
  "Ashgrove Room/Gallery/clock.jpg|$bg/greentock_by_Peter_Nerlich.jpg|center"
  "Ashgrove Room/Gallery/waterdrop.jpg|$bg/mate/nature/Aqua.jpg|0.6"
  "Ashgrove Room/Gallery/woodgrain.jpg|$bg/mate/nature/Wood.jpg|center"
  "Ashgrove Room/Gallery/painting.jpg|$bg/Painting-Colors_by__herobrine7gamer.jpg|center"
)

# app icon | Papirus icon name
appicons=(
  "messages|internet-chat"
  "zuroze|internet-web-browser"
  "gallery|multimedia-photo-viewer"
  "music|multimedia-audio-player"
  "settings|preferences-system"
)

magick=/usr/bin/convert # ImageMagick itself, not any wrapper earlier on PATH
for entry in "${pictures[@]}"; do
  IFS='|' read -r dest src gravity <<<"$entry"
  mkdir -p "$(dirname "$out/$dest")"
  cut=(-gravity "$gravity" -extent 540x960)
  if [[ $gravity =~ ^0\.[0-9]+$ ]]; then
    read -r w h < <(identify -format '%w %h\n' "$src[0]")
    scaled=$(((w * 960 + h - 1) / h))
    x=$(awk -v f="$gravity" -v s="$scaled" 'BEGIN { x = int(f * s - 270); if (x > s - 540) x = s - 540; if (x < 0) x = 0; print x }')
    cut=(-crop "540x960+$x+0" +repage)
  fi
  "$magick" "$src" -auto-orient -resize '540x960^' "${cut[@]}" -strip -interlace none -quality 80 "$out/$dest"
  echo "$dest"
done

mkdir -p "$out/icons"
for entry in "${appicons[@]}"; do
  IFS='|' read -r name icon <<<"$entry"
  rsvg-convert -w 96 -h 96 "$icons/$icon.svg" -o "$out/icons/$name.png"
  echo "icons/$name.png"
done
