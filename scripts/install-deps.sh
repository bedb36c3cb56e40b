#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test KVeSocial.
# Safe to run again: apt is only called when something is missing. The spreadsheet
# export adds its packages when it is built.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev libxml2-utils libssl-dev openssl libcurl4-openssl-dev zlib1g-dev
  libsqlite3-dev
  xmlsec1 libxmlsec1-dev python3-dbf libdbd-xbase-perl
  # MySQL history mirror: the client library, and for its tests the server and client
  # programs only (the -core packages install no system service).
  libmariadb-dev mariadb-server-core mariadb-client-core python3
  # The window: Qt 6 Widgets and its platform plugins (xcb for a desktop, offscreen for
  # the window tests).
  qt6-base-dev qt6-qpa-plugins
  # Qt's own dialogs (file choosers, standard buttons) in Brazilian Portuguese.
  qt6-translations-l10n
  # Spreadsheet export, and the independent reader its tests check the files with.
  libxlsxwriter-dev python3-openpyxl
  # The reports' PDF files, read back as text by the window tests.
  poppler-utils
)

# One query for all of them: on a machine that has everything this is the whole run.
declare -A installed=()
while read -r state name; do
  [ "$state" = ii ] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
