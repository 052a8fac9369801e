#!/usr/bin/python3
# AES-256-GCM records of the swap-file encryption, made by python3-cryptography: for each line
# "<key hex> <nonce hex> <block number> <plaintext hex or ->" prints the record "<nonce><ciphertext><tag>"
# in hex, the block number bound as its 8 little-endian bytes of associated data.
import struct
import sys

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

for line in sys.stdin:
    key, nonce, block, plain = line.split()
    plain = b'' if plain == '-' else bytes.fromhex(plain)
    nonce = bytes.fromhex(nonce)
    sealed = AESGCM(bytes.fromhex(key)).encrypt(nonce, plain, struct.pack('<q', int(block)))
    print((nonce + sealed).hex())
