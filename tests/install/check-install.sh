#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop finds there: the program,
# the desktop entry, the icons in every size and the AppStream metainfo, each valid.
set -euo pipefail
build_dir=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build_dir" --prefix "$stage/usr" >/dev/null
id=cn.lanque.Client
test -x "$stage/usr/bin/lanque-client"
# The sound, secret-store and signature modules sit where the program looks for them (its lib
# folder), and the program itself does not load their libraries at start.
for module in lanque-sound lanque-keyring lanque-signature; do
    test -f "$(find "$stage/usr/lib" -path "*/lanque-client/lib$module.so" | head -n1)"
done
if readelf -d "$stage/usr/bin/lanque-client" | grep -E 'NEEDED.*(Multimedia|keychain|libcrypto)'; then
    echo "install: lanque-client links the libraries of its modules" >&2
    exit 1
fi
desktop-file-validate "$stage/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/$id.metainfo.xml"
test -s "$stage/usr/share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 24 32 48 64 128 256; do
    icon="$stage/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    file "$icon" | grep -q "PNG image data, $size x $size"
done
# The desktop entry starts what was installed, under the icon that was installed.
grep -qx 'Exec=lanque-client' "$stage/usr/share/applications/$id.desktop"
grep -qx "Icon=$id" "$stage/usr/share/applications/$id.desktop"
# The command line beside the client, with its manual page and bash completion; it links
# neither Qt Gui nor Widgets.
test -x "$stage/usr/bin/lanque"
if readelf -d "$stage/usr/bin/lanque" | grep -E 'NEEDED.*(Qt6Gui|Qt6Widgets)'; then
    echo "install: lanque links Qt Gui or Widgets" >&2
    exit 1
fi
test -s "$stage/usr/share/man/man1/lanque.1"
LANG=C.UTF-8 groff -man -ww -z -K utf8 -Tutf8 "$stage/usr/share/man/man1/lanque.1" 2>&1 | { ! grep .; }
bash -n "$stage/usr/share/bash-completion/completions/lanque"
echo "install: program, command line, manual page, completion, desktop entry, icons and metainfo in place and valid"
