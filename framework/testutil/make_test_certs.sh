#!/usr/bin/env bash
# Certificates for the tests of HTTPS and signed installers: a test root, a
# server certificate for 127.0.0.1 and two code-signing certificates.
# usage: make_test_certs.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
days=3650
openssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.pem -days $days \
  -subj "/CN=Vaz Test Root" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl x509 -in root.pem -outform DER -out root.der
leaf() {  # name subject extensions
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2" 2>/dev/null
  printf '%s\n' "$3" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA root.pem -CAkey root.key -CAcreateserial -out "$1.pem" -days $days \
    -extfile "$1.ext" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
}
leaf server "/CN=127.0.0.1" \
  "$(printf 'subjectAltName=DNS:127.0.0.1,IP:127.0.0.1\nextendedKeyUsage=serverAuth\nkeyUsage=digitalSignature,keyEncipherment')"
leaf signer-a "/CN=Vaz Player Signer" "$(printf 'extendedKeyUsage=codeSigning\nkeyUsage=digitalSignature')"
leaf signer-b "/CN=Someone Else" "$(printf 'extendedKeyUsage=codeSigning\nkeyUsage=digitalSignature')"
touch .stamp
