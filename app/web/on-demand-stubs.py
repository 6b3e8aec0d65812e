#!/usr/bin/env python3
"""Writes on-demand.js: for each file the site leaves out of its start-up download, what the
page puts in the game's file system in its place until the game fetches it: a PNG's first 33
bytes (signature and header, so the game knows the picture's size), or an empty file."""

import base64
import glob
import json
import os
import sys

PNG_HEAD = 33  # the signature (8) and the IHDR chunk (25)


def main():
    assets, output, patterns = sys.argv[1], sys.argv[2], sys.argv[3:]
    stubs = {}
    for pattern in patterns:
        for path in sorted(glob.glob(os.path.join(assets, pattern))):
            head = b""
            if path.endswith(".png"):
                with open(path, "rb") as f:
                    head = f.read(PNG_HEAD)
            rel = os.path.relpath(path, assets).replace(os.sep, "/")
            stubs["/assets/" + rel] = base64.b64encode(head).decode()
    with open(output, "w") as f:
        f.write("// Made by app/web/on-demand-stubs.py: the files the game fetches when it needs them.\n")
        f.write("var Module = typeof Module != 'undefined' ? Module : {};\n")
        f.write("Module.onDemandStubs = " + json.dumps(stubs, indent=0) + ";\n")


if __name__ == "__main__":
    main()
