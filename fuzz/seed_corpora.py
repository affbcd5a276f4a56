#!/usr/bin/env python3
"""Makes the fuzz targets' seed corpora from the project's own files.

    seed_corpora.py SOURCE_DIR OUT_DIR

OUT_DIR/script: every scenario script under tests/ and docs/; OUT_DIR/manifest: the manifests;
OUT_DIR/pixel_art: every .pix a manifest names, after the line "WIDTH HEIGHT [icon]" that the
manifest gives it (the compiler's faulty test pictures as 4 x 3); OUT_DIR/dialog_template:
every .dlg; OUT_DIR/settings: the settings file shown in docs/desktop.md, and small files with
what its list of keys may hold; OUT_DIR/options: each option of the table in
platform/host/options.cpp on a command line of its kind, arguments ended by NUL bytes.
"""
import pathlib
import re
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


# Settings beyond the example in the docs: quoted names, numbers, the byte-order mark, comments.
SETTINGS = {
    "keys_of_every_form.ini": '[keys]\nleft = A, keypad 4, "Keypad ,", ",", 158, 001, 000\n'
                              '[controller]\nreturn = b, X, 20\n',
    "byte_order_mark.ini": "\ufeff; written by hand\n[window]\r\nscale=2\r\nfullscreen = on\n",
    "broken.ini": '[window]\nscale = 9\n[keys]\nleft = "Keypad ,\n',
}

# An example value of each kind an option takes.
EXAMPLE_VALUES = {"N": "2", "FILE": "game.scn", "OUT.png": "out.png", "OUT.json": "out.json"}


def SettingsFiles(desktop_doc):
    """The indented example of the settings file in the desktop docs."""
    lines = desktop_doc.read_text(encoding="utf-8").splitlines()
    start = lines.index("    [window]")
    example = []
    for line in lines[start:]:
        if line and not line.startswith("    "):
            break
        example.append(line[4:])
    yield "desktop_md.ini", "\n".join(example).strip() + "\n"
    yield from SETTINGS.items()


def CommandLines(option_table):
    """(name, arguments) for each option of the table, on a command line of its kind."""
    entries = re.findall(r'\{OptionId::(\w+), "(--[\w-]+)", (?:\'(\w)\'|0), "([^"]*)",\s*'
                         r'OptionGroup::(\w+)', option_table.read_text(encoding="utf-8"))
    for option_id, name, short, value_name, group in entries:
        arguments = [name] + ([EXAMPLE_VALUES.get(value_name, "x")] if value_name else [])
        if group == "Headless" and name != "--headless":
            arguments = ["--headless", "--script", "game.scn"] + arguments
        yield option_id, arguments
        if short:
            yield option_id + "_short", ["-" + short]
        if value_name:
            yield option_id + "_equals", arguments[:-2] + ["=".join(arguments[-2:])]


def main(source, out):
    source, out = pathlib.Path(source), pathlib.Path(out)
    shutil.rmtree(out, ignore_errors=True)
    for name in ("script", "manifest", "pixel_art", "dialog_template", "settings", "options"):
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
    for name, text in SettingsFiles(source / "docs" / "desktop.md"):
        (out / "settings" / name).write_text(text, encoding="utf-8")
    for name, arguments in CommandLines(source / "platform" / "host" / "options.cpp"):
        (out / "options" / name).write_bytes(b"".join(a.encode() + b"\0" for a in arguments))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: seed_corpora.py SOURCE_DIR OUT_DIR")
    main(sys.argv[1], sys.argv[2])
