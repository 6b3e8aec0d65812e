#!/usr/bin/env python3
"""Writes the site's service worker: the worker's source (coi-sw.js) after a list of every file
of this build with its SHA-256 (the integrity a fetch checks), which of them the worker stores
when it is installed, and the build's id, made from those hashes. A new build is a new worker,
whose cache is its own."""

import base64
import hashlib
import json
import os
import sys

# Stored at install: what the game needs before its first frame, and the page around it. The
# levels' pictures and the music come later, each stored once it has been fetched.
UP_FRONT = ["index.html", "spotdiff-page.js", "spotdiff-lifecycle.js", "manifest.webmanifest",
            "on-demand.js",
            "spotdiff.data.js", "spotdiff.js", "spotdiff.wasm", "spotdiff.worker.js",
            "spotdiff.data"]
LATER = ["icons", "assets"]


def digest(path):
    sha = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            sha.update(block)
    return "sha256-" + base64.b64encode(sha.digest()).decode()


def site_files(site):
    files = {}
    for name in UP_FRONT:
        for variant in (name, name + ".gz"):
            if os.path.isfile(os.path.join(site, variant)):
                files[variant] = digest(os.path.join(site, variant))
        if name not in files:
            sys.exit("offline-files: the site has no " + name)
    for folder in LATER:
        for root, _, names in os.walk(os.path.join(site, folder)):
            for name in sorted(names):
                path = os.path.join(root, name)
                files[os.path.relpath(path, site).replace(os.sep, "/")] = digest(path)
    return dict(sorted(files.items()))


def main():
    site, source, output = sys.argv[1:4]
    files = site_files(site)
    build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    with open(source) as f:
        worker = f.read()
    icons = [name for name in files if name.startswith("icons/")]
    with open(output, "w") as f:
        f.write("// Made by app/web/offline-files.py from coi-sw.js and the files of this build.\n")
        f.write("const Build = " + json.dumps(build) + ";\n")
        f.write("const UpFront = " + json.dumps(UP_FRONT + icons) + ";\n")
        f.write("const Files = " + json.dumps(files, indent=0) + ";\n")
        f.write(worker)


if __name__ == "__main__":
    main()
