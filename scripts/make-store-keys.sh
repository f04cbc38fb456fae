#!/usr/bin/env bash
# Makes the key pair of the billing sandbox: store-private.pem (settings key
# storeSandboxPrivateKey, signs the sandbox's receipts) and store-public.pem (storePublicKey,
# what the gateway verifies receipts with). For tests and the local test peer only.
# Usage: scripts/make-store-keys.sh DIR
set -euo pipefail
dir="${1:?usage: make-store-keys.sh DIR}"
mkdir -p "$dir"
umask 077
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$dir/store-private.pem" 2>/dev/null
openssl pkey -in "$dir/store-private.pem" -pubout -out "$dir/store-public.pem"
