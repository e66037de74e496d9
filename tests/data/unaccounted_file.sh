#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The data copyright check can fail: in a scratch copy of the data and its copyright files,
# it passes as the generator left them, then fails naming a picture copied in by hand.
# Usage: unaccounted_file.sh SOURCE_DIR CHECK_PROGRAM
set -euo pipefail
source_dir=$1
check=$2
scratch=$(mktemp -d /tmp/pikabo-unaccounted.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/resources" "$scratch/.reuse"
cp -r "$source_dir/data" "$source_dir/resources/copyright" "$scratch/"
mv "$scratch/copyright" "$scratch/resources/copyright"
cp "$source_dir"/resources/dialog.tga "$source_dir"/resources/icon*.tga \
    "$source_dir"/resources/icon-*.png "$scratch/resources/"
cp "$source_dir/.reuse/dep5" "$scratch/.reuse/dep5"

if ! PIKABO_CHECK_ROOT=$scratch "$check" > "$scratch/before.log" 2>&1; then
    cat "$scratch/before.log"
    echo "FAIL: the check should pass on the untouched copy in $scratch"
    exit 1
fi

cp "$scratch/data/gfx/arrow.tga" "$scratch/data/gfx/stray.tga"
if PIKABO_CHECK_ROOT=$scratch "$check" > "$scratch/after.log" 2>&1; then
    cat "$scratch/after.log"
    echo "FAIL: the check passed with data/gfx/stray.tga, which the generator never made"
    exit 1
fi
if ! grep -q "data/gfx/stray.tga is not accounted for" "$scratch/after.log"; then
    cat "$scratch/after.log"
    echo "FAIL: the check failed without naming data/gfx/stray.tga"
    exit 1
fi
echo "the check fails for data/gfx/stray.tga, a file the generator never made"
