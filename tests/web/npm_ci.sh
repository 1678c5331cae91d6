#!/bin/sh
# puppeteer-core as package-lock.json pins it, into tests/web/node_modules,
# from the npm registry; again only when the lock file changed. It downloads
# no browser: the tests drive Debian's Chromium.
cd "$(dirname "$0")" || exit 2
stamp=node_modules/.pelorin-lock
if [ -f "$stamp" ] && cmp -s package-lock.json "$stamp"; then
  echo "puppeteer-core is installed as package-lock.json pins it"
  exit 0
fi
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error || exit 1
cp package-lock.json "$stamp"
