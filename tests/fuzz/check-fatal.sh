#!/bin/sh
# Runs the sanitizer check program: it must fail, and with a sanitizer report.
if out=$("$1" 2>&1); then
  echo "a sanitizer report did not stop the program:"
  echo "$out"
  exit 1
fi
if ! echo "$out" | grep -q "runtime error"; then
  echo "the program failed without a sanitizer report:"
  echo "$out"
  exit 1
fi
echo "a sanitizer report stops the program"
