#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those missing.
set -euo pipefail

PACOTES=(
  build-essential cmake ninja-build pkg-config git ccache mold
  qt6-base-dev qt6-base-dev-tools libgl-dev libegl-dev libxkbcommon-dev
  firebird3.0-server-core libfbclient2 firebird-dev firebird3.0-utils
  libzip-dev libxlsxwriter-dev zlib1g-dev libssl-dev libcups2-dev
  fonts-liberation2 fontconfig
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n
  poppler-utils zip unzip p7zip-full
)

faltam=()
for p in "${PACOTES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltam+=("$p")
  fi
done

if [ ${#faltam[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalando: ${faltam[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${faltam[@]}"
