#!/usr/bin/env bash
# The generated AppStream metainfo passes `appstreamcli validate --pedantic`
# and `appstream-util validate-relax` (both offline) without errors or
# warnings, and launches the desktop entry built beside it.
#
#   metainfo_test.sh METAINFO_FILE DESKTOP_FILE VERSION
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/packaging/lib.sh
source "$here/lib.sh"

(($# == 3)) || { pkg_say "usage: $0 METAINFO_FILE DESKTOP_FILE VERSION" >&2; exit 2; }
metainfo=$1
desktop=$2
version=$3
pkg_require_tools appstreamcli appstream-util
[[ -f $metainfo ]] || pkg_fail "no metainfo at $metainfo"

# appstreamcli fails on errors and warnings; infos and pedantic notes pass.
appstreamcli validate --no-net --pedantic --no-color "$metainfo" || pkg_fail "appstreamcli rejects $metainfo"
# The other validator, which software centres built on appstream-glib use;
# it wants, among others, an update contact.
appstream-util validate-relax --nonet "$metainfo" || pkg_fail "appstream-util rejects $metainfo"

# What the validator cannot see: that the ids agree with the files beside it.
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[[ $(basename "$metainfo") == "$id.metainfo.xml" ]] || pkg_fail "file name $(basename "$metainfo") does not match id $id"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ $launchable == "$(basename "$desktop")" ]] || pkg_fail "launchable $launchable is not the desktop entry $(basename "$desktop")"
[[ -f $desktop ]] || pkg_fail "the launchable desktop entry $desktop was not generated"
# The newest release, listed first, is the version being built.
release=$(grep -m1 -o '<release [^>]*>' "$metainfo")
[[ $release == "<release version=\"$version\" date=\"2026-12-24\"/>" ]] || pkg_fail "the first release is $release, not $version"
if grep -Eq '@[A-Z_]+@' "$metainfo"; then
    pkg_fail "an unsubstituted @VARIABLE@ is left: $(grep -E '@[A-Z_]+@' "$metainfo")"
fi
pkg_say "metainfo OK"
