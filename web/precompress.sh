#!/bin/sh
# Writes a compressed copy beside each FILE given, FILE.gz (gzip) and, where
# Debian's brotli is installed, FILE.br, which web/serve.py sends to the
# browsers that accept them. The program and its code are compressed
# hardest (they shrink most); the content, mostly pictures and sounds that
# are compressed already, at a quicker level.
set -e
for f; do
  gzip -9 -n -k -f "$f" &
  if command -v brotli > /dev/null; then
    case $f in
      *.data) brotli -f -k -q 9 "$f" & ;;
      *) brotli -f -k -q 11 "$f" & ;;
    esac
  fi
done
wait
