#!/usr/bin/env python3
"""Makes the fuzz targets' seed corpora from the project's own files.

    seed_corpora.py SOURCE_DIR OUT_DIR

OUT_DIR/script: every scenario script under tests/ and docs/; OUT_DIR/manifest: the manifests;
OUT_DIR/pixel_art: every .pix a manifest names, after the line "WIDTH HEIGHT [icon]" that the
manifest gives it (the compiler's faulty test pictures as 4 x 3); OUT_DIR/dialog_template:
every .dlg.
"""
import pathlib
import shlex
import shutil
import sys


def PixelArt(manifest):
    """(path, header) of every picture a manifest names."""
    for line in manifest.read_text(encoding="utf-8").splitlines():
        try:
            fields = shlex.split(line.split("#", 1)[0])
        except ValueError:
            continue
        if len(fields) >= 6 and fields[0] == "bitmap" and fields[5].endswith(".pix"):
            yield manifest.parent / fields[5], f"{fields[3]} {fields[4]}"
        elif len(fields) == 5 and fields[0] == "icon":
            yield manifest.parent / fields[3], "32 32 icon"
            yield manifest.parent / fields[4], "16 16 icon"


def main(source, out):
    source, out = pathlib.Path(source), pathlib.Path(out)
    shutil.rmtree(out, ignore_errors=True)
    for name in ("script", "manifest", "pixel_art", "dialog_template"):
        (out / name).mkdir(parents=True)

    def Keep(kind, path, header=None):
        name = str(path.relative_to(source)).replace("/", "_")
        data = path.read_bytes()
        if header is not None:
            data = header.encode() + b"\n" + data
        (out / kind / name).write_bytes(data)

    for top in ("tests", "docs"):
        for script in sorted((source / top).rglob("*.scn")):
            Keep("script", script)
    manifests = [source / "resources" / "manifest.txt",
                 *sorted((source / "tests" / "rescomp" / "fixtures").rglob("manifest.txt"))]
    for manifest in manifests:
        Keep("manifest", manifest)
        for picture, header in PixelArt(manifest):
            if picture.is_file():
                Keep("pixel_art", picture, header)
    # The faulty pictures of the compiler's tests stand in for the 4 x 3 tile.
    for picture in sorted((source / "tests" / "rescomp" / "fixtures" / "bad").glob("*.pix")):
        Keep("pixel_art", picture, "4 3")
    for top in ("resources", "tests/rescomp/fixtures"):
        for dialog in sorted((source / top).rglob("*.dlg")):
            Keep("dialog_template", dialog)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: seed_corpora.py SOURCE_DIR OUT_DIR")
    main(sys.argv[1], sys.argv[2])
