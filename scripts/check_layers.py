#!/usr/bin/env python3
"""Checks the layers: a folder includes only what it links, links only rows above its own, and nothing is circular.

Reads the CMakeLists.txt of src/ and tests/ and the #include lines of every source file. A library may include what
it links and what those libraries link publicly. Prints one line for each fault and exits with 1 when there is any.

    scripts/check_layers.py [source folder]
"""

import os
import re
import sys
from collections import defaultdict

# The rows of the layout, lowest first; a target may link only targets on rows before its own.
ROWS = [
    'ovlib', 'ipclib',
    'product_layer', 'usage', 'tasks', 'params', 'render', 'imageio', 'library', 'metadata', 'scan', 'cache',
    'presets', 'exporter',
    'raw_demosaic', 'raw_color', 'raw',
    'look_curves', 'look_filter', 'look_operations', 'look_lensblur', 'look_overlay', 'look_pipeline',
    'widgets', 'export_ui', 'presets_ui', 'scene', 'crop', 'preferences', 'window',
    'look_ui',
    'remote_host', 'standalonelib', 'velumine',
    'hostapi', 'pluginui',
    'psfilterlib', 'hostfilter', 'layerrunnerlib', 'layerrunner', 'installerlib', 'installer_ui', 'installer',
]
RANK = {name: index for index, name in enumerate(ROWS)}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
KEYWORDS = {'PUBLIC', 'PRIVATE', 'EXCLUDE', 'LINKS', 'DEPENDS', 'SOURCES', 'MOC', 'KERNELS', 'WINDOWS'}


class Target:
    def __init__(self, name, folder, test=False):
        self.name, self.folder, self.test = name, folder, test
        self.public, self.private, self.exclude, self.files = set(), set(), [], None

    def links(self):
        return self.public | self.private


def calls(text, function):
    for match in re.finditer(r'\b' + function + r'\s*\((.*?)\)', text, re.S):
        yield match.group(1).split()


def sections(words):
    """Splits the words of a call into its keyword sections."""
    result, section = defaultdict(list), None
    for word in words:
        if word in KEYWORDS:
            section = word
            result[section]
        else:
            result[section].append(word)
    return result


def read_targets(root):
    targets = {}
    for top in ('src', 'tests'):
        for folder, _, files in os.walk(os.path.join(root, top)):
            if 'CMakeLists.txt' not in files:
                continue
            text = re.sub(r'#[^\n]*', '', open(os.path.join(folder, 'CMakeLists.txt')).read())
            for words in calls(text, 'velumine_add_library'):
                parts, target = sections(words[1:]), Target(words[0], folder)
                target.public, target.private = set(parts['PUBLIC']), set(parts['PRIVATE'])
                target.exclude = parts['EXCLUDE']
                targets[target.name] = target
            for words in calls(text, 'velumine_add_tests'):
                parts, target = sections(words[1:]), Target(words[0], folder, test=True)
                target.private, target.exclude = set(parts['LINKS']), parts['EXCLUDE']
                targets[target.name] = target
            for words in calls(text, 'velumine_add_plugin'):
                parts, target = sections(words[2:]), Target(words[0], folder)
                target.private, target.files = set(parts['LINKS']), parts['SOURCES']
                targets[target.name] = target
            for words in calls(text, '(?:add_executable|add_library)'):
                if words[0].startswith('$'):
                    continue  # inside a function that makes targets
                target = Target(words[0], folder)
                target.files = [w for w in words[1:] if w.endswith(('.cpp', '.h'))]
                for link in calls(text, 'target_link_libraries'):
                    if link[0] == target.name:
                        parts = sections(link[1:])
                        target.public |= set(parts['PUBLIC'])
                        target.private |= set(parts['PRIVATE']) | set(parts[None])
                targets[target.name] = target
    return targets


def owners(root, targets):
    """The target that builds each source file: the one named with it, else the one of the nearest folder."""
    owner = {}
    for target in targets.values():
        for name in target.files or []:
            owner[os.path.normpath(os.path.join(target.folder, name))] = target.name
    globbing = [t for t in targets.values() if t.files is None]
    for top in ('src', 'tests'):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                path = os.path.normpath(os.path.join(folder, name))
                if not name.endswith(('.cpp', '.h')) or path in owner:
                    continue
                best = None
                for target in globbing:
                    relative = os.path.relpath(path, target.folder)
                    if relative.startswith('..'):
                        continue
                    if any(relative == e or relative.startswith(e + '/') for e in target.exclude):
                        continue
                    if best is None or len(target.folder) > len(best.folder):
                        best = target
                if best:
                    owner[path] = best.name
    return owner


def usable(name, targets):
    """What a target may include: what it links, and everything those link publicly."""
    seen, stack = set(), [l for l in targets[name].links() if l in targets]
    while stack:
        link = stack.pop()
        if link not in seen:
            seen.add(link)
            stack += [l for l in targets[link].public if l in targets]
    return seen


def cycles(graph):
    found, state = [], {}

    def visit(node, path):
        state[node] = 'open'
        for nxt in sorted(graph[node]):
            if state.get(nxt) == 'open':
                found.append(' -> '.join(path[path.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = 'done'

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    src = os.path.join(root, 'src')
    targets = read_targets(root)
    owner = owners(root, targets)
    faults = []

    for target in sorted(targets.values(), key=lambda t: t.name):
        if target.test or target.folder.startswith(os.path.join(root, 'tests')):
            continue
        if target.name not in RANK:
            faults.append(f'{target.name}: not on any row')
            continue
        for link in sorted(target.links() & targets.keys()):
            if RANK.get(link, len(ROWS)) >= RANK[target.name]:
                faults.append(f'{target.name} links {link}, which is not on a row above')

    includes = defaultdict(set)
    for path, name in sorted(owner.items()):
        allowed = usable(name, targets)
        text = open(path, errors='replace').read()
        for match in INCLUDE.finditer(text):
            candidates = [os.path.join(src, match.group(1)), os.path.join(root, 'tests', match.group(1)),
                          os.path.join(os.path.dirname(path), match.group(1))]
            header = next((os.path.normpath(c) for c in candidates if os.path.exists(c)), None)
            other = owner.get(header)
            if other is None or other == name:
                continue
            if targets[other].test:
                continue  # a header-only helper of another test folder: nothing to link
            includes[name].add(other)
            if other not in allowed:
                line = text[:match.start()].count('\n') + 1
                faults.append(f'{os.path.relpath(path, root)}:{line}: includes {match.group(1)}, '
                              f'but {name} does not link {other}')

    links = defaultdict(set, {n: t.links() & targets.keys() for n, t in targets.items()})
    faults += ['link cycle: ' + c for c in cycles(links)]
    faults += ['include cycle: ' + c for c in cycles(includes)]

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
