#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every help page of every language, laid out by a real browser (headless Chromium) at a
# phone's width and a desktop's, with the pages' own font: no element may reach past the
# page's right edge (a word or a command too long for its line, a picture wider than the
# page), and the page may not scroll sideways.
#
#   tests/translations/help_pages_fit.sh DATA-HELP-FOLDER [WORK-FOLDER]
set -euo pipefail
help=$(realpath "${1:?usage: help_pages_fit.sh data/help [work folder]}")
work=${2:-$(mktemp -d)}
mkdir -p "$work"
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "help pages: chromium is not installed (tools/install-deps.sh test)" >&2; exit 1; }

pages=$(cd "$help" && find . -name '*.html' | sort | sed 's|^\./||')
[ -n "$pages" ] || { echo "help pages: none under $help" >&2; exit 1; }

# One page that lays every help page out in a frame of each width, once its fonts are
# loaded, and writes what reaches too far into its own text, ending with a line that says
# it is done.
checker=$work/check-help-pages.html
{
    echo '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><pre id="out"></pre><script>'
    printf 'const pages = ['
    for page in $pages; do printf '"%s",' "file://$help/$page"; done
    echo '];'
    cat <<'SCRIPT'
const widths = [360, 1024];
const out = document.getElementById("out");
function report(line) { out.textContent += line + "\n"; }
function describe(e) {
  const text = (e.textContent || e.getAttribute("src") || "").trim().replace(/\s+/g, " ");
  return "<" + e.tagName.toLowerCase() + "> \"" + text.slice(0, 50) + "\"";
}
function check(page, width) {
  return new Promise((resolve) => {
    const frame = document.createElement("iframe");
    frame.style.width = width + "px";
    frame.style.height = "700px";
    frame.onload = async () => {
      const doc = frame.contentDocument;
      if (!doc) { report("FAIL " + page + ": could not be read"); resolve(); return; }
      await doc.fonts.ready;
      for (const img of doc.images) {
        if (!img.complete) await new Promise((r) => { img.onload = img.onerror = r; });
      }
      const view = doc.documentElement.clientWidth;
      if (doc.documentElement.scrollWidth > view) {
        report("FAIL " + page + " at " + width + " px: the page scrolls sideways (" +
               doc.documentElement.scrollWidth + " px wide)");
      }
      for (const e of doc.body.querySelectorAll("*")) {
        const r = e.getBoundingClientRect();
        if (r.width > 0 && r.right > view + 0.5) {
          report("FAIL " + page + " at " + width + " px: " + describe(e) + " reaches " +
                 Math.round(r.right) + " px of " + view);
        } else if (e.clientWidth > 0 && e.scrollWidth > e.clientWidth + 1) {
          report("FAIL " + page + " at " + width + " px: the text of " + describe(e) +
                 " runs out of its box (" + e.scrollWidth + " px in " + e.clientWidth + ")");
        }
      }
      frame.remove();
      resolve();
    };
    frame.src = page;
    document.body.appendChild(frame);
  });
}
(async () => {
  for (const page of pages) for (const width of widths) await check(page, width);
  report("CHECKED " + pages.length + " pages");
})();
SCRIPT
    echo '</script></body></html>'
} >"$checker"

# The browser's virtual time runs the checker to its end however busy the machine is; the
# last line tells that it got there.
"$browser" --headless --no-sandbox --disable-gpu --allow-file-access-from-files \
    --user-data-dir="$work/profile" --virtual-time-budget=600000 --dump-dom \
    "file://$checker" >"$work/result.html" 2>"$work/browser.log" || true
result=$(sed -n '/<pre id="out">/,/<\/pre>/p' "$work/result.html" | sed 's/<[^>]*>//g')
if ! grep -q '^CHECKED' <<<"$result"; then
    echo "help pages: the browser did not finish laying out the pages (no CHECKED line)" >&2
    tail -n 20 "$work/browser.log" >&2
    exit 1
fi
if grep -q '^FAIL' <<<"$result"; then
    grep '^FAIL' <<<"$result" | sed 's/&quot;/"/g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g' >&2
    exit 1
fi
grep '^CHECKED' <<<"$result"
