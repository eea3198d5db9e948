#!/usr/bin/env python3
"""Builds the Debian package from a configured and built tree and checks what a user would install.

Usage: check_package.py --cpack CPACK --build-dir DIR --work-dir DIR --package NAME --version VERSION
                        --deb-version VERSION --app-id ID --icon-sizes 16;32;... --plugin-package NAME [--plugin-package NAME ...]

Exits non-zero with one line per problem found.
"""

import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

problems = []


def problem(text):
    problems.append(text)
    print(f"FAIL: {text}", flush=True)


def run(command, timeout=120, check=True, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, timeout=timeout, **kwargs)
    if check and result.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result


def build_package(args):
    """cpack on the build tree, into a folder of this test's own so scripts/package.sh's output stays put."""
    output = os.path.join(args.work_dir, "out")
    run([args.cpack, "--config", os.path.join(args.build_dir, "CPackConfig.cmake"), "-B", output], timeout=180)
    architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
    expected = f"{args.package}_{args.deb_version}_{architecture}.deb"
    debs = sorted(name for name in os.listdir(output) if name.endswith(".deb"))
    if debs != [expected]:
        raise SystemExit(f"cpack wrote {debs}, expected exactly [{expected!r}]")
    return os.path.join(output, expected), architecture


def check_file_list(args, deb):
    listing = run(["dpkg-deb", "--contents", deb]).stdout.splitlines()
    files = {}
    for line in listing:
        # drwxr-xr-x root/root         0 2024-10-01 10:40 ./usr/bin/
        fields = line.split(None, 5)
        mode, owner, path = fields[0], fields[1], fields[5]
        if owner != "root/root":
            problem(f"{path} belongs to {owner}, not root/root")
        if not mode.startswith("d"):
            files[path.removeprefix("./")] = mode

    expected = {
        "usr/bin/quivvoPad": "-rwxr-xr-x",
        f"usr/share/applications/{args.app_id}.desktop": "-rw-r--r--",
        f"usr/share/metainfo/{args.app_id}.metainfo.xml": "-rw-r--r--",
        "usr/share/icons/hicolor/scalable/apps/quivvoPad.svg": "-rw-r--r--",
        "usr/share/man/man1/quivvoPad.1.gz": "-rw-r--r--",
        f"usr/share/doc/{args.package}/copyright": "-rw-r--r--",
        f"usr/share/doc/{args.package}/changelog.gz": "-rw-r--r--",
    }
    for size in args.icon_sizes.split(";"):
        expected[f"usr/share/icons/hicolor/{size}x{size}/apps/quivvoPad.png"] = "-rw-r--r--"

    for path, mode in sorted(expected.items()):
        if path not in files:
            problem(f"the package lacks {path}")
        elif files[path] != mode:
            problem(f"{path} has mode {files[path]}, expected {mode}")
    for path in sorted(set(files) - set(expected)):
        problem(f"the package holds an unexpected file {path}")


def depends_names(depends):
    """Package names of a Depends field; each alternative of an 'a | b' counts."""
    names = set()
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            name = alternative.strip().split(" ", 1)[0].split(":", 1)[0]
            if name:
                names.add(name)
    return names


def owning_package(path_pattern):
    result = run(["dpkg-query", "--search", path_pattern], check=False)
    owners = {line.split(":", 1)[0] for line in result.stdout.splitlines() if ":" in line}
    return owners


def check_control(args, deb, architecture, root):
    fields = {}
    for name in ("Package", "Version", "Architecture", "Depends", "Maintainer", "Section", "Homepage",
                 "Description"):
        fields[name] = run(["dpkg-deb", "--field", deb, name]).stdout.strip()
    for name, wanted in (("Package", args.package), ("Version", args.deb_version), ("Architecture", architecture),
                         ("Section", "utils")):
        if fields[name] != wanted:
            problem(f"control field {name} is {fields[name]!r}, expected {wanted!r}")
    if not re.fullmatch(r"Brambleworth <[^<>@\s]+@[^<>@\s]+>", fields["Maintainer"]):
        problem(f"Maintainer {fields['Maintainer']!r} is not 'Brambleworth <address>'")
    if not fields["Homepage"].startswith("https://"):
        problem(f"Homepage {fields['Homepage']!r} is not an https address")
    description = fields["Description"].splitlines()
    if len(description) < 3:
        problem("Description lacks a long description below its synopsis")

    depends = depends_names(fields["Depends"])
    print(f"Depends: {fields['Depends']}")

    # Every library the packaged binary links must come from a package it depends on; dpkg-shlibdeps computed
    # the field, and this finds the owners on its own from the ELF header and dpkg's database.
    multiarch = run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"]).stdout.strip()
    binary = os.path.join(root, "usr/bin/quivvoPad")
    dynamic = run(["readelf", "--dynamic", binary]).stdout
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    if not any(name.startswith("libQt6Widgets.so") for name in needed):
        problem(f"the packaged binary does not link QtWidgets: NEEDED is {needed}")
    # Every picture the program shows is PNG or JPEG; the SVG sources are rendered when the pictures are made.
    if any(name.startswith("libQt6Svg") for name in needed):
        problem(f"the packaged binary links Qt SVG, which it never uses: NEEDED is {needed}")
    for soname in needed:
        owners = set()
        for folder in (f"/usr/lib/{multiarch}", f"/lib/{multiarch}"):
            owners |= owning_package(f"{folder}/{soname}")
        if not owners:
            problem(f"no installed package owns {soname}, which the binary links")
        elif not owners & depends:
            problem(f"Depends names none of {sorted(owners)}, the package(s) of {soname}")

    # Qt loads its platform plugins at run time, so dpkg-shlibdeps cannot see them.
    xcb_owners = owning_package(f"/usr/lib/{multiarch}/qt6/plugins/platforms/libqxcb.so")
    if not xcb_owners:
        problem("no installed package owns the xcb platform plugin libqxcb.so")
    elif not xcb_owners & depends:
        problem(f"Depends names none of {sorted(xcb_owners)}, the package(s) of the xcb platform plugin")
    for plugin_package in args.plugin_package:
        if plugin_package not in depends:
            problem(f"Depends lacks {plugin_package}")


def check_lintian(deb):
    command = ["lintian", "--display-info", "--pedantic"]
    if os.geteuid() == 0:
        command.append("--allow-root")
    result = run(command + [deb], timeout=180, check=False)
    output = (result.stdout + result.stderr).strip()
    print("lintian:" + ("\n" + output if output else " nothing to report"))
    errors = [line for line in output.splitlines() if line.startswith("E:")]
    for line in errors:
        problem(f"lintian: {line}")
    if result.returncode != 0 and not errors:
        problem(f"lintian failed ({result.returncode}) without an error tag")


def check_extracted(args, deb, root):
    desktop = os.path.join(root, f"usr/share/applications/{args.app_id}.desktop")
    metainfo = os.path.join(root, f"usr/share/metainfo/{args.app_id}.metainfo.xml")
    manual = os.path.join(root, "usr/share/man/man1/quivvoPad.1.gz")

    description = run(["file", "--brief", os.path.join(root, "usr/bin/quivvoPad")]).stdout.strip()
    if "stripped" not in description.split(", "):
        problem("usr/bin/quivvoPad is not stripped")

    result = run(["desktop-file-validate", desktop], check=False)
    if result.returncode != 0 or result.stdout.strip() or result.stderr.strip():
        problem(f"desktop-file-validate: {(result.stdout + result.stderr).strip() or result.returncode}")
    entry = {}
    with open(desktop, encoding="utf-8") as lines:
        for line in lines:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep and not key.startswith("["):
                entry[key] = value
    for key, wanted in (("Name", "quivvoPad"), ("Exec", "/usr/bin/quivvoPad"), ("Icon", "quivvoPad"),
                        ("Terminal", "false"), ("X-KDE-Wayland-Interfaces", "org_kde_kwin_fake_input")):
        if entry.get(key) != wanted:
            problem(f"desktop entry {key}={entry.get(key)!r}, expected {wanted!r}")
    if "Utility" not in entry.get("Categories", "").split(";"):
        problem(f"desktop entry Categories={entry.get('Categories')!r} lacks Utility")

    result = run(["appstreamcli", "validate", "--no-net", "--no-color", metainfo], check=False)
    if result.returncode != 0:
        problem(f"appstreamcli validate: {(result.stdout + result.stderr).strip()}")
    component = ElementTree.parse(metainfo).getroot()
    if component.findtext("id") != args.app_id:
        problem(f"metainfo id {component.findtext('id')!r}, expected {args.app_id!r}")
    if component.findtext("launchable[@type='desktop-id']") != f"{args.app_id}.desktop":
        problem("metainfo launchable does not name the installed desktop entry")
    if component.findtext("provides/binary") != "quivvoPad":
        problem("metainfo does not provide the binary quivvoPad")
    releases = [release.get("version") for release in component.findall("releases/release")]
    if not releases or releases[0] != args.version:
        problem(f"metainfo's newest release is {releases[:1]}, expected {args.version}")
    if component.find("screenshots/screenshot[@type='default']/image") is None:
        problem("metainfo has no default screenshot")

    with gzip.open(manual, "rt", encoding="utf-8") as page:
        source = page.read()
    if f"quivvoPad {args.version}" not in source:
        problem(f"the manual page does not name version {args.version}")
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "ENVIRONMENT", "\"SEE ALSO\""):
        if f"\n.SH {section}\n" not in source:
            problem(f"the manual page lacks the section {section}")
    result = run(["man", "--warnings", "--local-file", manual], check=False,
                 env={**os.environ, "MANWIDTH": "80", "MAN_DISABLE_SECCOMP": "1"})
    if result.returncode != 0 or result.stderr.strip():
        problem(f"man --warnings: {result.stderr.strip() or result.returncode}")
    if "quivvoPad - keep the computer from seeing its user as idle" not in result.stdout:
        problem("the rendered manual page lacks its NAME line")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--deb-version", required=True, help="the package's version: the version and its release tag")
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--icon-sizes", required=True)
    parser.add_argument("--plugin-package", action="append", default=[])
    args = parser.parse_args()

    shutil.rmtree(args.work_dir, ignore_errors=True)
    os.makedirs(args.work_dir)
    deb, architecture = build_package(args)
    print(f"built {deb}")
    root = os.path.join(args.work_dir, "root")
    run(["dpkg-deb", "--extract", deb, root])

    check_file_list(args, deb)
    check_control(args, deb, architecture, root)
    check_extracted(args, deb, root)
    check_lintian(deb)

    if problems:
        print(f"{len(problems)} problem(s) in {os.path.basename(deb)}")
        return 1
    print(f"{os.path.basename(deb)}: file list, control fields, lintian, desktop entry and metainfo are fine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
