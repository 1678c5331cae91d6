#!/usr/bin/env python3
"""Serves a built site (build-web/site) on 127.0.0.1 as any static host would,
with the types a browser wants for modules, wasm and the manifest.

    tools/serve_site.py [FOLDER] [PORT]
"""
import functools
import http.server
import sys

folder = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
        ".wav": "audio/wav",
    }

    def end_headers(self):
        # A new build is seen at the next reload; the service worker keeps
        # the copy for offline use.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", port), functools.partial(Handler, directory=folder))
print(f"Pelorin is served at http://127.0.0.1:{port}/ (from {folder}; Ctrl+C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
