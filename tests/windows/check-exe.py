#!/usr/bin/python3
"""Reads the built zellory.exe back: a 32-bit GUI program that needs no DLL
beyond the system's, its version record exactly as designed, its manifest (id 1, common
controls 6, DPI aware, run as the invoker) and its icon (32x32 and 16x16, 16
colours).

    check-exe.py ZELLORY.EXE VERSION

VERSION is the project's version (2.2.0.0). Prints one line per check and
exits 1 when any fails. Uses Debian's python3-pefile (run it with
/usr/bin/python3: another python on PATH may lack the module).
"""
import struct
import sys
import xml.etree.ElementTree as ET

import pefile

# The DLLs a Windows installation always has; anything else would have to be
# shipped beside the program.
SYSTEM_DLLS = {
    'kernel32.dll', 'user32.dll', 'gdi32.dll', 'comctl32.dll', 'shell32.dll', 'msvcrt.dll', 'advapi32.dll',
}
EXPECTED_STRINGS = {
    'ProductName': 'Zellory',
    'InternalName': 'Zellory',
    'FileDescription': 'Программа для заработка',
    'Comments': 'No comment',
    'OriginalFilename': 'zellory.exe',
}

failures = []


def check(name, ok, detail=''):
    print('%s %s%s' % ('ok  ' if ok else 'FAIL', name, (': ' + detail) if detail else ''))
    if not ok:
        failures.append(name)


def resource_entries(pe, type_id):
    if not hasattr(pe, 'DIRECTORY_ENTRY_RESOURCE'):
        return []
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == type_id:
            return entry.directory.entries
    return []


def resource_data(pe, entry):
    """The bytes of the first language of a named or numbered resource."""
    lang = entry.directory.entries[0]
    return pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)


def execution_levels(manifest):
    """(level, uiAccess) of each requestedExecutionLevel in the manifest."""
    try:
        root = ET.fromstring(manifest.encode('utf-8'))
    except ET.ParseError:
        return ['unreadable']
    return [(e.get('level'), e.get('uiAccess', 'false')) for e in root.iter()
            if e.tag.rsplit('}', 1)[-1] == 'requestedExecutionLevel']


def main(path, version):
    pe = pefile.PE(path)

    check('PE32 (32-bit) image', pe.OPTIONAL_HEADER.Magic == 0x10b and pe.FILE_HEADER.Machine == 0x14c)
    check('GUI subsystem', pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE['IMAGE_SUBSYSTEM_WINDOWS_GUI'])
    dlls = sorted(imp.dll.decode().lower() for imp in pe.DIRECTORY_ENTRY_IMPORT)
    check('only system DLLs imported', set(dlls) <= SYSTEM_DLLS, ', '.join(dlls))
    # The shell is loaded when the first link is opened and the common
    # controls when the first hints are made, not with the program.
    check('shell32 not loaded with the program', 'shell32.dll' not in dlls, ', '.join(dlls))
    check('comctl32 not loaded with the program', 'comctl32.dll' not in dlls, ', '.join(dlls))
    # The accessibility libraries come when a screen reader first asks.
    for lib in ('oleacc.dll', 'oleaut32.dll', 'ole32.dll'):
        check('%s not loaded with the program' % lib.split('.')[0], lib not in dlls, ', '.join(dlls))

    # The version record: numbers, language and code page, and the strings.
    if not hasattr(pe, 'VS_FIXEDFILEINFO') or not hasattr(pe, 'FileInfo'):
        check('version record present', False)
        print('check-exe: %d failed' % len(failures))
        return 1
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = tuple(int(v) for v in version.split('.'))
    as_tuple = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    check('file version %s' % version, as_tuple(fixed.FileVersionMS, fixed.FileVersionLS) == numbers)
    check('product version %s' % version, as_tuple(fixed.ProductVersionMS, fixed.ProductVersionLS) == numbers)
    tables = {}
    translations = []
    for info in pe.FileInfo[0]:
        if info.Key == b'StringFileInfo':
            for table in info.StringTable:
                tables[table.LangID.decode().lower()] = {k.decode(): v.decode() for k, v in table.entries.items()}
        elif info.Key == b'VarFileInfo':
            for var in info.Var:
                translations.extend(var.entry.values())
    check('one string table, 041904e3 (Russian, code page 1251)', list(tables) == ['041904e3'], ', '.join(tables))
    check('translation 0x0419, 1251', any('0x0419 0x04e3' in str(t).lower() for t in translations),
          ', '.join(str(t) for t in translations))
    strings = tables.get('041904e3', {})
    for key, want in EXPECTED_STRINGS.items():
        check('%s "%s"' % (key, want), strings.get(key) == want, repr(strings.get(key)))
    for key in ('CompanyName', 'LegalCopyright'):
        check('%s present' % key, bool(strings.get(key)), repr(strings.get(key)))
    for key in ('FileVersion', 'ProductVersion'):
        check('%s string %s' % (key, version), strings.get(key) == version, repr(strings.get(key)))

    # The manifest: common controls 6, DPI awareness and no more rights than
    # the user's. Windows reads the application's manifest only under
    # resource id 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID) of type 24.
    manifests = resource_entries(pe, pefile.RESOURCE_TYPE['RT_MANIFEST'])
    check('one manifest, resource id 1 of type 24 (RT_MANIFEST)',
          [e.id for e in manifests] == [1], ', '.join(str(e.id if e.id is not None else e.name) for e in manifests))
    manifest = resource_data(pe, manifests[0]).decode('utf-8', 'replace') if manifests else ''
    check('manifest asks for common controls 6',
          'Microsoft.Windows.Common-Controls' in manifest and 'version="6.0.0.0"' in manifest)
    check('manifest declares DPI awareness', '<dpiAware' in manifest and '>true<' in manifest)
    levels = execution_levels(manifest)
    check('manifest asks to run as the invoker (level asInvoker, no UI access)',
          levels == [('asInvoker', 'false')], repr(levels))

    # The icon: one group, 32x32 and 16x16 at 16 colours (4 bits a pixel).
    groups = resource_entries(pe, pefile.RESOURCE_TYPE['RT_GROUP_ICON'])
    check('one icon group', len(groups) == 1, str(len(groups)))
    sizes = set()
    if groups:
        data = resource_data(pe, groups[0])
        _, _, count = struct.unpack_from('<HHH', data, 0)
        for i in range(count):
            w, h, colours, _, _, bits, _, _ = struct.unpack_from('<BBBBHHIH', data, 6 + 14 * i)
            sizes.add((w or 256, h or 256, bits, colours))
    check('icon 32x32, 16 colours', (32, 32, 4, 16) in sizes, str(sorted(sizes)))
    check('icon 16x16, 16 colours', (16, 16, 4, 16) in sizes, str(sorted(sizes)))

    # The pictures the windows load by name.
    names = {str(e.name) for e in resource_entries(pe, pefile.RESOURCE_TYPE['RT_RCDATA']) if e.name}
    wanted = {'IMAGELIST_BMP', 'IMAGELIST_MASK_BMP', 'HANDSHAKE_BMP', 'OKGLYPH_BMP', 'ABOUT_JPG'}
    check('pictures embedded', wanted <= names, ', '.join(sorted(names)))

    print('check-exe: %d failed' % len(failures) if failures else 'check-exe: all passed')
    return 1 if failures else 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
