#!/usr/bin/env bash
# Installs what building, running and testing the tool needs, from Debian's
# package archive. Does nothing when everything is already there. Installing
# needs root: it runs as root, or asks sudo (and says what to do without it).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev libudev-dev libqcustomplot-dev
  libqt6gui6 libjpeg62-turbo
  libgtest-dev libbenchmark-dev
  locales fonts-dejavu-core xdg-utils xvfb xauth
  poppler-utils
  desktop-file-utils appstream
  dpkg-dev lintian
)

. "$(dirname "$0")/as-root.sh"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if ! can_be_root; then
    echo "Installing needs root, and sudo is not installed. As root, run:" >&2
    echo "    apt-get update && apt-get install ${missing[*]}" >&2
    echo "then this script again (or install sudo and add yourself to the sudo group)." >&2
    exit 1
  fi
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# The tests prove that decimal texts keep "." under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen
fi
