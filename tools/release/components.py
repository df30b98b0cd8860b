#!/usr/bin/env python3
"""The third-party components of TORLUNE's artefacts, from packaging/third-party.txt.

  components.py notices ARTEFACT OUT --version V [--prefix P]
      THIRD-PARTY-NOTICES.txt for the windows or web zip: the components it
      holds with their versions, how the LGPL is met, each one's copyright
      file, and the full text of every licence those name.
  components.py check ARTEFACT ITEM...
      fails, naming them, when the artefact holds what no row names (a DLL of
      the windows zip, a static library on the web link line, a dependency of
      the deb) or a row names what it does not hold.
  components.py script-header OUT --version V
      the comment at the head of the page's torlune.js: what is linked into it.
  components.py check-notices ARTEFACT NOTICES ARCHIVE --version V
      fails unless a zip's notices have a part for each of its components (the
      LGPL's text with them where one is under it) and the source archive holds
      the Debian source package each one built from was built from.
  components.py table ARTEFACT [--prefix P]
      the artefact's components, versions and licences as a table.
  components.py debian-copyright OUT --licence LICENSE --font-copyright F --texts T
      the Debian package's copyright file: the game's files, and the glyph sheet
      and every picture the screen painter drew IPAGothic's glyphs into (T).
"""
import argparse
import os
import re
import subprocess
import sys
import tarfile
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(os.path.dirname(HERE))
LIST = os.path.join(SOURCE_DIR, 'packaging', 'third-party.txt')
ARTEFACTS = ('windows', 'web', 'deb')
# What each artefact's check compares: the kind of item it lists.
CHECKED_KIND = {'windows': 'dll', 'web': 'lib', 'deb': 'depends'}
HOLDING_KINDS = ('dll', 'lib', 'runtime', 'held', 'depends')
COMMON_LICENCES = '/usr/share/common-licenses'


class ListError(Exception):
    pass


def read_components(path=LIST):
    rows = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            fields = [field.strip() for field in line.split('|')]
            if len(fields) != 3 + len(ARTEFACTS):
                raise ListError(f'{path}:{number}: {len(fields)} fields, not {3 + len(ARTEFACTS)}')
            name, licence, origin = fields[:3]
            kind, _, what = origin.partition(' ')
            if kind not in ('built', 'package') or not what:
                raise ListError(f'{path}:{number}: "from" is "{origin}", not "built SOURCE" or "package NAME"')
            holds = {}
            for artefact, text in zip(ARTEFACTS, fields[3:]):
                items = []
                for item in ([] if text == '-' else [i.strip() for i in text.split(',')]):
                    how, _, thing = item.partition(' ')
                    if how not in HOLDING_KINDS or (how != 'runtime' and not thing):
                        raise ListError(f'{path}:{number}: "{item}" is not one of {", ".join(HOLDING_KINDS)} with a name')
                    items.append((how, thing))
                holds[artefact] = items
            rows.append({'name': name, 'licence': licence, 'kind': kind, 'source': what, 'holds': holds})
    return rows


def in_artefact(rows, artefact):
    return [row for row in rows if row['holds'][artefact]]


def dpkg_source(package):
    """The source package and its version behind an installed package."""
    out = subprocess.run(['dpkg-query', '-W', '-f=${source:Package} ${source:Version}', package],
                         capture_output=True, text=True)
    if out.returncode != 0 or not out.stdout.strip():
        raise ListError(f'{package} is not installed (scripts/setup.sh installs it)')
    name, version = out.stdout.split()
    return name, version


def built_versions(prefix):
    versions = {}
    path = os.path.join(prefix, 'versions.txt')
    with open(path, encoding='utf-8') as f:
        for line in f:
            if line.strip():
                name, version = line.split()
                versions[name] = version
    return versions


def origin_of(row, prefix, artefact):
    """(source package, version, copyright file) of a row; the deb depends on Debian's own build."""
    depended = [thing for how, thing in row['holds'][artefact] if how == 'depends']
    if artefact == 'deb' and depended:
        name, version = dpkg_source(depended[0])
        return name, version, os.path.join('/usr/share/doc', depended[0], 'copyright')
    if row['kind'] == 'built':
        if not prefix:
            raise ListError(f'{row["name"]} is built from {row["source"]}: the libraries\' prefix is needed')
        versions = built_versions(prefix)
        if row['source'] not in versions:
            raise ListError(f'{prefix} built no {row["source"]} ({row["name"]})')
        copyright = os.path.join(prefix, 'share', 'licenses', 'debian', row['source'] + '.copyright')
        return row['source'], versions[row['source']], copyright
    name, version = dpkg_source(row['source'])
    return name, version, os.path.join('/usr/share/doc', row['source'], 'copyright')


def how_held(row, artefact):
    words = []
    for how, thing in row['holds'][artefact]:
        words.append({'dll': f'{thing} (dynamic)', 'lib': f'{thing} (static)', 'runtime': 'linked in (static)',
                      'held': thing, 'depends': f'package {thing} (dynamic)'}[how])
    return ', '.join(words)


def table(rows, artefact, prefix):
    lines = []
    for row in in_artefact(rows, artefact):
        source, version, _ = origin_of(row, prefix, artefact)
        lines.append((row['name'], f'{source} {version}', row['licence'], how_held(row, artefact)))
    heads = ('Component', 'Debian source package', 'Licence', 'How it is held')
    widths = [max(len(x[i]) for x in lines + [heads]) for i in range(3)]
    out = []
    for cells in [heads, tuple('-' * w for w in widths) + ('-' * len(heads[3]),)] + lines:
        out.append('  '.join(cell.ljust(widths[i]) if i < 3 else cell for i, cell in enumerate(cells)).rstrip())
    return '\n'.join(out)


def listing(rows, artefact, prefix):
    """The components as short lines that fit a narrow window: name, licence, source, how held."""
    out = []
    for row in in_artefact(rows, artefact):
        source, version, _ = origin_of(row, prefix, artefact)
        out += [row['name'], f'    licence:    {row["licence"]}', f'    built from: Debian\'s {source} {version}',
                f'    held as:    {how_held(row, artefact)}', '']
    return '\n'.join(out).rstrip('\n')


def common_licences_named(text):
    """The licences of /usr/share/common-licenses a copyright file refers to, by their file's own name."""
    names = []
    for found in re.findall(re.escape(COMMON_LICENCES) + r'/([A-Za-z0-9][A-Za-z0-9.+-]*)', text):
        found = found.rstrip('.')
        path = os.path.realpath(os.path.join(COMMON_LICENCES, found))
        if os.path.isfile(path) and os.path.basename(path) not in names:
            names.append(os.path.basename(path))
    return names


def lgpl_note(rows, artefact, version):
    lgpl = [row['name'] for row in in_artefact(rows, artefact) if 'LGPL' in row['licence']]
    if not lgpl:
        return ''
    archive = f'torlune-{version}-source.tar.gz'
    names = ' and '.join(lgpl)
    text = [f'{names} and the GNU Lesser General Public License', '',
            f'{names} is free software under the GNU Lesser General Public License, version 2.1',
            '(its full text is at the end of this file). Its source, and a way to use the game with',
            'a changed one, are part of every release:', '',
            f'- {archive}, published in every release beside this zip, holds the game\'s',
            '  complete source (as git archive gives it) and, in debian-sources/, the exact Debian',
            '  source packages of every library this zip was built from, mpg123 included. Whoever',
            '  passes this zip on passes that archive on with it (or offers it from the same place).']
    if artefact == 'windows':
        text += ['- libmpg123.dll is mpg123 as built from that source; torlune.exe loads it when it',
                 '  starts. A libmpg123.dll of your own (mpg123 1.31 or a changed one with the same',
                 '  interface, built with mingw-w64 for 64-bit Windows) put in its place is used instead.',
                 '  In the source, scripts/windows-deps.sh builds every DLL of this folder from Debian\'s',
                 '  sources, and "make windows" builds the game and this folder (docs/building.md).']
    else:
        text += ['- mpg123 is linked into torlune.wasm. To link the game with another mpg123: unpack the',
                 '  source archive, run "bash scripts/web-deps.sh" (it builds the libraries from Debian\'s',
                 '  sources and prints the folder they are in), put your own libmpg123.a (mpg123 built',
                 '  with emscripten, from a changed source or another version) in that folder\'s lib/',
                 '  and run "make web": build-web/ then holds the page linked with it (docs/building.md).']
    return '\n'.join(text) + '\n'


def notices(rows, artefact, version, prefix):
    where = {'windows': 'torlune.exe, torlune-replay.exe and the DLLs of this folder',
             'web': 'torlune.wasm and torlune.js'}[artefact]
    title = f'TORLUNE {version}: third-party notices'
    intro = (f'{where} are built from TORLUNE\'s own source (LICENSE.txt, the MIT licence) with the '
             'components below. Each is listed with its licence (as an SPDX expression), the Debian source '
             'package it was built from and how it is in this folder; after them comes each one\'s copyright '
             'file as Debian ships it, every notice of its files with it, and last the full text of every '
             'licence those refer to.')
    parts = [title, '=' * len(title), '', textwrap.fill(intro, 86), '', listing(rows, artefact, prefix), '']
    note = lgpl_note(rows, artefact, version)
    if note:
        parts += [note]
    licences = []
    for row in in_artefact(rows, artefact):
        source, source_version, copyright = origin_of(row, prefix, artefact)
        with open(copyright, encoding='utf-8') as f:
            text = f.read().rstrip('\n')
        for name in common_licences_named(text):
            if name not in licences:
                licences.append(name)
        heading = f'{row["name"]}: Debian source package {source} {source_version}'
        parts += ['', '-' * 78, heading, '-' * 78, '', text, '']
    for name in sorted(licences):
        with open(os.path.join(COMMON_LICENCES, name), encoding='utf-8') as f:
            text = f.read().rstrip('\n')
        heading = f'The full text of {name} (Debian\'s {COMMON_LICENCES}/{name})'
        parts += ['', '=' * 78, heading, '=' * 78, '', text, '']
    return '\n'.join(parts) + '\n'


def script_header(rows, artefact, version):
    """A comment for the head of the page's script: what is linked into it, and where the notices are."""
    parts = [f'{row["name"]} ({row["licence"]})' for row in in_artefact(rows, artefact)
             if any(how in ('lib', 'runtime') for how, _ in row['holds'][artefact])]
    text = (f'TORLUNE {version} (MIT: LICENSE.txt). torlune.js and torlune.wasm are built with ' + ', '.join(parts) +
            '. Their notices, the licences\' full texts and where the source is: THIRD-PARTY-NOTICES.txt beside this file.')
    lines, line = [], ''
    for word in text.split(' '):
        if line and len(line) + 1 + len(word) > 96:
            lines.append(line)
            line = word
        else:
            line = f'{line} {word}' if line else word
    lines.append(line)
    return '/*! ' + '\n * '.join(lines) + ' */\n'


def check(rows, artefact, items):
    kind = CHECKED_KIND[artefact]
    named = {thing for row in rows for how, thing in row['holds'][artefact] if how == kind}
    found = set(items)
    problems = [f'{artefact}: {item} is in it, but packaging/third-party.txt has no row for it'
                for item in sorted(found - named)]
    problems += [f'{artefact}: packaging/third-party.txt names {item}, which it does not hold'
                 for item in sorted(named - found)]
    return problems


def check_notices(rows, artefact, notices_text, archive_names, version):
    """What a zip's notices and the release's source archive must hold for the zip's components."""
    problems = []
    top = f'torlune-{version}/'
    if top + 'CMakeLists.txt' not in archive_names:
        problems.append(f'the source archive holds no {top}CMakeLists.txt')
    for row in in_artefact(rows, artefact):
        found = re.search('^' + re.escape(row['name']) + r': Debian source package (\S+) (\S+)$', notices_text, re.M)
        if not found:
            problems.append(f'{artefact}: THIRD-PARTY-NOTICES.txt has no part for {row["name"]}')
            continue
        if row['kind'] == 'built':
            source, version_built = found.groups()
            dsc = f'{top}debian-sources/{source}_{version_built.split(":")[-1]}.dsc'
            if dsc not in archive_names:
                problems.append(f'{artefact}: the source archive lacks {dsc}, the source {row["name"]} was built from')
        if 'LGPL-2.1' in row['licence'] and 'The full text of LGPL-2.1 ' not in notices_text:
            problems.append(f'{artefact}: THIRD-PARTY-NOTICES.txt lacks the LGPL-2.1 that {row["name"]} is under')
    return problems


def debian_copyright(licence, font_copyright, texts):
    def as_field(text):
        return '\n'.join(' ' + line if line.strip() else ' .' for line in text.rstrip('\n').split('\n'))

    with open(licence, encoding='utf-8') as f:
        mit = f.read()
    with open(font_copyright, encoding='utf-8') as f:
        font = f.read()
    ipa = re.search(r'\nLicense: IPA-1\n((?: [^\n]*\n)+)', font)
    owner = re.search(r'\nFiles: \*\.ttf\nCopyright: ([^\n]*)\n', font)
    if not ipa or not owner:
        raise ListError(f'{font_copyright} holds no IPA-1 licence for the font\'s files')
    pictures = set()
    with open(texts, encoding='utf-8') as f:
        for line in f:
            if line.strip() and not line.startswith('#'):
                pictures.add(line.split()[0])
    if not pictures:
        raise ListError(f'{texts} lists no picture with text: paint the screens first')
    data = 'usr/share/games/torlune'
    files = '\n'.join(f' {data}/{name}' for name in sorted(pictures))
    return f'''Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: TORLUNE

Files: *
Copyright: 2026 The TORLUNE developers
License: Expat

Files: {data}/fonts.jpg
{files}
Copyright: {owner.group(1)}
License: IPA-1
Comment: Glyphs of IPAGothic (Debian's fonts-ipafont-gothic): the game's glyph
 sheet, and the texts the screen painter drew into these pictures.

License: Expat
{as_field(mit)}

License: IPA-1
{ipa.group(1).rstrip(chr(10))}
'''


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest='command', required=True)
    p = sub.add_parser('notices')
    p.add_argument('artefact', choices=('windows', 'web'))
    p.add_argument('out')
    p.add_argument('--version', required=True)
    p.add_argument('--prefix')
    p = sub.add_parser('check')
    p.add_argument('artefact', choices=ARTEFACTS)
    p.add_argument('items', nargs='*')
    p = sub.add_parser('script-header')
    p.add_argument('out')
    p.add_argument('--version', required=True)
    p = sub.add_parser('check-notices')
    p.add_argument('artefact', choices=('windows', 'web'))
    p.add_argument('notices')
    p.add_argument('archive')
    p.add_argument('--version', required=True)
    p = sub.add_parser('table')
    p.add_argument('artefact', choices=ARTEFACTS)
    p.add_argument('--prefix')
    p = sub.add_parser('debian-copyright')
    p.add_argument('out')
    p.add_argument('--licence', required=True)
    p.add_argument('--font-copyright', required=True)
    p.add_argument('--texts', required=True)
    args = parser.parse_args()
    try:
        rows = read_components()
        if args.command == 'notices':
            text = notices(rows, args.artefact, args.version, args.prefix)
            # The byte order mark: Notepad and browsers then read it as UTF-8.
            with open(args.out, 'w', encoding='utf-8-sig', newline='\n') as f:
                f.write(text)
        elif args.command == 'check':
            problems = check(rows, args.artefact, args.items)
            for problem in problems:
                print(f'components: {problem}', file=sys.stderr)
            if problems:
                return 1
            print(f'components: every {CHECKED_KIND[args.artefact]} of the {args.artefact} artefact has its row')
        elif args.command == 'script-header':
            with open(args.out, 'w', encoding='utf-8', newline='\n') as f:
                f.write(script_header(rows, 'web', args.version))
        elif args.command == 'check-notices':
            with open(args.notices, encoding='utf-8-sig') as f:
                text = f.read().replace('\r\n', '\n')
            with tarfile.open(args.archive) as archive:
                names = set(archive.getnames())
            problems = check_notices(rows, args.artefact, text, names, args.version)
            for problem in problems:
                print(f'components: {problem}', file=sys.stderr)
            if problems:
                return 1
            print(f'components: the {args.artefact} zip\'s notices cover its {len(in_artefact(rows, args.artefact))} '
                  'components, and the source archive holds the Debian source of each one built')
        elif args.command == 'table':
            print(table(rows, args.artefact, args.prefix))
        else:
            text = debian_copyright(args.licence, args.font_copyright, args.texts)
            with open(args.out, 'w', encoding='utf-8', newline='\n') as f:
                f.write(text)
    except (ListError, OSError) as error:
        print(f'components: {error}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
