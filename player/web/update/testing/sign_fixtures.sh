#!/usr/bin/env bash
# Copies of the installer probe: signed by the player's test signer, by
# another signer, and unsigned.
# usage: sign_fixtures.sh CERT_DIR PROBE.exe OUT_DIR
set -euo pipefail
certs=$1 probe=$2 out=$3
mkdir -p "$out"
sign() {
  rm -f "$out/$2"
  osslsigncode sign -certs "$certs/$1.pem" -key "$certs/$1.key" -n "Vaz test" -h sha256 \
    -in "$probe" -out "$out/$2" >/dev/null
}
sign signer-a player-signed.exe
sign signer-a installer-a.exe
sign signer-b installer-b.exe
cp "$probe" "$out/installer-none.exe"
touch "$out/.stamp"
